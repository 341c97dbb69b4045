// A reader/writer lock for objects shared between threads: readers hold the object together; a writer waits until
// no reader holds it and then excludes other writers; a reader that arrives while a writer is counted (holding the
// object or waiting for the writer lock) waits until that writer is done. It is opened and closed through
// GLOpenObject.
//
// Readers come first: a waiting writer is not counted until the last reader has left, so a thread may open an
// object for reading again while it reads, and readers that keep overlapping keep a writer waiting.
//
// A thread that holds an object open for reading must not open it for writing: it would wait for its own read to
// end. A thread may open an object for writing again while it holds it for writing (each open needs its close).
#pragma once

#include <cstdint>
#include <condition_variable>
#include <mutex>

class GLSynchronizedObject {
 public:
  // Counts 0, nobody holding the object.
  GLSynchronizedObject() = default;
  // No opener may hold the object any more.
  virtual ~GLSynchronizedObject() = default;

  GLSynchronizedObject(const GLSynchronizedObject&) = delete;
  GLSynchronizedObject& operator=(const GLSynchronizedObject&) = delete;

  std::int32_t GetReaderCount() const;
  std::int32_t GetWriterCount() const;

 private:
  friend class GLOpenObject;

  // Counts a reader; waits for the writer lock when a writer is counted. Answers whether the lock was taken.
  bool BeginRead() const;
  void EndRead(bool tookWriterLock) const;
  // Waits until no reader holds the object, counts the writer and takes the writer lock.
  void BeginWrite() const;
  void EndWrite() const;

  // The writer lock, held by the writing thread (again for each nested write open, and by a reader of that thread
  // that arrives while it writes).
  mutable std::recursive_mutex writerLock_;
  // Signalled by the last reader to leave while a writer waits for the readers.
  mutable std::condition_variable readersLeft_;
  // The counts change under this guard, so that a reader and a writer arriving at once always see each other:
  // either the reader finds the writer counted and waits for the writer lock, or the writer finds the reader
  // counted and waits until the last reader has left. A read takes only this guard, no kernel object: a scene's
  // arrays are read once for every entity drawn, fitted or cleared.
  mutable std::mutex countGuard_;
  mutable std::int32_t readerCount_ = 0;
  mutable std::int32_t writerCount_ = 0;
  mutable std::int32_t writersWaiting_ = 0;
};

// A reader/writer lock for objects shared between threads: readers hold the object together; a writer waits until
// no reader holds it and then excludes other writers; a reader that arrives while a writer is counted (holding or
// waiting) waits until that writer is done. It is opened and closed through GLOpenObject.
//
// A thread that holds an object open for reading must not open it for writing: it would wait for its own read to
// end. A thread may open an object for writing again while it holds it for writing (each open needs its close).
#pragma once

#include <cstdint>
#include <condition_variable>
#include <mutex>

class GLSynchronizedObject {
 public:
  // The readers-free event (manual reset, signalled) and the writer lock (not owned); counts 0.
  GLSynchronizedObject();
  // Releases the event and the writer lock. No opener may hold the object any more.
  virtual ~GLSynchronizedObject();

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

  mutable std::mutex countGuard_;                // keeps the counts and the event consistent
  mutable std::condition_variable readersFree_;  // signalled while no reader holds the object
  mutable std::recursive_mutex writerLock_;      // owned by the writing thread
  mutable std::int32_t readerCount_ = 0;
  mutable std::int32_t writerCount_ = 0;
};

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
#include <mutex>

#include "win/types.h"

class GLSynchronizedObject {
 public:
  // The readers-free event (manual reset, signalled, unnamed) and the writer lock (a mutex, not owned, unnamed);
  // counts 0.
  GLSynchronizedObject();
  // Closes the event and the writer lock. No opener may hold the object any more.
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

  HANDLE readersFree_;  // manual-reset event, signalled while no reader holds the object
  HANDLE writerLock_;   // mutex, owned by the writing thread
  // The counts change together with the event under this guard, so that a reader and a writer arriving at once
  // always see each other: either the reader finds the writer counted and waits for the writer lock, or the writer
  // finds the reader counted and waits for the event.
  mutable std::mutex countGuard_;
  mutable std::int32_t readerCount_ = 0;
  mutable std::int32_t writerCount_ = 0;
};

/*
 * Lets readers share an object while writers have it alone. Counts are guarded by countGuard_;
 * writerLock_ is held for the whole of a write, and by readers that arrive while a writer is
 * counted.
 */
#include "scene/gl_synchronized_object.h"

std::int32_t GLSynchronizedObject::GetReaderCount() const {
  std::lock_guard<std::mutex> guard(countGuard_);
  return readerCount_;
}

std::int32_t GLSynchronizedObject::GetWriterCount() const {
  std::lock_guard<std::mutex> guard(countGuard_);
  return writerCount_;
}

// The result must be handed to the matching EndRead, which unlocks writerLock_ only if it was
// taken here.
bool GLSynchronizedObject::BeginRead() const {
  bool writerCounted = false;
  {
    std::lock_guard<std::mutex> guard(countGuard_);
    ++readerCount_;
    writerCounted = writerCount_ != 0;
  }
  if (writerCounted) writerLock_.lock();
  return writerCounted;
}

void GLSynchronizedObject::EndRead(bool tookWriterLock) const {
  {
    std::lock_guard<std::mutex> guard(countGuard_);
    if (--readerCount_ == 0 && writersWaiting_ > 0) readersLeft_.notify_all();
  }
  if (tookWriterLock) writerLock_.unlock();
}

void GLSynchronizedObject::BeginWrite() const {
  {
    std::unique_lock<std::mutex> guard(countGuard_);
    ++writersWaiting_;
    // The wait releases countGuard_, so readers can still leave.
    readersLeft_.wait(guard, [this] { return readerCount_ == 0; });
    --writersWaiting_;
    ++writerCount_;
  }
  writerLock_.lock();
}

void GLSynchronizedObject::EndWrite() const {
  {
    std::lock_guard<std::mutex> guard(countGuard_);
    --writerCount_;
  }
  writerLock_.unlock();
}

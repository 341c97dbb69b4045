#include "scene/gl_synchronized_object.h"

#include "win/handle.h"
#include "win/sync.h"

GLSynchronizedObject::GLSynchronizedObject()
    : readersFree_(CreateEventA(nullptr, TRUE, TRUE, nullptr)), writerLock_(CreateMutexA(nullptr, FALSE, nullptr)) {}

GLSynchronizedObject::~GLSynchronizedObject() {
  if (writerLock_ != nullptr) CloseHandle(writerLock_);
  if (readersFree_ != nullptr) CloseHandle(readersFree_);
}

std::int32_t GLSynchronizedObject::GetReaderCount() const {
  std::lock_guard<std::mutex> guard(countGuard_);
  return readerCount_;
}

std::int32_t GLSynchronizedObject::GetWriterCount() const {
  std::lock_guard<std::mutex> guard(countGuard_);
  return writerCount_;
}

bool GLSynchronizedObject::BeginRead() const {
  bool writerCounted = false;
  {
    std::lock_guard<std::mutex> guard(countGuard_);
    if (++readerCount_ == 1) ResetEvent(readersFree_);
    writerCounted = writerCount_ != 0;
  }
  if (writerCounted) WaitForSingleObject(writerLock_, INFINITE);
  return writerCounted;
}

void GLSynchronizedObject::EndRead(bool tookWriterLock) const {
  {
    std::lock_guard<std::mutex> guard(countGuard_);
    if (--readerCount_ == 0) SetEvent(readersFree_);
  }
  if (tookWriterLock) ReleaseMutex(writerLock_);
}

void GLSynchronizedObject::BeginWrite() const {
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(countGuard_);
      if (readerCount_ == 0) {
        ++writerCount_;
        break;
      }
    }
    WaitForSingleObject(readersFree_, INFINITE);
  }
  WaitForSingleObject(writerLock_, INFINITE);
}

void GLSynchronizedObject::EndWrite() const {
  {
    std::lock_guard<std::mutex> guard(countGuard_);
    --writerCount_;
  }
  ReleaseMutex(writerLock_);
}

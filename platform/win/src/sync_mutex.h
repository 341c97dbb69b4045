// Mutex objects and their abandonment when the owning thread ends (private to the platform library).
#pragma once

#include "sync_dispatcher.h"

namespace qor::win::kernel {

class MutexObject : public Waitable {
 public:
  static constexpr ObjectType kType = ObjectType::Mutex;

  // `owner` 0 for a free mutex, else the thread that owns it once.
  explicit MutexObject(DWORD owner);
  ~MutexObject() override;

  bool IsSignalledFor(DWORD threadId) const override { return owner_ == 0 || owner_ == threadId; }
  bool Acquire(DWORD threadId) override;
  // Gives up one take; false when the thread does not own the mutex. Lock held.
  bool Release(DWORD threadId);
  // Frees the mutex as abandoned when the thread owns it. Lock held.
  void AbandonIfOwnedBy(DWORD threadId);

 private:
  DWORD owner_;
  DWORD takes_;
  bool abandoned_ = false;
};

// Every mutex the thread owns becomes abandoned. Called when a thread ends; takes the dispatcher's lock.
void AbandonMutexesOf(DWORD threadId);

}  // namespace qor::win::kernel

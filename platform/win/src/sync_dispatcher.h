// Waiting on kernel objects (private to the platform library).
//
// One lock guards the state of every waitable object (event signals, mutex owners, thread ends), so that a wait on
// several objects sees and takes them at once. Whoever changes an object's state to signalled does so under the
// lock and calls Signalled(); waiting threads then look again.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "handle_table.h"

namespace qor::win::kernel {

class Waitable : public Object {
 public:
  using Object::Object;
  // Both are called with the dispatcher's lock held.
  virtual bool IsSignalledFor(DWORD threadId) const = 0;
  // Takes what a satisfied wait takes (a mutex's ownership, an auto-reset event's signal). True when the wait is
  // to report abandonment.
  virtual bool Acquire(DWORD threadId) = 0;
};

class Dispatcher {
 public:
  // The one dispatcher of the process; never destroyed, so that threads still running at exit can use it.
  static Dispatcher& Instance();

  std::mutex& lock() { return lock_; }
  // Wakes every waiter to look again. Call with the lock held.
  void Signalled() { changed_.notify_all(); }
  // Blocks on the lock held by `held` until the next change.
  void AwaitChange(std::unique_lock<std::mutex>& held) { changed_.wait(held); }

  // Waits for one (or all) of the objects as WaitForMultipleObjects does; the objects are held by the caller.
  DWORD Wait(const std::vector<Waitable*>& objects, bool all, DWORD milliseconds);

 private:
  Dispatcher() = default;

  std::mutex lock_;
  std::condition_variable changed_;
};

}  // namespace qor::win::kernel

/*
 * Waits until one or all of a set of objects can be taken. Testing and taking happen under one
 * hold of the lock, so no other thread gets in between; a waiter that finds too little sleeps,
 * which frees the lock, and tests again when woken.
 */
#include "sync_dispatcher.h"

#include <chrono>
#include <optional>

#include "win/sync.h"
#include "win/thread.h"

namespace qor::win::kernel {

Dispatcher& Dispatcher::Instance() {
  static Dispatcher* const dispatcher = new Dispatcher;
  return *dispatcher;
}

DWORD Dispatcher::Wait(const std::vector<Waitable*>& objects, bool all, DWORD milliseconds) {
  using Clock = std::chrono::steady_clock;
  const DWORD thread = GetCurrentThreadId();
  std::optional<Clock::time_point> deadline;
  if (milliseconds != INFINITE) deadline = Clock::now() + std::chrono::milliseconds(milliseconds);

  std::unique_lock<std::mutex> held(lock_);
  for (;;) {
    if (all) {
      bool every = true;
      for (const Waitable* object : objects) every = every && object->IsSignalledFor(thread);
      if (every) {
        DWORD result = WAIT_OBJECT_0;
        for (size_t i = 0; i < objects.size(); ++i) {
          // Acquire stands first so that it runs for each object even after an abandoned one was
          // found. With only the second of three abandoned, the result is WAIT_ABANDONED_0 + 1.
          if (objects[i]->Acquire(thread) && result == WAIT_OBJECT_0) result = WAIT_ABANDONED_0 + static_cast<DWORD>(i);
        }
        return result;
      }
    } else {
      for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignalledFor(thread)) {
          return (objects[i]->Acquire(thread) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
        }
      }
    }
    // A wait of 0 ms still tests the objects once, as the deadline is looked at only after that
    // test.
    if (!deadline) {
      changed_.wait(held);
    } else if (Clock::now() >= *deadline) {
      return WAIT_TIMEOUT;
    } else {
      changed_.wait_until(held, *deadline);
    }
  }
}

}  // namespace qor::win::kernel

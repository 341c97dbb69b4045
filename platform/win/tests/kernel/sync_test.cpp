/*
 * Checks events, mutexes and the single and multiple wait calls by creating objects, changing
 * their state and comparing wait results and last-error codes. A wait with a zero timeout serves
 * as the state probe, but it is not passive: a satisfied one consumes an auto-reset event or takes
 * a mutex. Mutex ownership belongs to a thread, so whether a mutex is free is asked from a
 * short-lived second thread. Threads that must block run in a helper whose destructor joins them,
 * so a test has to signal what they wait for before its scope ends.
 */
#include "win/sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "win/thread.h"

namespace {

// A thread running a function, with its handle closed at the end of the scope.
class Worker {
 public:
  // The callable is stored before the thread is created, because the new thread may run at once
  // and read it through the pointer it is given.
  template <class F>
  explicit Worker(F function) : function_(std::move(function)) {
    // The thread keeps this object's address, so the object must stay in place until the thread
    // has ended.
    handle_ = CreateThread(nullptr, 0, &Run, this, 0, nullptr);
  }
  // Waits without limit before the members go away, since the thread may still be executing the
  // stored callable. A test that never releases its thread hangs here.
  ~Worker() {
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
  }
  HANDLE handle() const { return handle_; }

 private:
  // Adapts the callable to the entry point signature. Its return value becomes the thread's exit
  // code, which GetExitCodeThread can read later.
  static DWORD WINAPI Run(LPVOID self) { return static_cast<Worker*>(self)->function_(); }
  std::function<DWORD()> function_;
  HANDLE handle_;
};

// What the calling thread's wait on a handle returns with no time to wait.
DWORD Peek(HANDLE object) { return WaitForSingleObject(object, 0); }

// What another thread's wait would return, without taking anything from this one.
DWORD PeekFromAnotherThread(HANDLE object) {
  DWORD result = 0;
  std::thread([&] {
    result = WaitForSingleObject(object, 0);
    // A mutex still owned when this thread ends would be reported as abandoned to the next taker,
    // so it is given back first. An auto-reset event that satisfied the wait stays consumed.
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ReleaseMutex(object);
  }).join();
  return result;
}

TEST(Events, InitialStateAndResetKind) {
  // Two probes in a row tell the reset kinds apart: a set manual-reset event satisfies both, a set
  // auto-reset event only the first.
  struct Row {
    BOOL manual;
    BOOL initial;
    DWORD firstWait;
    DWORD secondWait;
  } rows[] = {
      {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
      {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
      {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},  // a satisfied wait resets an auto-reset event
      {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
  };
  for (const Row& row : rows) {
    HANDLE event = CreateEventA(nullptr, row.manual, row.initial, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(Peek(event), row.firstWait) << "manual " << row.manual << " initial " << row.initial;
    EXPECT_EQ(Peek(event), row.secondWait) << "manual " << row.manual << " initial " << row.initial;
    CloseHandle(event);
  }
}

TEST(Events, AManualResetEventReleasesEveryWaiter) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  Worker first([event] { return WaitForSingleObject(event, INFINITE); });
  Worker second([event] { return WaitForSingleObject(event, INFINITE); });
  // It does not matter whether the workers are waiting yet: a manual-reset event stays set, so a
  // late waiter passes too.
  ASSERT_TRUE(SetEvent(event));
  HANDLE both[] = {first.handle(), second.handle()};
  // Thread handles become signalled when their threads end, so this returns once both workers have
  // been let through.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(Peek(event), WAIT_OBJECT_0);  // still set
  ASSERT_TRUE(ResetEvent(event));
  EXPECT_EQ(Peek(event), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Events, AnAutoResetEventReleasesOneWaiterPerSet) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  Worker first([event] { return WaitForSingleObject(event, INFINITE); });
  Worker second([event] { return WaitForSingleObject(event, INFINITE); });
  HANDLE both[] = {first.handle(), second.handle()};
  ASSERT_TRUE(SetEvent(event));
  // WAIT_OBJECT_0 is 0, so the result is directly the index of the worker that ended: 0 makes the
  // other one both[1], 1 makes it both[0].
  DWORD finished = WaitForMultipleObjects(2, both, FALSE, INFINITE);
  ASSERT_LT(finished, 2u);
  HANDLE other = both[1 - finished];
  // The other one is still waiting: a correct event never lets it go, however long this looks.
  EXPECT_EQ(WaitForSingleObject(other, 50), WAIT_TIMEOUT);
  // The finished worker used up the single set, so nothing is left for this probe.
  EXPECT_EQ(Peek(event), WAIT_TIMEOUT);
  // The second set frees the remaining worker. Without it the worker's destructor would wait
  // forever.
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(other, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(Peek(event), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Events, NamedEventsAreSharedWithinTheProcess) {
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, "qor.test.event");
  ASSERT_NE(first, nullptr);
  // A last error of 0 marks a newly created object. ERROR_ALREADY_EXISTS marks a valid handle to
  // one that was already there, so callers need both the handle and the error.
  EXPECT_EQ(GetLastError(), 0u);
  HANDLE second = CreateEventA(nullptr, FALSE, TRUE, "qor.test.event");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_NE(first, second);
  // The second call's arguments were ignored: still the first, manual-reset and not set.
  EXPECT_EQ(Peek(second), WAIT_TIMEOUT);
  // Set through one handle and seen through the other: two handle values, one object. The repeated
  // probe shows that it is still manual-reset.
  SetEvent(first);
  EXPECT_EQ(Peek(second), WAIT_OBJECT_0);
  EXPECT_EQ(Peek(second), WAIT_OBJECT_0);

  // A mutex cannot take an event's name.
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "qor.test.event"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // Once every handle is closed the name is free for a new object.
  CloseHandle(first);
  CloseHandle(second);
  // The old object was manual-reset and set. A probe that times out here shows that none of that
  // state survived.
  HANDLE fresh = CreateEventA(nullptr, FALSE, FALSE, "qor.test.event");
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(Peek(fresh), WAIT_TIMEOUT);
  CloseHandle(fresh);
}

TEST(Mutexes, TheOwnerTakesItAgainAndMustReleaseEachTake) {
  // Asking for initial ownership counts as the first take, so together with the probe below two
  // releases are due.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(Peek(mutex), WAIT_OBJECT_0);  // second take by the owner
  EXPECT_EQ(PeekFromAnotherThread(mutex), WAIT_TIMEOUT);
  ASSERT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(PeekFromAnotherThread(mutex), WAIT_TIMEOUT);  // one take left
  ASSERT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(PeekFromAnotherThread(mutex), WAIT_OBJECT_0);
  // Both takes have been given back, so a third release has no ownership to end and fails.
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  CloseHandle(mutex);
}

TEST(Mutexes, OnlyTheOwnerReleases) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  DWORD error = 0;
  std::thread([&] {
    // The last error belongs to the thread that made the call, so it is read here and carried out
    // in a variable.
    if (!ReleaseMutex(mutex)) error = GetLastError();
  }).join();
  EXPECT_EQ(error, ERROR_NOT_OWNER);
  // The refused release changed nothing: the creating thread still owns the mutex.
  EXPECT_EQ(PeekFromAnotherThread(mutex), WAIT_TIMEOUT);
  ASSERT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST(Mutexes, ANamedMutexIsFoundAgain) {
  HANDLE first = CreateMutexA(nullptr, TRUE, "qor.test.mutex");
  EXPECT_EQ(GetLastError(), 0u);
  // Initial ownership is asked for again but ignored for an existing mutex. Otherwise the single
  // release below would leave one take behind.
  HANDLE second = CreateMutexA(nullptr, TRUE, "qor.test.mutex");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Held once, by this thread, through either handle.
  EXPECT_EQ(PeekFromAnotherThread(second), WAIT_TIMEOUT);
  ASSERT_TRUE(ReleaseMutex(second));
  EXPECT_EQ(PeekFromAnotherThread(first), WAIT_OBJECT_0);
  EXPECT_EQ(CreateEventA(nullptr, TRUE, TRUE, "qor.test.mutex"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(first);
  CloseHandle(second);
}

// Takes the mutex and returns without releasing it. The wait result is the exit code, so the test
// can tell that the mutex really was taken.
DWORD WINAPI TakeAndEnd(LPVOID mutex) { return WaitForSingleObject(static_cast<HANDLE>(mutex), INFINITE); }

TEST(Mutexes, AThreadThatEndsOwningAMutexAbandonsIt) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, TakeAndEnd, mutex, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  CloseHandle(thread);

  // The next taker is told, and owns it.
  EXPECT_EQ(Peek(mutex), WAIT_ABANDONED);
  // An abandoned result still grants ownership, so another thread is shut out until this one
  // releases.
  EXPECT_EQ(PeekFromAnotherThread(mutex), WAIT_TIMEOUT);
  ASSERT_TRUE(ReleaseMutex(mutex));
  // Told once only.
  EXPECT_EQ(PeekFromAnotherThread(mutex), WAIT_OBJECT_0);
  CloseHandle(mutex);
}

// The owner is a std::thread rather than one from CreateThread, so abandonment must not depend on
// how the thread was started.
TEST(Mutexes, ThreadsNotStartedHereAbandonToo) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  std::thread([mutex] { WaitForSingleObject(mutex, INFINITE); }).join();
  HANDLE objects[] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), mutex};
  // The event at index 0 is not set and the mutex is at index 1, so the result is the abandoned
  // base plus 1.
  EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 0), WAIT_ABANDONED_0 + 1);
  ReleaseMutex(mutex);
  CloseHandle(objects[0]);
  CloseHandle(mutex);
}

TEST(Waits, TimeOutWhenNothingIsSignalled) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(event, 20), WAIT_TIMEOUT);
  HANDLE two[] = {event, CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(2, two, FALSE, 20), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForMultipleObjects(2, two, TRUE, 20), WAIT_TIMEOUT);
  CloseHandle(two[1]);
  CloseHandle(event);
}

TEST(Waits, AnyReportsTheFirstSignalledInArrayOrder) {
  HANDLE events[3];
  for (HANDLE& e : events) e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // Set in the order 2, 1 so that array order and signalling order differ. The first wait reports
  // index 1 and consumes only that event, the second finds index 2, and the third finds nothing.
  SetEvent(events[2]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
  for (HANDLE e : events) CloseHandle(e);
}

TEST(Waits, AllTakesNothingUntilEverythingIsSignalled) {
  HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  // A handshake with the worker: this event says that it owns the mutex, the next one tells it to
  // let go.
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  Worker owner([=] {
    WaitForSingleObject(mutex, INFINITE);
    SetEvent(held);
    WaitForSingleObject(release, INFINITE);
    ReleaseMutex(mutex);
    return DWORD{0};
  });
  // Without this the wait-all below could run before the worker has the mutex, and succeed.
  ASSERT_EQ(WaitForSingleObject(held, INFINITE), WAIT_OBJECT_0);

  HANDLE both[] = {event, mutex};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  // The auto-reset event was not consumed by the failed wait.
  EXPECT_EQ(PeekFromAnotherThread(event), WAIT_OBJECT_0);
  // The probe from the other thread consumed the event, so it is set again for the wait that is
  // meant to succeed.
  SetEvent(event);

  SetEvent(release);
  // The worker may not have released the mutex yet, so this wait has no time limit. For wait-all,
  // success is WAIT_OBJECT_0 whichever object came last.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
  // Both were taken together.
  EXPECT_EQ(Peek(event), WAIT_TIMEOUT);
  EXPECT_EQ(PeekFromAnotherThread(mutex), WAIT_TIMEOUT);
  ReleaseMutex(mutex);
  for (HANDLE h : {event, mutex, held, release}) CloseHandle(h);
}

TEST(Waits, BadArgumentsFail) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // One slot more than a wait accepts, each holding the same set event. A failure in the table
  // therefore comes from the arguments and not from an unsignalled object.
  HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
  for (HANDLE& h : many) h = event;
  struct Row {
    const char* what;
    DWORD count;
    const HANDLE* handles;
    BOOL all;
    DWORD error;
  } rows[] = {
      {"no handles", 0, many, FALSE, ERROR_INVALID_PARAMETER},
      {"too many handles", MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, ERROR_INVALID_PARAMETER},
      {"a null array", 1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
      {"one object twice, all", 2, many, TRUE, ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(WaitForMultipleObjects(row.count, row.handles, row.all, 0), WAIT_FAILED) << row.what;
    EXPECT_EQ(GetLastError(), row.error) << row.what;
  }
  // One object twice is fine when any will do.
  EXPECT_EQ(WaitForMultipleObjects(2, many, FALSE, 0), WAIT_OBJECT_0);
  CloseHandle(event);
}

TEST(Waits, AHandleClosedDuringAWaitKeepsItsObjectUntilTheWaitEnds) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // A second handle to the same event, needed to set it after the handle being waited on has been
  // closed.
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  Worker waiter([=] {
    SetEvent(started);
    return WaitForSingleObject(event, INFINITE);
  });
  // This only shows that the worker is about to wait, not that it is waiting already, which is why
  // two results are accepted below.
  WaitForSingleObject(started, INFINITE);
  CloseHandle(event);
  SetEvent(copy);
  WaitForSingleObject(waiter.handle(), INFINITE);
  // Starts as 1, which is neither accepted result, so an exit code that was not fetched cannot
  // pass.
  DWORD code = 1;
  GetExitCodeThread(waiter.handle(), &code);
  // Either the wait began before the close (and the object lived on) or after (and the handle was gone).
  EXPECT_TRUE(code == WAIT_OBJECT_0 || code == WAIT_FAILED) << code;
  CloseHandle(copy);
  CloseHandle(started);
}

}  // namespace

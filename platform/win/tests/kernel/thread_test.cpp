/*
 * Checks the life of a thread from creation to exit code, then stack size, argument checks,
 * identifiers and priorities. Most tests start a thread, steer it with an event or by creating it
 * suspended, wait on its handle and only then read what it left behind. Threads get pointers into
 * the test's stack frame, so a test must see its thread finish with them before returning. The
 * fork test uses a pipe instead, since the child shares no memory with the parent afterwards.
 */
#include "win/thread.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "win/sync.h"

namespace {

// Shared by a test and its thread. The event is a manual-reset gate that holds the thread until
// the test opens it, and the other fields are atomic because the thread writes them while the test
// may read.
struct Probe {
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> seenId{0};
  std::atomic<int> ran{0};
  ~Probe() { CloseHandle(go); }
};

// Records its identifier and the run before blocking, so both are visible while the thread is
// held. The test looks for 77 as the exit code.
DWORD WINAPI WaitForGo(LPVOID p) {
  auto* probe = static_cast<Probe*>(p);
  probe->seenId = GetCurrentThreadId();
  ++probe->ran;
  WaitForSingleObject(probe->go, INFINITE);
  return 77;
}

TEST(Threads, RunReportTheirIdAndEndWithAnExitCode) {
  Probe probe;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitForGo, &probe, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, GetCurrentThreadId());

  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  // The gate is still closed, so the thread cannot have ended and has no exit code of its own yet.
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);

  SetEvent(probe.go);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  // Read after the wait, when the thread has surely stored it. The identifier handed to the
  // creator must be the one the thread sees itself.
  EXPECT_EQ(probe.seenId.load(), id);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 77u);
  // An ended thread stays signalled.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, ASuspendedThreadWaitsForResume) {
  Probe probe;
  // The gate is opened beforehand, so only the suspension can keep the thread from running to its
  // end.
  SetEvent(probe.go);
  HANDLE thread = CreateThread(nullptr, 0, WaitForGo, &probe, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  EXPECT_EQ(probe.ran.load(), 0);
  // ResumeThread returns the suspend count from before the call: 1 for a thread created suspended,
  // and 0 below, where nothing is suspended any more.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(probe.ran.load(), 1);
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
}

TEST(Threads, ClosingTheHandleLeavesTheThreadRunning) {
  Probe probe;
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  struct Args {
    Probe* probe;
    HANDLE done;
  } args{&probe, done};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* a = static_cast<Args*>(p);
        WaitForSingleObject(a->probe->go, INFINITE);
        SetEvent(a->done);
        return 0;
      },
      &args, 0, nullptr);
  ASSERT_TRUE(CloseHandle(thread));
  SetEvent(probe.go);
  // With the handle closed, this event is the only sign of progress. The thread reads args and
  // probe from this frame, so the test must not return before it is set.
  EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
  CloseHandle(done);
}

// Doubles its input, so the 21 passed below must come back as exit code 42.
unsigned WINAPI CrtThread(void* argument) { return *static_cast<unsigned*>(argument) * 2; }

TEST(Threads, TheRunTimeVariantReturnsAHandle) {
  unsigned value = 21;
  unsigned id = 0;
  std::uintptr_t handle = _beginthreadex(nullptr, 0, CrtThread, &value, 0, &id);
  ASSERT_NE(handle, 0u);
  EXPECT_NE(id, 0u);
  HANDLE thread = reinterpret_cast<HANDLE>(handle);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, ALargeStackIsGiven) {
  // Asks for 16 MiB and uses a 12 MiB local array, more than the 8 MiB that Linux commonly gives a
  // thread by default. If the requested size were ignored, the thread would likely crash.
  HANDLE thread = CreateThread(
      nullptr, 16 * 1024 * 1024,
      [](LPVOID) -> DWORD {
        // Volatile keeps the writes to both ends of the array from being optimised away. They add
        // up to the exit code: 1 + 2 = 3.
        volatile char big[12 * 1024 * 1024];
        big[0] = 1;
        big[sizeof big - 1] = 2;
        return static_cast<DWORD>(big[0] + big[sizeof big - 1]);
      },
      nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 3u);
  CloseHandle(thread);
}

TEST(Threads, BadArgumentsAreRefused) {
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The entry point is valid this time, so the refusal comes from the creation flags.
  EXPECT_EQ(CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0x10000, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The run-time variant reports failure as 0 and not as a null handle.
  EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
}

TEST(Threads, ProcessAndThreadIdentifiers) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
  EXPECT_NE(GetCurrentThreadId(), 0u);
  DWORD other = 0;
  std::thread([&other] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, GetCurrentThreadId());
  Sleep(0);
  Sleep(1);
}

// The identifier is the kernel's for the calling thread, also in a forked child after the parent has asked for its
// own (the child's thread is a new one).
TEST(Threads, AForkedChildHasAThreadIdentifierOfItsOwn) {
  const DWORD parent = GetCurrentThreadId();
  EXPECT_EQ(parent, static_cast<DWORD>(::gettid()));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child sends both identifiers through the pipe, because a failed expectation in its copy
    // of the process would not reach the parent's results. It then leaves with _exit, so it
    // neither goes on with the tests nor runs exit handlers inherited from the parent.
    const DWORD ids[2] = {GetCurrentThreadId(), static_cast<DWORD>(::gettid())};
    const bool written = ::write(pipeEnds[1], ids, sizeof ids) == static_cast<ssize_t>(sizeof ids);
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  // The parent's write end is closed first. Otherwise the read would block forever if the child
  // died without writing.
  DWORD ids[2] = {};
  const ssize_t got = ::read(pipeEnds[0], ids, sizeof ids);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked only after waitpid, so the child is reaped even when the read came up short.
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof ids));
  EXPECT_EQ(ids[0], ids[1]) << "the child's own thread";
  EXPECT_NE(ids[0], parent);
  EXPECT_EQ(GetCurrentThreadId(), parent);
}

}  // namespace

namespace {

TEST(Threads, PrioritiesAreKeptPerThreadWithoutEffect) {
  HANDLE self = GetCurrentThread();
  // The pseudo handle is a constant that means the calling thread, whichever thread that is.
  EXPECT_EQ(self, reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2)));
  EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(self, THREAD_PRIORITY_TIME_CRITICAL));
  EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_TIME_CRITICAL);
  EXPECT_FALSE(SetThreadPriority(self, 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // A thread made here: its handle and, inside it, its pseudo handle name one priority; the caller's stays its own.
  static std::atomic<int> seen{0};
  // Created suspended so that the priority is in place before the thread reads it. The result
  // variable is static because a lambda with captures would not convert to the plain function
  // pointer needed here.
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        seen = GetThreadPriority(GetCurrentThread());
        return 0;
      },
      nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
  ResumeThread(thread);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(seen.load(), THREAD_PRIORITY_LOWEST);
  EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_TIME_CRITICAL);
  CloseHandle(thread);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);
  // Put back to normal because the test began by expecting that value on this same thread, as a
  // repeated run would again.
  EXPECT_TRUE(SetThreadPriority(self, THREAD_PRIORITY_NORMAL));
}

}  // namespace

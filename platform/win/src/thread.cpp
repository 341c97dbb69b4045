/*
 * Runs Windows-style threads on detached pthreads and answers for their identifiers, exit codes,
 * priorities and number. CreateThread gives the new pthread its own reference to a ThreadObject
 * and waits until Run has published the identifier. Run then holds until the suspend count is 0,
 * calls the function, abandons the mutexes still owned and marks the object ended. Other threads
 * learn of the end from that object, since a detached pthread cannot be joined. The object's
 * changing state is guarded by the dispatcher's lock, while what a thread knows of itself is
 * thread-local.
 */
#include "win/thread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "sync_dispatcher.h"
#include "sync_mutex.h"
#include "win/sync.h"

namespace qor::win::kernel {
namespace {

// Threads made here whose function has not returned yet, and whether the calling thread is one of them.
std::atomic<int> aliveThreads{0};
thread_local bool madeHere = false;
class ThreadObject;
thread_local ThreadObject* ownObject = nullptr;  // the object of a thread made here, while its function runs

class ThreadObject : public Waitable {
 public:
  static constexpr ObjectType kType = ObjectType::Thread;

  ThreadObject(LPTHREAD_START_ROUTINE routine, LPVOID parameter, bool suspended)
      : Waitable(kType), routine_(routine), parameter_(parameter), suspendCount_(suspended ? 1 : 0) {}

  // Stays true once the thread has ended, and Acquire takes nothing, so one ended thread satisfies
  // any number of waits.
  bool IsSignalledFor(DWORD) const override { return ended_; }
  // Lock held.
  int priority = THREAD_PRIORITY_NORMAL;
  bool Acquire(DWORD) override { return false; }

  // What runs on the new thread. `self` keeps the object alive until the thread ends.
  static void* Run(void* start) {
    // `start` is a reference on the heap made by CreateThread. It is moved out and its empty
    // holder deleted, so the object outlives this function's work even when its handles are
    // closed.
    std::shared_ptr<ThreadObject> self = std::move(*static_cast<std::shared_ptr<ThreadObject>*>(start));
    delete static_cast<std::shared_ptr<ThreadObject>*>(start);
    Dispatcher& dispatcher = Dispatcher::Instance();
    {
      std::unique_lock<std::mutex> held(dispatcher.lock());
      self->id_ = GetCurrentThreadId();
      // Counted before the suspension is waited out, so a thread created suspended is alive before
      // it is resumed.
      aliveThreads.fetch_add(1);
      dispatcher.Signalled();
      while (self->suspendCount_ > 0) dispatcher.AwaitChange(held);
    }
    madeHere = true;
    ownObject = self.get();
    DWORD result = self->routine_(self->parameter_);
    ownObject = nullptr;
    // The count and the mutexes are settled before the end is signalled, so whoever waits for this
    // thread finds both done. AbandonMutexesOf takes the dispatcher's lock itself, so it must come
    // before the guard.
    aliveThreads.fetch_sub(1);
    AbandonMutexesOf(self->id_);
    std::lock_guard<std::mutex> guard(dispatcher.lock());
    self->exitCode_ = result;
    self->ended_ = true;
    dispatcher.Signalled();
    return nullptr;
  }

  // The new thread's identifier, once it has started. Lock held.
  DWORD AwaitId(std::unique_lock<std::mutex>& held) {
    while (id_ == 0) Dispatcher::Instance().AwaitChange(held);
    return id_;
  }
  // Lock held.
  DWORD Resume() {
    DWORD previous = suspendCount_;
    // Only the step from 1 to 0 wakes the thread. For one created suspended the first call returns
    // 1 and the second 0, and the test keeps the unsigned count from wrapping.
    if (suspendCount_ > 0 && --suspendCount_ == 0) Dispatcher::Instance().Signalled();
    return previous;
  }
  DWORD ExitCode() const { return ended_ ? exitCode_ : STILL_ACTIVE; }

 private:
  LPTHREAD_START_ROUTINE routine_;
  LPVOID parameter_;
  // Guarded by the dispatcher's lock.
  DWORD id_ = 0;
  DWORD suspendCount_;
  bool ended_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
};

// Runs a _beginthreadex function through the CreateThread signature.
struct CrtStart {
  unsigned(WINAPI* routine)(void*);
  void* argument;
};

DWORD WINAPI RunCrtStart(LPVOID start) {
  std::unique_ptr<CrtStart> owned(static_cast<CrtStart*>(start));
  return owned->routine(owned->argument);
}

}  // namespace
}  // namespace qor::win::kernel

HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  using namespace qor::win::kernel;
  if (startAddress == nullptr || (creationFlags & ~CREATE_SUSPENDED) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<ThreadObject>(startAddress, parameter, (creationFlags & CREATE_SUSPENDED) != 0);

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  size_t defaultSize = 0;
  pthread_attr_getstacksize(&attributes, &defaultSize);
  // Sizes up to the default keep the default. Larger ones are rounded up to whole pages: with
  // pages of 4096 bytes, 10000000 becomes 10002432.
  if (stackSize > defaultSize) {
    size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    pthread_attr_setstacksize(&attributes, (stackSize + page - 1) / page * page);
  }
  auto* start = new std::shared_ptr<ThreadObject>(thread);
  pthread_t handle;
  int failed = pthread_create(&handle, &attributes, &ThreadObject::Run, start);
  pthread_attr_destroy(&attributes);
  if (failed != 0) {
    delete start;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  DWORD id;
  {
    std::unique_lock<std::mutex> held(Dispatcher::Instance().lock());
    // Run publishes the identifier before it waits out a suspension, so this returns for a
    // suspended thread too.
    id = thread->AwaitId(held);
  }
  if (threadId != nullptr) *threadId = id;
  return HandleTable::Instance().Add(std::move(thread));
}

std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(WINAPI* startAddress)(void*),
                              void* argList, unsigned initFlag, unsigned* threadAddress) {
  using namespace qor::win::kernel;
  if (startAddress == nullptr) {
    errno = EINVAL;
    return 0;
  }
  auto* start = new CrtStart{startAddress, argList};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, stackSize, &RunCrtStart, start, initFlag, &id);
  if (thread == nullptr) {
    // RunCrtStart, which frees this block after the routine returns, did not get to run.
    delete start;
    errno = GetLastError() == ERROR_INVALID_PARAMETER ? EINVAL : EAGAIN;
    return 0;
  }
  if (threadAddress != nullptr) *threadAddress = id;
  return reinterpret_cast<std::uintptr_t>(thread);
}

DWORD ResumeThread(HANDLE thread) {
  using namespace qor::win::kernel;
  std::shared_ptr<ThreadObject> object = Lookup<ThreadObject>(thread);
  if (!object) return 0xFFFFFFFFu;
  std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
  return object->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  using namespace qor::win::kernel;
  std::shared_ptr<ThreadObject> object = Lookup<ThreadObject>(thread);
  if (!object) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
  *exitCode = object->ExitCode();
  return TRUE;
}

namespace {

const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));
// The priority of a thread not made here (the main thread, say); a thread made here keeps it in its object.
thread_local int ownPriority = THREAD_PRIORITY_NORMAL;

bool ValidPriority(int priority) {
  return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
         priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
}

}  // namespace

HANDLE GetCurrentThread() { return kCurrentThread; }

BOOL SetThreadPriority(HANDLE thread, int priority) {
  using namespace qor::win::kernel;
  if (!ValidPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A thread without a thread object keeps its priority in its own variable, which needs no lock
  // because it is thread-local.
  if (thread == kCurrentThread && ownObject == nullptr) {
    ownPriority = priority;
    return TRUE;
  }
  // The pseudo handle is not looked up: it stands for `ownObject`, which Run's reference keeps
  // alive. For a real handle, `held` keeps the object alive until the return.
  std::shared_ptr<ThreadObject> held = thread == kCurrentThread ? nullptr : Lookup<ThreadObject>(thread);
  ThreadObject* object = thread == kCurrentThread ? ownObject : held.get();
  if (object == nullptr) return FALSE;
  std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
  // The value is kept for GetThreadPriority to answer; it is not handed to the system's scheduler
  // here.
  object->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  using namespace qor::win::kernel;
  if (thread == kCurrentThread && ownObject == nullptr) return ownPriority;
  std::shared_ptr<ThreadObject> held = thread == kCurrentThread ? nullptr : Lookup<ThreadObject>(thread);
  ThreadObject* object = thread == kCurrentThread ? ownObject : held.get();
  if (object == nullptr) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
  return object->priority;
}

namespace {

// The calling thread's identifier, asked of the kernel once per thread (locks ask for it on every wait and release);
// 0 until then. A forked child's thread has a new identifier, so the child forgets the one it inherited.
thread_local pid_t ownThreadId = 0;
void ForgetThreadIdInChild() { ownThreadId = 0; }
// The handler is registered while the program loads. Without it a forked child would go on
// answering with the identifier of the parent's thread.
const int forgetRegistered = pthread_atfork(nullptr, nullptr, &ForgetThreadIdInChild);

}  // namespace

DWORD GetCurrentThreadId() {
  if (ownThreadId == 0) ownThreadId = ::gettid();
  return static_cast<DWORD>(ownThreadId);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    ::sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    // INFINITE is 0xFFFFFFFF, which taken as a number of milliseconds would end the sleep after
    // about 49.7 days.
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int qor::win::AliveWorkerThreads() {
  using namespace qor::win::kernel;
  // A thread made here leaves itself out: with three alive, one of them gets 2 while the main
  // thread gets 3.
  return aliveThreads.load() - (madeHere ? 1 : 0);
}

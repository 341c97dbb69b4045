/*
 * Recursive mutexes that know their owner by thread identifier and tell the next owner when the
 * last one ended without releasing. Waits take a mutex through Acquire, ReleaseMutex gives back
 * one take, and giving back the last wakes the waiters. A thread's end searches the set of live
 * mutexes for those it owns.
 */
#include "sync_mutex.h"

#include <unordered_set>

#include "sync_named.h"
#include "win/sync.h"
#include "win/thread.h"

namespace qor::win::kernel {
namespace {

// Every live mutex of the process, so that a thread's end finds the ones it owns. Guarded by the dispatcher's
// lock.
std::unordered_set<MutexObject*>& LiveMutexes() {
  static auto* const live = new std::unordered_set<MutexObject*>;
  return *live;
}

// Abandons the mutexes of a thread this layer did not start, when that thread ends.
class ThreadEndWatch {
 public:
  ThreadEndWatch() : thread_(GetCurrentThreadId()) {}
  ~ThreadEndWatch() { AbandonMutexesOf(thread_); }
  void Arm() {}

 private:
  DWORD thread_;
};

void WatchThreadEnd() {
  // Built on a thread's first call here and destroyed when that thread ends, which runs
  // AbandonMutexesOf; later calls on the same thread build nothing new.
  thread_local ThreadEndWatch watch;
  watch.Arm();
}

}  // namespace

MutexObject::MutexObject(DWORD owner) : Waitable(kType), owner_(owner), takes_(owner != 0 ? 1 : 0) {
  if (owner != 0) WatchThreadEnd();
  std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
  LiveMutexes().insert(this);
}

MutexObject::~MutexObject() {
  // The dispatcher's lock is not recursive, so the last reference to a mutex must not be dropped
  // by a thread that holds it.
  std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
  LiveMutexes().erase(this);
}

bool MutexObject::Acquire(DWORD threadId) {
  if (owner_ == threadId) {
    ++takes_;
    return false;
  }
  WatchThreadEnd();
  owner_ = threadId;
  takes_ = 1;
  // The mark is cleared as it is read, so only the first new owner after an abandonment is told.
  bool abandoned = abandoned_;
  abandoned_ = false;
  return abandoned;
}

bool MutexObject::Release(DWORD threadId) {
  if (owner_ != threadId || takes_ == 0) return false;
  if (--takes_ == 0) {
    owner_ = 0;
    Dispatcher::Instance().Signalled();
  }
  return true;
}

void MutexObject::AbandonIfOwnedBy(DWORD threadId) {
  if (owner_ != threadId || owner_ == 0) return;
  owner_ = 0;
  takes_ = 0;
  abandoned_ = true;
  Dispatcher::Instance().Signalled();
}

void AbandonMutexesOf(DWORD threadId) {
  std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
  for (MutexObject* mutex : LiveMutexes()) mutex->AbandonIfOwnedBy(threadId);
}

}  // namespace qor::win::kernel

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name) {
  using namespace qor::win::kernel;
  return CreateSyncObject(name, ObjectType::Mutex, [initialOwner] {
    // Not run for a name already in use by a mutex, so `initialOwner` gives no ownership of an
    // existing one.
    return std::make_shared<MutexObject>(initialOwner ? GetCurrentThreadId() : 0);
  });
}

BOOL ReleaseMutex(HANDLE mutex) {
  using namespace qor::win::kernel;
  std::shared_ptr<MutexObject> object = Lookup<MutexObject>(mutex);
  if (!object) return FALSE;
  bool released;
  {
    std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
    released = object->Release(GetCurrentThreadId());
  }
  if (!released) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

/*
 * Keeps an event as one flag that waits test and SetEvent and ResetEvent change, under the
 * dispatcher's lock. Setting it wakes all waiters: a manual-reset flag stays up until ResetEvent,
 * otherwise the first waiter to take the event clears the flag in Acquire and the others sleep on.
 */
#include "sync_dispatcher.h"
#include "sync_named.h"
#include "win/sync.h"

namespace qor::win::kernel {
namespace {

class EventObject : public Waitable {
 public:
  static constexpr ObjectType kType = ObjectType::Event;

  EventObject(bool manualReset, bool signalled) : Waitable(kType), manualReset_(manualReset), signalled_(signalled) {}

  bool IsSignalledFor(DWORD) const override { return signalled_; }
  bool Acquire(DWORD) override {
    if (!manualReset_) signalled_ = false;
    // An event has no owner, so a wait on it does not report abandonment.
    return false;
  }
  // Lock held.
  void Set(bool signalled) {
    signalled_ = signalled;
    if (signalled) Dispatcher::Instance().Signalled();
  }

 private:
  bool manualReset_;
  bool signalled_;
};

BOOL SetEventState(HANDLE event, bool signalled) {
  std::shared_ptr<EventObject> object = Lookup<EventObject>(event);
  if (!object) return FALSE;
  std::lock_guard<std::mutex> guard(Dispatcher::Instance().lock());
  object->Set(signalled);
  return TRUE;
}

}  // namespace
}  // namespace qor::win::kernel

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR name) {
  using namespace qor::win::kernel;
  // The lambda runs only when a new object is needed, so opening an existing event by name leaves
  // its reset kind and state alone.
  return CreateSyncObject(name, ObjectType::Event, [manualReset, initialState] {
    return std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE);
  });
}

BOOL SetEvent(HANDLE event) { return qor::win::kernel::SetEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return qor::win::kernel::SetEventState(event, false); }

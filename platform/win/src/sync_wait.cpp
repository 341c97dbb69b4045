#include <algorithm>
#include <memory>
#include <vector>

#include "sync_dispatcher.h"
#include "win/sync.h"

namespace {

using qor::win::kernel::HandleTable;
using qor::win::kernel::ObjectType;
using qor::win::kernel::Waitable;

// The waitable object of a handle, or null.
std::shared_ptr<Waitable> WaitableOf(HANDLE handle) {
  std::shared_ptr<qor::win::kernel::Object> object = HandleTable::Instance().Find(handle);
  if (!object) return nullptr;
  switch (object->type()) {
    case ObjectType::Event:
    case ObjectType::Mutex:
    case ObjectType::Thread:
      return std::static_pointer_cast<Waitable>(object);
    default:
      return nullptr;
  }
}

DWORD Failed(DWORD error) {
  SetLastError(error);
  return WAIT_FAILED;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) return Failed(ERROR_INVALID_PARAMETER);
  // The references keep every object alive through the wait, even when a handle is closed meanwhile; they are
  // dropped after the dispatcher's lock is released.
  std::vector<std::shared_ptr<Waitable>> held;
  std::vector<Waitable*> objects;
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<Waitable> object = WaitableOf(handles[i]);
    if (!object) return Failed(ERROR_INVALID_HANDLE);
    if (waitAll && std::find(objects.begin(), objects.end(), object.get()) != objects.end()) {
      return Failed(ERROR_INVALID_PARAMETER);
    }
    objects.push_back(object.get());
    held.push_back(std::move(object));
  }
  return qor::win::kernel::Dispatcher::Instance().Wait(objects, waitAll != FALSE, milliseconds);
}

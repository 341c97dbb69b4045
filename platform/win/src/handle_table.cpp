/*
 * Maps HANDLE values to shared objects and builds the calls for closing and duplicating handles on
 * that map. Add stores a reference under a new number, Find copies the reference out, and Remove
 * takes the entry away and passes its reference on, each under the table's own lock. Several
 * handles can thus name one object, which lives until the last reference is gone.
 */
#include "handle_table.h"

#include "win/handle.h"

namespace qor::win::kernel {

HandleTable& HandleTable::Instance() {
  static HandleTable* const table = new HandleTable;
  return *table;
}

HANDLE HandleTable::Add(std::shared_ptr<Object> object) {
  std::lock_guard<std::mutex> guard(lock_);
  // The first handle is 0x100, the next 0x104, then 0x108.
  std::uintptr_t value = next_;
  next_ += 4;  // Kernel handle values are multiples of four.
  objects_.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<Object> HandleTable::Find(HANDLE handle) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == objects_.end() ? nullptr : it->second;
}

std::shared_ptr<Object> HandleTable::Remove(HANDLE handle) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == objects_.end()) return nullptr;
  // Moving the reference out before the erase means the object cannot be destroyed while lock_ is
  // held.
  std::shared_ptr<Object> object = std::move(it->second);
  objects_.erase(it);
  return object;
}

}  // namespace qor::win::kernel

namespace {
// The value the documentation gives the current-process pseudo handle.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}  // namespace

HANDLE GetCurrentProcess() { return kCurrentProcess; }

BOOL CloseHandle(HANDLE object) {
  // Holds the reference until the function returns, so if this was the last one the destructor
  // runs after Remove has let go of the table's lock.
  std::shared_ptr<qor::win::kernel::Object> closed = qor::win::kernel::HandleTable::Instance().Remove(object);
  if (!closed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                     DWORD desiredAccess, BOOL inheritHandle, DWORD options) {
  using qor::win::kernel::HandleTable;
  // Only the pseudo handle of GetCurrentProcess is accepted on either side.
  if (sourceProcess != kCurrentProcess || targetProcess != kCurrentProcess) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if ((options & ~(DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // With DUPLICATE_CLOSE_SOURCE the source handle stops working here, and the local reference
  // keeps the object alive until Add gives it a new handle. Otherwise source and target both name
  // the object afterwards.
  std::shared_ptr<qor::win::kernel::Object> object = (options & DUPLICATE_CLOSE_SOURCE)
                                                         ? HandleTable::Instance().Remove(source)
                                                         : HandleTable::Instance().Find(source);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (target == nullptr) {
    // Only closing the source was asked for.
    if (options & DUPLICATE_CLOSE_SOURCE) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *target = HandleTable::Instance().Add(std::move(object));
  return TRUE;
}

// The process-wide table behind kernel HANDLE values (private to the platform library).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "win/types.h"

namespace qor::win::kernel {

enum class ObjectType { File, Find, Event, Mutex, Thread };

// An object a handle can name. Handles share ownership: the object is destroyed when the last handle to it is
// closed and nothing else (a running thread, a wait in progress) still holds it.
class Object {
 public:
  explicit Object(ObjectType type) : type_(type) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectType type() const { return type_; }

 private:
  ObjectType type_;
};

class HandleTable {
 public:
  // The one table of the process. It is never destroyed, so that threads still running at exit can use it.
  static HandleTable& Instance();

  // A new handle for the object (never null, never INVALID_HANDLE_VALUE).
  HANDLE Add(std::shared_ptr<Object> object);
  // The object a handle names, or null.
  std::shared_ptr<Object> Find(HANDLE handle) const;
  // Takes the handle out of the table and returns its object (null when the handle was unknown). The caller
  // drops the reference outside any lock of its own, since it may destroy the object.
  std::shared_ptr<Object> Remove(HANDLE handle);

 private:
  HandleTable() = default;

  mutable std::mutex lock_;
  std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects_;
  std::uintptr_t next_ = 0x100;
};

// The object of `handle` when it has the type T names (T::kType); otherwise sets ERROR_INVALID_HANDLE and
// returns null.
template <class T>
std::shared_ptr<T> Lookup(HANDLE handle) {
  std::shared_ptr<Object> object = HandleTable::Instance().Find(handle);
  if (!object || object->type() != T::kType) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return std::static_pointer_cast<T>(object);
}

}  // namespace qor::win::kernel

/*
 * Puts a new object, or the one that already bears the name, in the handle table. Names map to
 * weak references, so a name does not keep its object alive. Events and mutexes share the one map,
 * so a name in use by one type is refused to the other.
 */
#include "sync_named.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace qor::win::kernel {
namespace {

// The process's named objects. An entry whose object is gone frees its name.
class Names {
 public:
  static Names& Instance() {
    static Names* const names = new Names;
    return *names;
  }
  std::mutex lock;
  std::unordered_map<std::string, std::weak_ptr<Waitable>> objects;
};

}  // namespace

HANDLE CreateSyncObject(LPCSTR name, ObjectType type, const std::function<std::shared_ptr<Waitable>()>& make) {
  if (name == nullptr || *name == '\0') {
    HANDLE handle = HandleTable::Instance().Add(make());
    ::SetLastError(0);
    return handle;
  }
  Names& names = Names::Instance();
  std::shared_ptr<Waitable> object;
  DWORD error = 0;
  {
    std::lock_guard<std::mutex> guard(names.lock);
    std::weak_ptr<Waitable>& entry = names.objects[name];
    object = entry.lock();
    if (object && object->type() != type) {
      ::SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    if (object) {
      error = ERROR_ALREADY_EXISTS;
    } else {
      // Made under the names' lock, so two callers cannot both make the same name. Making a mutex
      // takes the dispatcher's lock in turn, so code that needs both must lock in this order.
      object = make();
      entry = object;
    }
  }
  HANDLE handle = HandleTable::Instance().Add(std::move(object));
  ::SetLastError(error);
  return handle;
}

}  // namespace qor::win::kernel

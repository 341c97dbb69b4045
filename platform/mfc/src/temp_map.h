// A thread's temporary wrapper objects: one per handle, made on first request, all freed together.
#pragma once

#include <memory>
#include <unordered_map>

namespace qor::mfc {

template <typename Handle, typename Object>
class TempMap {
 public:
  // `release` takes the handle away from an object before it is freed, so that freeing it touches nothing.
  explicit TempMap(void (*release)(Object&)) : release_(release) {}
  ~TempMap() { Clear(); }
  TempMap(const TempMap&) = delete;
  TempMap& operator=(const TempMap&) = delete;

  // The object for `handle`, made by `make` (which answers a std::unique_ptr<Object> holding the handle) the first
  // time it is asked for.
  template <typename Make>
  Object* Get(Handle handle, Make make) {
    auto it = objects_.find(handle);
    if (it != objects_.end()) return it->second.get();
    std::unique_ptr<Object> object = make();
    Object* raw = object.get();
    if (raw != nullptr) objects_.emplace(handle, std::move(object));
    return raw;
  }

  void Clear() {
    std::unordered_map<Handle, std::unique_ptr<Object>> objects = std::move(objects_);
    objects_.clear();
    for (auto& [handle, object] : objects) release_(*object);
  }

 private:
  void (*release_)(Object&);
  std::unordered_map<Handle, std::unique_ptr<Object>> objects_;
};

}  // namespace qor::mfc

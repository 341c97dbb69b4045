// A process-wide table of small objects named by opaque handles (accelerator tables, dropped files): handles are
// never reused, so a stale handle is simply not found. Lookups copy the value, so no lock is held while the caller
// works with it (and perhaps sends messages).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace qor::win::user {

template <class Handle, class Value>
class LiveHandles {
 public:
  Handle Add(Value value) {
    std::lock_guard<std::mutex> hold(mutex_);
    Handle handle = reinterpret_cast<Handle>(next_++);
    values_.emplace(handle, std::move(value));
    return handle;
  }
  std::optional<Value> Get(Handle handle) const {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = values_.find(handle);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  bool Remove(Handle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    return values_.erase(handle) == 1;
  }

 private:
  mutable std::mutex mutex_;
  std::map<Handle, Value> values_;
  std::uintptr_t next_ = 1;
};

}  // namespace qor::win::user

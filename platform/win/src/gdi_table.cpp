/*
 * Owns the graphics objects and maps handles to them. Add, Find and Remove take no lock, so
 * callers hold Mutex() around the lookup and for as long as they use the pointer it returned.
 * Retain and Release adjust only the count in the object; neither deletes it.
 */
#include "gdi_table.h"

#include <vector>

namespace qor::win::gdi {

std::recursive_mutex& Mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

Table::~Table() {
  // Device contexts first: they hold surfaces and OpenGL state that other objects do not need.
  std::vector<std::uintptr_t> order;
  // Handles are collected first because erasing during the walk would invalidate the iterator.
  // OpenGL contexts go before device contexts, then everything else.
  for (auto& [handle, object] : objects_) {
    if (object->kind() == Kind::GlContext) order.push_back(handle);
  }
  for (auto& [handle, object] : objects_) {
    if (object->kind() == Kind::Dc) order.push_back(handle);
  }
  for (std::uintptr_t handle : order) objects_.erase(handle);
  objects_.clear();
}

void* Table::Add(std::unique_ptr<Object> object) {
  // Counts only upwards, starting at 0x10010, so null is never a valid handle.
  next_ += 0x10;
  objects_.emplace(next_, std::move(object));
  return reinterpret_cast<void*>(next_);
}

Object* Table::Find(const void* handle) const {
  auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == objects_.end() ? nullptr : it->second.get();
}

Object* Table::Find(const void* handle, Kind kind) const {
  Object* object = Find(handle);
  return object != nullptr && object->kind() == kind ? object : nullptr;
}

// Passes ownership to the caller without looking at `stock` or `uses`.
std::unique_ptr<Object> Table::Remove(const void* handle) {
  auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<Object> object = std::move(it->second);
  objects_.erase(it);
  return object;
}

// The visitor must not add or remove objects, since that can invalidate this loop's iterator.
void Table::ForEach(Kind kind, const std::function<void(void*, Object&)>& visit) {
  for (auto& [handle, object] : objects_) {
    if (object->kind() == kind) visit(reinterpret_cast<void*>(handle), *object);
  }
}

Table& Objects() {
  static Table table;
  return table;
}

void Retain(const void* handle) {
  if (Object* object = Objects().Find(handle)) ++object->uses;
}

void Release(const void* handle) {
  if (Object* object = Objects().Find(handle)) --object->uses;
}

}  // namespace qor::win::gdi

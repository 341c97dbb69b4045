#include "route/scene_entity_adapters.h"

#include <new>
#include <utility>

std::size_t SceneEntityAdapters::Locate(const GLEntity* entity) const {
  if (entity == nullptr) return adapters_.size();
  const std::int32_t tag = entity->GetTag();
  if (tag < 0 || static_cast<std::size_t>(tag) >= adapters_.size()) return adapters_.size();
  const RouteSceneEntity* adapter = adapters_[static_cast<std::size_t>(tag)];
  return adapter != nullptr && adapter->Made() == entity ? static_cast<std::size_t>(tag) : adapters_.size();
}

RouteSceneEntity* SceneEntityAdapters::Find(const GLEntity* entity) const {
  const std::size_t at = Locate(entity);
  return at < adapters_.size() ? adapters_[at] : nullptr;
}

RouteSceneEntity& SceneEntityAdapters::Get(GLEntity* entity, const void* window) {
  if (RouteSceneEntity* adapter = Find(entity)) return *adapter;
  const bool reused = !freeIndices_.empty();
  const std::size_t index = FreeIndex();  // first: out of memory the table is as it was
  auto* adapter = new (RoomAt(index)) RouteSceneEntity(entity, window);
  adapters_[index] = adapter;
  if (reused) freeIndices_.pop_back();
  ++count_;
  entity->SetTag(static_cast<std::int32_t>(index));
  return *adapter;
}

RouteSceneEntity& SceneEntityAdapters::Sketch(RouteSceneEntity::Sketch sketch, std::int32_t colour,
                                              const void* window) {
  const bool reused = !freeIndices_.empty();
  const std::size_t index = FreeIndex();  // first: out of memory the table is as it was
  auto* adapter =
      new (RoomAt(index)) RouteSceneEntity(std::move(sketch), colour, static_cast<std::int32_t>(index), window);
  adapters_[index] = adapter;
  if (reused) freeIndices_.pop_back();
  ++count_;
  return *adapter;
}

std::size_t SceneEntityAdapters::FreeIndex() {
  if (!freeIndices_.empty()) return freeIndices_.back();
  const std::size_t index = adapters_.size();
  // The index goes on the entity as its tag.
  if (index > static_cast<std::size_t>(INT32_MAX)) throw std::bad_alloc();
  if (index / kBlockRooms == blocks_.size()) {
    blocks_.push_back(std::make_unique_for_overwrite<Room[]>(kBlockRooms));  // rooms are built in, not read
  }
  adapters_.push_back(nullptr);
  return index;
}

void SceneEntityAdapters::Vacate(std::size_t index) {
  RouteSceneEntity* adapter = std::exchange(adapters_[index], nullptr);
  adapter->~RouteSceneEntity();
  --count_;
  // A room that cannot be listed stays unused until the blocks go.
  try {
    freeIndices_.push_back(index);
  } catch (const std::bad_alloc&) {
  }
}

void SceneEntityAdapters::Erase(const GLEntity* entity) {
  const std::size_t at = Locate(entity);
  if (at < adapters_.size()) Vacate(at);
}

SceneEntityAdapters::~SceneEntityAdapters() { Clear(); }

void SceneEntityAdapters::Clear() {
  // In the order the adapters were made; then the blocks go at once.
  for (RouteSceneEntity*& adapter : adapters_) {
    if (adapter != nullptr) std::exchange(adapter, nullptr)->~RouteSceneEntity();
  }
  adapters_.clear();
  blocks_.clear();
  freeIndices_.clear();
  count_ = 0;
}

void SceneEntityAdapters::Reserve(std::size_t more) {
  const std::size_t vacant = freeIndices_.size();
  if (more > vacant) adapters_.reserve(adapters_.size() + (more - vacant));
}

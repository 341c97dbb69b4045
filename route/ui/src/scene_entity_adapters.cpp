#include "route/scene_entity_adapters.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace {

// The table is grown before more than half of its slots are used.
constexpr std::size_t kLeastSlots = 64;

std::size_t SlotsFor(std::size_t entries) { return std::bit_ceil(std::max(kLeastSlots, 2 * entries + 2)); }

}  // namespace

std::size_t SceneEntityAdapters::Home(const GLEntity* entity) const {
  const auto address = reinterpret_cast<std::uintptr_t>(entity);
  return static_cast<std::size_t>((address >> 4) ^ (address >> 24)) & (slots_.size() - 1);
}

std::size_t SceneEntityAdapters::Locate(const GLEntity* entity) const {
  if (slots_.empty() || entity == nullptr) return slots_.size();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = Home(entity);; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.entity == nullptr) return slots_.size();
    if (slot.entity == entity && slot.adapter != nullptr) return at;
  }
}

RouteSceneEntity* SceneEntityAdapters::Find(const GLEntity* entity) const {
  const std::size_t at = Locate(entity);
  return at < slots_.size() ? slots_[at].adapter : nullptr;
}

RouteSceneEntity& SceneEntityAdapters::Get(GLEntity* entity, const void* window) {
  if (RouteSceneEntity* adapter = Find(entity)) return *adapter;
  if (2 * (used_ + 1) > slots_.size()) Rebuild(SlotsFor(count_ + 1));
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = Home(entity);
  // The first slot never used or erased: the entity is in none (Find said so).
  while (slots_[at].entity != nullptr && slots_[at].adapter != nullptr) at = (at + 1) & mask;
  void* room = TakeRoom();  // first: out of memory the table is as it was
  Slot& slot = slots_[at];
  if (slot.entity == nullptr) ++used_;
  slot.entity = entity;
  slot.adapter = new (room) RouteSceneEntity(entity, window);
  ++count_;
  return *slot.adapter;
}

void* SceneEntityAdapters::TakeRoom() {
  if (!freeRooms_.empty()) {
    void* room = freeRooms_.back();
    freeRooms_.pop_back();
    return room;
  }
  if (usedInLastBlock_ == kBlockRooms) {
    blocks_.push_back(std::make_unique_for_overwrite<Room[]>(kBlockRooms));  // rooms are built in, not read
    usedInLastBlock_ = 0;
  }
  return &blocks_.back()[usedInLastBlock_++];
}

void SceneEntityAdapters::Vacate(Slot& slot) {
  RouteSceneEntity* adapter = std::exchange(slot.adapter, nullptr);
  adapter->~RouteSceneEntity();
  --count_;
  // A room that cannot be listed stays unused until the blocks go.
  try {
    freeRooms_.push_back(adapter);
  } catch (const std::bad_alloc&) {
  }
}

void SceneEntityAdapters::Erase(const GLEntity* entity) {
  const std::size_t at = Locate(entity);
  if (at < slots_.size()) Vacate(slots_[at]);
}

SceneEntityAdapters::~SceneEntityAdapters() { Clear(); }

void SceneEntityAdapters::Clear() {
  // In the order of the slots, as the table was always emptied; then the blocks go at once.
  for (Slot& slot : slots_) {
    if (slot.adapter != nullptr) std::exchange(slot.adapter, nullptr)->~RouteSceneEntity();
  }
  slots_.clear();
  blocks_.clear();
  freeRooms_.clear();
  usedInLastBlock_ = kBlockRooms;
  count_ = 0;
  used_ = 0;
}

void SceneEntityAdapters::Reserve(std::size_t more) {
  const std::size_t slots = SlotsFor(count_ + more);
  if (slots > slots_.size() || 2 * (used_ + more) > slots_.size()) Rebuild(std::max(slots, slots_.size()));
}

void SceneEntityAdapters::Rebuild(std::size_t slots) {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots));
  used_ = count_;
  const std::size_t mask = slots_.size() - 1;
  for (Slot& slot : old) {
    if (slot.adapter == nullptr) continue;
    std::size_t at = Home(slot.entity);
    while (slots_[at].entity != nullptr) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

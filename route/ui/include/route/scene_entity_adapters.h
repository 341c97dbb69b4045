// The adapters a route preview window made for its entities (route/route_scene_entity.h), found by entity.
//
// An open-addressed table probed linearly from a slot taken from the entity's address: entities made one after
// another lie near each other in memory, so their adapters land in neighbouring slots, and making the adapters of
// a route of thousands of sections touches few cache lines (a node-based map walked a cold bucket chain for each).
// The low bits of the address count, folded with higher ones, so that a stride of a power of two does not pile
// entities onto one slot.
//
// The adapters themselves lie in blocks of many, each made in a slot of a block (or one an erased adapter left), so
// that a route of thousands of sections makes and frees a few blocks rather than an allocation for each adapter.
//
// Ownership: the table owns the adapters (each made once, its address fixed until it is erased or cleared); an
// adapter owns its entity only while it keeps it out of a scene (RouteSceneEntity::OutOfScene).
#pragma once

#include <cstddef>
#include <new>
#include <cstdint>
#include <memory>
#include <vector>

#include "route/route_scene_entity.h"

class SceneEntityAdapters {
 public:
  SceneEntityAdapters() = default;
  // Clear.
  ~SceneEntityAdapters();
  SceneEntityAdapters(const SceneEntityAdapters&) = delete;
  SceneEntityAdapters& operator=(const SceneEntityAdapters&) = delete;

  // The entity's adapter, made for `window` when the entity has none. The entity must not be null.
  RouteSceneEntity& Get(GLEntity* entity, const void* window);
  // The entity's adapter, or null.
  RouteSceneEntity* Find(const GLEntity* entity) const;
  // Deletes the entity's adapter (and what it keeps); nothing without one.
  void Erase(const GLEntity* entity);
  // Deletes every adapter for which `drop(adapter)` holds.
  template <class Drop>
  void EraseIf(Drop drop) {
    for (Slot& slot : slots_) {
      if (slot.adapter != nullptr && drop(*slot.adapter)) Vacate(slot);
    }
  }
  // Deletes every adapter.
  void Clear();
  // Room for `more` adapters beyond those there, without growing the table.
  void Reserve(std::size_t more);
  std::size_t Size() const { return count_; }

 private:
  struct Slot {
    const GLEntity* entity = nullptr;  // null: never used (a probe ends here)
    RouteSceneEntity* adapter = nullptr;  // null in a used slot: erased (a probe goes on); made in a block
  };
  // Room for one adapter.
  struct alignas(RouteSceneEntity) Room {
    std::byte bytes[sizeof(RouteSceneEntity)];
  };
  static constexpr std::size_t kBlockRooms = 1024;
  std::size_t Home(const GLEntity* entity) const;
  // The index of the slot holding the entity's adapter, or the slot count.
  std::size_t Locate(const GLEntity* entity) const;
  // Destroys the slot's adapter and keeps its room for the next one.
  void Vacate(Slot& slot);
  // Room for a new adapter: one an erased adapter left, else the next of the last block (a new block when it is
  // full).
  void* TakeRoom();
  // Rebuilds the table with at least `slots` slots (a power of two), leaving out erased slots.
  void Rebuild(std::size_t slots);

  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<Room[]>> blocks_;
  std::size_t usedInLastBlock_ = kBlockRooms;  // rooms of the last block given out
  std::vector<void*> freeRooms_;               // rooms of erased adapters
  std::size_t count_ = 0;  // adapters held
  std::size_t used_ = 0;   // slots used, erased ones included
};

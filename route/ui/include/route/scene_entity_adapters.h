// The adapters a route preview window made for its entities (route/route_scene_entity.h), found by entity.
//
// An open-addressed table probed linearly from a slot taken from the entity's address: entities made one after
// another lie near each other in memory, so their adapters land in neighbouring slots, and making the adapters of
// a route of thousands of sections touches few cache lines (a node-based map walked a cold bucket chain for each).
// The low bits of the address count, folded with higher ones, so that a stride of a power of two does not pile
// entities onto one slot.
//
// Ownership: the table owns the adapters (each made once, its address fixed until it is erased or cleared); an
// adapter owns its entity only while it keeps it out of a scene (RouteSceneEntity::OutOfScene).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "route/route_scene_entity.h"

class SceneEntityAdapters {
 public:
  SceneEntityAdapters() = default;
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
    std::unique_ptr<RouteSceneEntity> adapter;  // null in a used slot: erased (a probe goes on)
  };
  std::size_t Home(const GLEntity* entity) const;
  // The index of the slot holding the entity's adapter, or the slot count.
  std::size_t Locate(const GLEntity* entity) const;
  void Vacate(Slot& slot);
  // Rebuilds the table with at least `slots` slots (a power of two), leaving out erased slots.
  void Rebuild(std::size_t slots);

  std::vector<Slot> slots_;
  std::size_t count_ = 0;  // adapters held
  std::size_t used_ = 0;   // slots used, erased ones included
};

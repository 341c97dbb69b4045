// The adapters a route preview window made for its entities (route/route_scene_entity.h), found by entity.
//
// Each adapter has an index, and the entity keeps its adapter's index (GLEntity::GetTag; an entity made from a sketch
// takes it as it is made): finding the adapter of an entity reads the entity it is asked about and one entry of the
// index, with no search. A table of thousands of entities hashed by address was probed at a cache miss a look-up. An
// entity is seen by one table at a time (its window's); a tag that names no adapter of this entity here (another
// table's, or one erased since) answers none.
//
// The adapters themselves lie in blocks of many, each made in a room of a block (or one an erased adapter left), so
// that a route of thousands of sections makes and frees a few blocks rather than an allocation for each adapter.
//
// Ownership: the table owns the adapters (each made once, its address fixed until it is erased or cleared); an
// adapter owns its entity only while it keeps it out of a scene (RouteSceneEntity::OutOfScene), and its sketch.
#pragma once

#include <cstddef>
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

  // The entity's adapter, made for `window` when the entity has none (the entity then takes its index as its
  // tag). The entity must not be null.
  RouteSceneEntity& Get(GLEntity* entity, const void* window);
  // A new adapter holding the sketch of an entity of the colour (RouteSceneEntity): the entity made from it takes
  // the adapter's index as its tag.
  RouteSceneEntity& Sketch(RouteSceneEntity::Sketch sketch, std::int32_t colour, const void* window);
  // The entity's adapter, or null.
  RouteSceneEntity* Find(const GLEntity* entity) const;
  // Deletes the entity's adapter (and what it keeps); nothing without one.
  void Erase(const GLEntity* entity);
  // Deletes every adapter for which `drop(adapter)` holds, in the order they were made.
  template <class Drop>
  void EraseIf(Drop drop) {
    for (std::size_t index = 0; index < adapters_.size(); ++index) {
      if (adapters_[index] != nullptr && drop(*adapters_[index])) Vacate(index);
    }
  }
  // Deletes every adapter.
  void Clear();
  // Room for `more` adapters beyond those there, without growing the index.
  void Reserve(std::size_t more);
  std::size_t Size() const { return count_; }

 private:
  // Room for one adapter.
  struct alignas(RouteSceneEntity) Room {
    std::byte bytes[sizeof(RouteSceneEntity)];
  };
  static constexpr std::size_t kBlockRooms = 1024;
  // The index of the entity's adapter, or the index's size.
  std::size_t Locate(const GLEntity* entity) const;
  // Destroys the adapter at the index and keeps its room for the next one.
  void Vacate(std::size_t index);
  // The index of a room for a new adapter: one an erased adapter left, else the next (in a new block when the last
  // is full). The room is taken from the free list only once the adapter is built in it.
  std::size_t FreeIndex();
  void* RoomAt(std::size_t index) { return &blocks_[index / kBlockRooms][index % kBlockRooms]; }

  std::vector<std::unique_ptr<Room[]>> blocks_;
  std::vector<RouteSceneEntity*> adapters_;  // by index: the adapter in that room, null for a vacant room
  std::vector<std::size_t> freeIndices_;     // vacant rooms below the index's size
  std::size_t count_ = 0;                    // adapters held
};

// The copied result-buffer chains of one drawing entity, and the array in which the route dialog keeps the entities
// it read or picked.
//
// Ownership: an EntityData made with a copy owns its chain and every chain added to it afterwards (AddChain takes
// them over); one made without a copy owns no chain, and the chains added to it stay their caller's. A packed copy
// (Packed) owns its chain as one block, read-only: its nodes and values are neither changed nor freed one by one.
// The array owns its entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host_api/resbuf.h"

class EntityData {
 public:
  // With copy set and a chain given: a deep copy of the chain, owned (Owns true). Otherwise no chain and Owns false.
  EntityData(const resbuf_16* chain, bool copy);
  EntityData(const EntityData&) = delete;
  EntityData& operator=(const EntityData&) = delete;
  // Frees Chain and every chain of MoreChains when Owns is set.
  ~EntityData();

  // A copy of the chain in one block, owned like a copy: the nodes up to the first of an unknown group code, with
  // their texts and bytes, as a copy gives them (the 16-bit values sign-extended). For an entity kept as it was read
  // and only looked at or handed back, such as the axes a route is read from: one allocation, not one per node and
  // text. A null chain gives an entry without a chain.
  static std::unique_ptr<EntityData> Packed(const resbuf_16* chain);

  // Appends the chain as it is (no copy); see the ownership rule above.
  void AddChain(resbuf_16* chain);

  const resbuf_16* GetChain() const { return chain_; }
  const std::vector<resbuf_16*>& MoreChains() const { return moreChains_; }
  bool Owns() const { return owns_; }

 private:
  resbuf_16* chain_ = nullptr;
  std::vector<resbuf_16*> moreChains_;
  bool owns_ = false;
  std::unique_ptr<std::byte[]> block_;  // a packed copy's nodes and values; chain_ points into it
};

class EntityDataArray {
 public:
  // Takes the entry and returns its index.
  std::int32_t Add(std::unique_ptr<EntityData> entry);
  // The entry at the index; null for -1 and for any index outside 0 .. count - 1.
  EntityData* GetAt(std::int32_t index) const;
  std::int32_t GetSize() const { return static_cast<std::int32_t>(entries_.size()); }
  void RemoveAll() { entries_.clear(); }

 private:
  std::vector<std::unique_ptr<EntityData>> entries_;
};

// The copied result-buffer chains of one drawing entity, and the array in which the route dialog keeps the entities
// it read or picked.
//
// Ownership: an EntityData made with a copy owns its chain and every chain added to it afterwards (AddChain takes
// them over); one made without a copy owns no chain, and the chains added to it stay their caller's. The array owns
// its entries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/resbuf.h"

class EntityData {
 public:
  // With copy set and a chain given: a deep copy of the chain, owned (Owns true). Otherwise no chain and Owns false.
  EntityData(const resbuf_16* chain, bool copy);
  EntityData(const EntityData&) = delete;
  EntityData& operator=(const EntityData&) = delete;
  // Frees Chain and every chain of MoreChains when Owns is set.
  ~EntityData();

  // Appends the chain as it is (no copy); see the ownership rule above.
  void AddChain(resbuf_16* chain);

  const resbuf_16* GetChain() const { return chain_; }
  const std::vector<resbuf_16*>& MoreChains() const { return moreChains_; }
  bool Owns() const { return owns_; }

 private:
  resbuf_16* chain_ = nullptr;
  std::vector<resbuf_16*> moreChains_;
  bool owns_ = false;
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

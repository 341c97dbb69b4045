#include "route/entity_data.h"

EntityData::EntityData(const resbuf_16* chain, bool copy) {
  if (copy && chain != nullptr) {
    chain_ = CopyResbufs(chain);
    owns_ = true;
  }
}

EntityData::~EntityData() {
  if (!owns_) return;
  ReleaseResbufs(chain_);
  for (resbuf_16* chain : moreChains_) ReleaseResbufs(chain);
}

void EntityData::AddChain(resbuf_16* chain) { moreChains_.push_back(chain); }

std::int32_t EntityDataArray::Add(std::unique_ptr<EntityData> entry) {
  entries_.push_back(std::move(entry));
  return GetSize() - 1;
}

EntityData* EntityDataArray::GetAt(std::int32_t index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return entries_[static_cast<std::size_t>(index)].get();
}

/*
 * Keeps resbuf chains as entries of an indexed array. An entry holds its main chain either as
 * separately allocated nodes or packed into one block, and may take further chains through
 * AddChain. How the main chain was made decides how the destructor frees it.
 */
#include "route/entity_data.h"

#include <cstring>
#include <new>

// Without `copy` the given chain is neither kept nor owned, so the entry does not depend on its
// lifetime.
EntityData::EntityData(const resbuf_16* chain, bool copy) {
  if (copy && chain != nullptr) {
    chain_ = CopyResbufs(chain);
    owns_ = true;
  }
}

// Copies a chain with a single allocation in two passes: the first counts the nodes and the bytes
// of their texts and binary values, the second fills the block. Both passes must measure a value
// alike, or the second would write past the end.
std::unique_ptr<EntityData> EntityData::Packed(const resbuf_16* chain) {
  auto entry = std::make_unique<EntityData>(nullptr, false);
  entry->owns_ = true;
  const auto kindOf = [](const resbuf_16& node) { return ResbufKindOf(DxfValueType(node.code)); };
  const auto hasBytes = [](const resbuf_16& node) {
    return node.value.binary.bytes != nullptr && node.value.binary.length > 0;
  };
  std::size_t nodes = 0;
  std::size_t bytes = 0;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    // Each node's kind is looked up once.
    const unsigned kind = kindOf(*node);
    // The copy ends before the first node of unknown kind; the second pass stops there too, as it
    // goes by the count.
    if (kind == kResbufUnknown) break;
    ++nodes;
    if (kind == kResbufText) {
      // A null text is packed as an empty one and takes one byte for its terminator.
      bytes += std::strlen(node->value.text != nullptr ? node->value.text : "") + 1;
    } else if (kind == kResbufBinary && hasBytes(*node)) {
      bytes += static_cast<std::size_t>(node->value.binary.length);
    }
  }
  if (nodes == 0) return entry;
  // The nodes come first, where the block's start aligns them; the texts and bytes behind them
  // need no alignment.
  entry->block_ = std::make_unique<std::byte[]>(nodes * sizeof(resbuf_16) + bytes);
  std::byte* values = entry->block_.get() + nodes * sizeof(resbuf_16);
  // Points at the pointer the next node goes into, first chain_ and then each copy's `next`, so
  // the first node needs no case of its own.
  resbuf_16** link = &entry->chain_;
  const resbuf_16* node = chain;
  for (std::size_t i = 0; i < nodes; ++i, node = node->next) {
    auto* copy = new (entry->block_.get() + i * sizeof(resbuf_16)) resbuf_16{};
    copy->code = node->code;
    *link = copy;
    link = &copy->next;
    const std::uint32_t type = DxfValueType(node->code);
    const unsigned kind = ResbufKindOf(type);
    if (kind == kResbufText) {
      const char* text = node->value.text != nullptr ? node->value.text : "";
      const std::size_t size = std::strlen(text) + 1;
      copy->value.text = reinterpret_cast<char*>(values);
      std::memcpy(values, text, size);
      values += size;
    } else if (kind == kResbufBinary) {
      copy->value.binary.length = node->value.binary.length;
      if (hasBytes(*node)) {
        copy->value.binary.bytes = reinterpret_cast<unsigned char*>(values);
        std::memcpy(values, node->value.binary.bytes, static_cast<std::size_t>(node->value.binary.length));
        values += node->value.binary.length;
      }
    } else if (kind == kResbufInt16 || kind == kResbufSmallInt || kind == kResbufFlag16) {
      copy->value.int32 = node->value.int16;  // sign-extended, as a copy keeps it
    } else {
      // A point is three values of its type's size, other kinds are one.
      std::memcpy(&copy->value, &node->value, ResbufSizeOf(type) * (kind == kResbufPoint ? 3u : 1u));
    }
  }
  return entry;
}

EntityData::~EntityData() {
  if (!owns_) return;
  // Packed nodes lie inside block_, which frees itself; releasing them one by one would free
  // memory that was never allocated separately.
  if (block_ == nullptr) ReleaseResbufs(chain_);
  for (resbuf_16* chain : moreChains_) ReleaseResbufs(chain);
}

// The entry takes the chain over: the destructor releases it if the entry owns its data, so the
// caller must not release it as well.
void EntityData::AddChain(resbuf_16* chain) { moreChains_.push_back(chain); }

std::int32_t EntityDataArray::Add(std::unique_ptr<EntityData> entry) {
  entries_.push_back(std::move(entry));
  return GetSize() - 1;
}

// The array keeps ownership of the entry returned; an index out of range gives null.
EntityData* EntityDataArray::GetAt(std::int32_t index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return entries_[static_cast<std::size_t>(index)].get();
}

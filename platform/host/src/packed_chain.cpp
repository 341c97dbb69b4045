/*
 * Gathers result-buffer nodes one by one and packs them into a single malloc block, the nodes
 * first and their text and binary bytes behind them. While building, a node's bytes are known by
 * their offset in bytes_, because that buffer may move as it grows; Take turns the offsets into
 * pointers. nodes_, bytesAt_ and kinds_ run in parallel, one entry per node.
 */
#include "host/packed_chain.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "value_types.h"

namespace qor::host {

PackedChain::PackedChain(const resbuf_16* chain) {
  if (chain == nullptr) return;
  PackedChainBuilder builder;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) builder.AppendCopy(*node);
  *this = builder.Take();
}

resbuf_16& PackedChainBuilder::Append(int code) { return Append(code, ValueKindOf(code)); }

void PackedChainBuilder::AppendCopy(const resbuf_16& source) {
  const unsigned kind = ValueKindOf(source.code);
  // Without a known kind there is no telling whether the value holds a pointer whose bytes must be
  // copied too.
  if (kind == kResbufUnknown) throw std::runtime_error("a chain with a node of unknown group code cannot be copied");
  AppendCopy(source, kind);
}

// Acts on the node appended last, so an Append must come first. A length of zero or less copies
// nothing but still records an offset.
void PackedChainBuilder::SetBytes(const unsigned char* bytes, std::int16_t length) {
  nodes_.back().value.binary.length = length;
  bytesAt_.back() = bytes_.size();
  if (length > 0) bytes_.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

void PackedChainBuilder::Reserve(std::size_t nodes) {
  nodes_.reserve(nodes_.size() + nodes);
  bytesAt_.reserve(bytesAt_.size() + nodes);
  kinds_.reserve(kinds_.size() + nodes);
  bytes_.reserve(bytes_.size() + nodes * kTextBytesPerNode);
}

const resbuf_16* PackedChainBuilder::Find(int code) const {
  for (const resbuf_16& node : nodes_) {
    if (node.code == code) return &node;
  }
  return nullptr;
}

PackedChain PackedChainBuilder::Take() {
  PackedChain packed;
  if (nodes_.empty()) return packed;
  const std::size_t count = nodes_.size();
  void* memory = std::malloc(count * sizeof(resbuf_16) + bytes_.size());
  if (memory == nullptr) throw std::bad_alloc();
  auto* block = static_cast<resbuf_16*>(memory);
  packed.block_.reset(block);
  char* bytes = reinterpret_cast<char*>(block + count);
  if (!bytes_.empty()) std::memcpy(bytes, bytes_.data(), bytes_.size());
  // With 2 nodes, bytes at offset 4 end up 4 bytes past the second node. Nodes marked kNoBytes
  // keep their value as copied.
  for (std::size_t i = 0; i < count; ++i) {
    resbuf_16* node = new (block + i) resbuf_16(nodes_[i]);
    node->next = i + 1 < count ? block + i + 1 : nullptr;
    if (bytesAt_[i] == kNoBytes) continue;
    if (kinds_[i] == kResbufText)
      node->value.text = bytes + bytesAt_[i];
    else
      node->value.binary.bytes = reinterpret_cast<unsigned char*>(bytes + bytesAt_[i]);
  }
  // Reached only once the block is filled: a failed allocation throws earlier and leaves the
  // builder's nodes in place.
  Clear();
  return packed;
}

void PackedChainBuilder::Clear() {
  nodes_.clear();
  bytesAt_.clear();
  bytes_.clear();
  kinds_.clear();
}

}  // namespace qor::host

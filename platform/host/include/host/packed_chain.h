// Chains held in one block of memory each: the nodes side by side, their texts and byte chunks after them, linked
// as any chain is, so that whoever reads one walks it as usual. An entity's chain is built this way from its compact
// records when first asked for: one allocation per entity instead of one per node and per text. A packed chain is
// read only; whoever needs to change a chain, or to hand it to a module, takes a copy (CopyChain).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/chain.h"

namespace qor::host {

class CompactChain;
class CompactChainArena;

class PackedChain {
 public:
  // No chain.
  PackedChain() = default;
  // A packed copy of `chain` (null for null). Throws std::bad_alloc when memory runs out and std::runtime_error
  // for a node whose group code is unknown (its value's form is unknown, so it cannot be copied).
  explicit PackedChain(const resbuf_16* chain);

  const resbuf_16* get() const { return block_.get(); }
  explicit operator bool() const { return block_ != nullptr; }
  // Gives the block up: the caller frees it with std::free.
  resbuf_16* release() { return block_.release(); }

 private:
  friend class PackedChainBuilder;
  friend class CompactChain;
class CompactChainArena;
  struct FreeBlock {
    void operator()(resbuf_16* block) const { std::free(block); }
  };
  std::unique_ptr<resbuf_16, FreeBlock> block_;
};

// Collects the nodes of a chain, then packs them. The builder keeps its memory from chain to chain, so that a
// reader building many chains allocates only their blocks.
class PackedChainBuilder {
 public:
  // A new zeroed node at the end with the group code. The node is valid until the next Append or Take; a text or
  // byte chunk is given to it through SetText or SetBytes, never through its value.
  resbuf_16& Append(int code);
  // The same for a caller that knows the kind of the code's value (ResbufKindOf(DxfValueType(code))).
  resbuf_16& Append(int code, unsigned kind);
  // Appends a node with the code and value of `node`, its text or bytes copied; throws std::runtime_error for an
  // unknown group code.
  void AppendCopy(const resbuf_16& node);
  // The same for a caller that knows the kind of the node's code, a known one.
  void AppendCopy(const resbuf_16& node, unsigned kind);
  // The text of the last node appended (a zero byte is added after it).
  void SetText(std::string_view text);
  // The bytes of the last node appended, a binary chunk of `length` bytes.
  void SetBytes(const unsigned char* bytes, std::int16_t length);

  // Room for `nodes` more nodes and their texts, so that a chain of a known length is collected without growing.
  void Reserve(std::size_t nodes);
  // The first node appended since the last Take with the code, null when none; its text or bytes are not in it.
  const resbuf_16* Find(int code) const;
  bool empty() const { return nodes_.empty(); }
  // The nodes appended since the last Take, as one chain; the builder is empty again.
  PackedChain Take();
  // The same, stored compactly.
  CompactChain TakeCompact();
  // The same, its block cut from the arena.
  CompactChain TakeCompact(CompactChainArena& arena);

 private:
  static constexpr std::size_t kNoBytes = static_cast<std::size_t>(-1);
  // What Reserve sets aside for the texts, per node: about what an entity's texts take.
  static constexpr std::size_t kTextBytesPerNode = 12;
  void Clear();
  // The bytes of the compact block of the nodes appended (they are not empty).
  std::size_t CompactBytes();
  // Writes the compact block of `bytes` bytes at `block`, then clears.
  void WriteCompact(unsigned char* block, std::size_t bytes);

  std::vector<resbuf_16> nodes_;
  std::vector<std::size_t> bytesAt_;  // per node: where its text or chunk starts in bytes_, kNoBytes for none
  std::string bytes_;
  std::vector<unsigned char> kinds_;  // per node: its value's kind
};

// The two calls made for every node a reader or the host's entity maker collects, where their callers can have
// them in place.
inline resbuf_16& PackedChainBuilder::Append(int code, unsigned kind) {
  resbuf_16& node = nodes_.emplace_back();
  node.code = static_cast<std::int16_t>(code);
  bytesAt_.push_back(kNoBytes);
  kinds_.push_back(static_cast<unsigned char>(kind));
  return node;
}

inline void PackedChainBuilder::AppendCopy(const resbuf_16& source, unsigned kind) {
  resbuf_16& node = Append(source.code, kind);
  if (kind == kResbufText) {
    if (source.value.text != nullptr) {
      // The text with its zero byte, in one append.
      bytesAt_.back() = bytes_.size();
      bytes_.append(source.value.text, std::strlen(source.value.text) + 1);
    }
  } else if (kind == kResbufBinary) {
    node.value.binary.length = source.value.binary.length;
    if (source.value.binary.bytes != nullptr) SetBytes(source.value.binary.bytes, source.value.binary.length);
  } else {
    node.value = source.value;
  }
}

inline void PackedChainBuilder::SetText(std::string_view text) {
  bytesAt_.back() = bytes_.size();
  bytes_.append(text);
  bytes_.push_back('\0');
}

}  // namespace qor::host

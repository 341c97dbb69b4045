// A chain kept in the least memory: per node its group code and where its value lies, all in one block with the
// values side by side (texts with their zero byte, binary chunks, a point's three coordinates, any other value's
// eight bytes). It is read in place by node number and turned into an ordinary chain (a PackedChain) only when one
// is asked for. The drawing holds its entities' records this way: reading a large drawing builds no nodes, and the
// records take half the memory of packed ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "host/chain.h"
#include "host/packed_chain.h"

namespace qor::host {

// Memory for many compact chains at once: their blocks cut from large chunks, each chunk shared by the chains in
// it and freed with the last of them. A reader that builds a chain per entity makes an allocation per chunk
// instead of one per entity. Chains taken into an arena live on without it.
class CompactChainArena {
 public:
  explicit CompactChainArena(std::size_t chunkBytes = std::size_t{64} << 10) : chunkBytes_(chunkBytes) {}

 private:
  friend class PackedChainBuilder;
  // `bytes` (a multiple of eight) of the current chunk, or of a new one; `owner` shares the chunk. Throws
  // std::bad_alloc.
  unsigned char* Allocate(std::size_t bytes, std::shared_ptr<unsigned char[]>& owner);

  std::size_t chunkBytes_;
  std::shared_ptr<unsigned char[]> chunk_;
  std::size_t used_ = 0;
};

class CompactChain {
 public:
  // No chain.
  CompactChain() = default;
  // A compact copy of `chain` (empty for null). Throws std::bad_alloc when memory runs out and std::runtime_error
  // for a node whose group code is unknown.
  explicit CompactChain(const resbuf_16* chain);
  CompactChain(const CompactChain& other);
  CompactChain& operator=(const CompactChain& other);
  CompactChain(CompactChain&& other) noexcept;
  CompactChain& operator=(CompactChain&& other) noexcept;
  ~CompactChain();

  bool empty() const { return block_ == nullptr; }
  // The number of nodes.
  std::size_t size() const { return empty() ? 0 : Head().count; }
  int code(std::size_t node) const { return Entries()[node].code; }
  // The text of a text-kind node; "" for another kind, a node without text or one past the end (as TextOf).
  std::string_view text(std::size_t node) const;
  // The node with its value (a text or chunk read in place, valid as long as the chain), not linked to any other.
  resbuf_16 node(std::size_t node) const;
  // The first node with `code` in the record that starts at node `record`, before the next group-0 node; size()
  // when there is none (as FindInRecord).
  std::size_t FindInRecord(std::size_t record, int code) const;
  // The nodes as a chain (null for an empty one).
  PackedChain Unpack() const;
  // The same laid out in `nodes` (emptied first; the chain starts at its first node), texts and chunks read in place:
  // valid as long as this chain and `nodes` do not change. For one reading of many chains, one after the other.
  void UnpackInto(std::vector<resbuf_16>& nodes) const;
  // The nodes as a chain of their own, node by node from the C heap as CopyResbufs copies a chain (texts and chunks
  // duplicated, 16-bit values sign-extended): what a module is handed. Throws std::bad_alloc.
  Chain Copy() const;
  // Whether node `node` and node `otherNode` of `other` have the same code and value, as ChainsEqual compares
  // nodes (texts by content, a missing text as an empty one; points and reals bit for bit).
  bool NodesEqual(std::size_t node, const CompactChain& other, std::size_t otherNode) const;
  // The same bytes: chains stored alike are equal chains (ChainsEqual); chains stored apart may still be.
  bool SameBytes(const CompactChain& other) const;

 private:
  friend class PackedChainBuilder;
  static constexpr std::uint32_t kNoValue = 0xFFFFFFFFu;  // a text or chunk pointer that was null
  struct Header {
    std::uint32_t count;  // nodes
    std::uint32_t bytes;  // the whole block
  };
  struct Entry {
    std::int16_t code;
    std::uint16_t length;  // of a binary chunk
    std::uint32_t at;      // where the value lies in the block, kNoValue for none
  };
  const Header& Head() const { return *reinterpret_cast<const Header*>(block_); }
  const Entry* Entries() const { return reinterpret_cast<const Entry*>(block_ + sizeof(Header)); }

  unsigned char* block_ = nullptr;           // the chain's own (freed with it) unless it lies in a shared chunk
  std::shared_ptr<unsigned char[]> chunk_;  // the arena's chunk that holds the block; null for a block of its own
};

}  // namespace qor::host

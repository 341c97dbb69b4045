// A chain kept in the least memory: per node its group code and where its value lies, all in one block with the
// values side by side (texts with their zero byte, binary chunks, a point's three coordinates, any other value's
// eight bytes). It is read in place by node number and turned into an ordinary chain (a PackedChain) only when one
// is asked for. The drawing holds its entities' records this way: reading a large drawing builds no nodes, and the
// records take half the memory of packed ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "host/chain.h"
#include "host/packed_chain.h"

namespace qor::host {

// Memory for many compact chains at once: their blocks cut from large chunks, each chunk shared by the chains in
// it and freed with the last of them. A reader that builds a chain per entity makes an allocation per chunk
// instead of one per entity. Chains taken into an arena live on without it.
//
// Ownership: a chain's block never changes once written. A chain cut from an arena holds its chunk (a shared
// reference); a copy of it shares the block and the chunk, so copying a drawing's entities copies no records, and
// the chunk is freed when the last chain in it, original or copy, is destroyed, whichever goes first. A chain not
// cut from an arena owns its block alone, and a copy of it copies the block.
class CompactChainArena {
 public:
  explicit CompactChainArena(std::size_t chunkBytes = std::size_t{64} << 10) : chunkBytes_(chunkBytes) {}

 private:
  friend class PackedChainBuilder;
  friend class CompactChainWriter;
  // `bytes` (a multiple of eight) of the current chunk, or of a new one; `owner` shares the chunk. Throws
  // std::bad_alloc.
  unsigned char* Allocate(std::size_t bytes, std::shared_ptr<unsigned char[]>& owner);

  // A chunk of `bytes`, its pages mapped at once where it is kMappedChunk or more.
  static std::shared_ptr<unsigned char[]> NewChunk(std::size_t bytes);
  static constexpr std::size_t kMappedChunk = std::size_t{2} << 20;

  std::size_t chunkBytes_;  // the first chunks' size; a block of more than a quarter of it takes a chunk of its own
  std::shared_ptr<unsigned char[]> chunk_;
  std::size_t chunkSize_ = 0;  // the current chunk's
  std::size_t used_ = 0;
  std::size_t held_ = 0;  // the bytes of all chunks made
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
  friend class CompactChainWriter;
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
  std::shared_ptr<unsigned char[]> chunk_;  // the arena's chunk that holds the block (shared by the chains in it and
                                            // their copies); null for a block of its own
};

// Writes a compact chain whose nodes are known before it is written (a record the host makes from a module's nodes)
// straight into its block: each value copied once, with no list of nodes on the way. The block is laid out as
// PackedChainBuilder lays it out, so that a chain written either way is stored alike (CompactChain::SameBytes).
class CompactChainWriter {
 public:
  // What the chain holds, told node by node before it is written: the writer is made for exactly these nodes.
  class Size {
   public:
    void Text(std::size_t length) { Node(0, length + 1); }  // with its zero byte
    void Chunk(std::size_t length) { Node(0, length); }
    // A number or point of the kind (ResbufKindOf): a point's three coordinates, eight bytes of anything else.
    void Scalar(unsigned kind) { Node(kind == kResbufPoint ? sizeof(double[3]) : 8, 0); }

   private:
    friend class CompactChainWriter;
    void Node(std::size_t scalarBytes, std::size_t textBytes) {
      ++nodes_;
      scalarBytes_ += scalarBytes;
      textBytes_ += textBytes;
    }
    std::size_t nodes_ = 0;
    std::size_t scalarBytes_ = 0;
    std::size_t textBytes_ = 0;
  };

  // A block for a chain of `size` (at least one node) cut from the arena. Throws std::bad_alloc.
  CompactChainWriter(const Size& size, CompactChainArena& arena);
  CompactChainWriter(const CompactChainWriter&) = delete;
  CompactChainWriter& operator=(const CompactChainWriter&) = delete;

  // The nodes in order, as many and of the sizes told (every node is written in place: the calls are inline).
  void Text(int code, std::string_view text) {
    CompactChain::Entry& entry = NextEntry(code);
    entry.at = Offset(text_);
    if (!text.empty()) std::memcpy(text_, text.data(), text.size());
    text_[text.size()] = '\0';
    text_ += text.size() + 1;
  }
  // A binary chunk of `length` bytes; without bytes (null, or a length that is not positive) the node keeps its
  // length and no value.
  void Chunk(int code, const unsigned char* bytes, std::int16_t length) {
    CompactChain::Entry& entry = NextEntry(code);
    entry.length = static_cast<std::uint16_t>(length);
    if (bytes == nullptr || length <= 0) return;
    entry.at = Offset(text_);
    std::memcpy(text_, bytes, static_cast<std::size_t>(length));
    text_ += length;
  }
  // The value's first eight bytes, or a point's three coordinates (kind kResbufPoint).
  void Scalar(int code, const resval_16& value, unsigned kind) {
    CompactChain::Entry& entry = NextEntry(code);
    entry.at = Offset(scalar_);
    if (kind == kResbufPoint) {
      std::memcpy(scalar_, value.point, sizeof value.point);
      scalar_ += sizeof value.point;
    } else {
      std::memcpy(scalar_, &value, 8);
      scalar_ += 8;
    }
  }
  // The chain, once every node told is written.
  CompactChain Take();

 private:
  CompactChain::Entry& NextEntry(int code) {
    return *new (entry_++) CompactChain::Entry{static_cast<std::int16_t>(code), 0, CompactChain::kNoValue};
  }
  std::uint32_t Offset(const unsigned char* at) const { return static_cast<std::uint32_t>(at - chain_.block_); }

  CompactChain chain_;
  CompactChain::Entry* entry_;  // the next node's
  unsigned char* scalar_;       // where the next number or point goes
  unsigned char* text_;         // where the next text or chunk goes
};

}  // namespace qor::host

/*
 * Stores a chain as one relocatable block: a header, one entry per node, the numbers and points,
 * then the texts and chunks. Entries refer to their values by offset from the block's start, so a
 * block can be copied with memcpy and compared as bytes. PackedChainBuilder or CompactChainWriter
 * fills a block once; after that it is only read, node by node or turned back into linked nodes. A
 * block belongs either to its chain, from malloc, or to an arena chunk that its chains share by
 * reference count; a null chunk_ marks the first case, and every release depends on it.
 */
#include "host/compact_chain.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "value_types.h"

namespace qor::host {
namespace {

unsigned KindOf(int code) { return ValueKindOf(code); }

// The bytes a value of the kind keeps apart from texts and chunks: a point's three coordinates, eight of anything
// else (every number and entity name fits in them).
std::size_t ScalarSize(unsigned kind) {
  // Texts and chunks take no room among the numbers: they lie at the end of the block, where their
  // entries point.
  if (kind == kResbufText || kind == kResbufBinary) return 0;
  return kind == kResbufPoint ? sizeof(double[3]) : 8;
}

unsigned char* Allocate(std::size_t bytes) {
  void* memory = std::malloc(bytes);
  if (memory == nullptr) throw std::bad_alloc();
  return static_cast<unsigned char*>(memory);
}

}  // namespace

// Walks the chain twice, first to count the nodes so that the builder reserves once. AppendCopy
// throws for an unknown group code, and this chain then stays empty.
CompactChain::CompactChain(const resbuf_16* chain) {
  if (chain == nullptr) return;
  PackedChainBuilder builder;
  std::size_t count = 0;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) ++count;
  builder.Reserve(count);
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) builder.AppendCopy(*node);
  *this = builder.TakeCompact();
}

CompactChain::CompactChain(const CompactChain& other) {
  if (other.empty()) return;
  if (other.chunk_ != nullptr) {
    // The block never changes: a copy shares it, and the chunk lives as long as a chain in it.
    block_ = other.block_;
    chunk_ = other.chunk_;
    return;
  }
  // A block of its own is copied whole; its offsets count from the block's start, so they hold at
  // the new address unchanged.
  const std::size_t bytes = other.Head().bytes;
  block_ = Allocate(bytes);
  std::memcpy(block_, other.block_, bytes);
}

CompactChain& CompactChain::operator=(const CompactChain& other) {
  // The copy is made in full before this chain lets go of its block, so a failed allocation leaves
  // it as it was.
  if (this != &other) *this = CompactChain(other);
  return *this;
}

// Both members leave `other` empty, so its destructor frees a null pointer, which does nothing.
CompactChain::CompactChain(CompactChain&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)), chunk_(std::move(other.chunk_)) {}

CompactChain& CompactChain::operator=(CompactChain&& other) noexcept {
  if (this != &other) {
    // chunk_ has to be tested before it is overwritten below: a block inside a chunk was never
    // returned by malloc and must not reach free. Its share of the chunk is given up by the
    // assignment to chunk_.
    if (chunk_ == nullptr) std::free(block_);
    block_ = std::exchange(other.block_, nullptr);
    chunk_ = std::move(other.chunk_);
  }
  return *this;
}

CompactChain::~CompactChain() {
  if (chunk_ == nullptr) std::free(block_);
}

// Returns uninitialised memory in the new[] case; whoever cuts a block from it writes every byte
// that the block's header counts. When mapping fails, the chunk comes from new[] instead.
std::shared_ptr<unsigned char[]> CompactChainArena::NewChunk(std::size_t bytes) {
  if (bytes >= kMappedChunk) {
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pages != MAP_FAILED) {
      // The deleter keeps the length because munmap needs it, and a chunk may be released long
      // after the arena has moved on to chunks of other sizes.
      return std::shared_ptr<unsigned char[]>(static_cast<unsigned char*>(pages),
                                              [bytes](unsigned char* chunk) { ::munmap(chunk, bytes); });
    }
  }
  return std::shared_ptr<unsigned char[]>(new unsigned char[bytes]);
}

// Cuts `bytes` from the current chunk and makes `owner` share that chunk, so the block stays valid
// even when the arena is gone. Callers round `bytes` up to a multiple of eight; used_ then stays a
// multiple of eight too.
unsigned char* CompactChainArena::Allocate(std::size_t bytes, std::shared_ptr<unsigned char[]>& owner) {
  // A chain of a good part of a chunk takes a chunk of its own; the current one stays for the chains after it.
  if (bytes > chunkBytes_ / 4) {
    owner.reset(new unsigned char[bytes]);
    return owner.get();
  }
  // The rest of a chunk too full for this block is given up. Replacing chunk_ drops only the
  // arena's share; chains in the old chunk keep it alive. A new chunk has room for certain, since
  // a block reaching this point is at most a quarter of chunkBytes_.
  if (chunk_ == nullptr || chunkSize_ - used_ < bytes) {
    // Past a few chunks the arena holds a large drawing: its chunks grow, up to kMappedChunk, and one that large is
    // mapped with all its pages at once, which costs a fraction of taking them one page fault at a time.
    chunkSize_ = std::clamp(held_ / 4, chunkBytes_, std::max(chunkBytes_, kMappedChunk));
    chunk_ = NewChunk(chunkSize_);
    // held_ sums the shared chunks only, not those a large chain took for itself. Chunks keep the
    // size chunkBytes_ until held_ passes four times that; at eight times, the next one is twice
    // as large.
    held_ += chunkSize_;
    used_ = 0;
  }
  unsigned char* block = chunk_.get() + used_;
  used_ += bytes;
  owner = chunk_;
  return block;
}

// The view points into the block and lasts as long as the block does. A node past the end, a node
// that is not a text and a missing text all give an empty view.
std::string_view CompactChain::text(std::size_t node) const {
  if (node >= size()) return {};
  const Entry& entry = Entries()[node];
  // Group codes 0 to 9 (type, handle, layer, ...) are all texts: the ones read most are told without the table.
  const bool text = (entry.code >= 0 && entry.code <= 9) || KindOf(entry.code) == kResbufText;
  if (entry.at == kNoValue || !text) return {};
  return reinterpret_cast<const char*>(block_ + entry.at);
}

// The node borrows its text or bytes from the block, which copies of this chain may share: nobody
// may free or change them through it. Its next pointer is null. `node` must be less than size().
resbuf_16 CompactChain::node(std::size_t node) const {
  resbuf_16 out{};
  const Entry& entry = Entries()[node];
  out.code = entry.code;
  const unsigned char* value = entry.at == kNoValue ? nullptr : block_ + entry.at;
  const unsigned kind = KindOf(entry.code);
  if (kind == kResbufText) {
    out.value.text = const_cast<char*>(reinterpret_cast<const char*>(value));
  } else if (kind == kResbufBinary) {
    out.value.binary.length = static_cast<std::int16_t>(entry.length);
    out.value.binary.bytes = const_cast<unsigned char*>(value);
  } else if (value != nullptr) {
    std::memcpy(&out.value, value, ScalarSize(kind));
  }
  return out;
}

// Returns size() when the record has no such code; text() takes that index and answers with an
// empty view, so the two can be combined without a check between them.
std::size_t CompactChain::FindInRecord(std::size_t record, int code) const {
  const std::size_t count = size();
  const Entry* entries = Entries();
  for (std::size_t node = record; node < count; ++node) {
    if (node != record && entries[node].code == 0) break;
    if (entries[node].code == code) return node;
  }
  return count;
}

// Lays the nodes side by side with a copy of all value bytes behind them in a single allocation,
// so one std::free releases the whole chain and the result does not depend on this block.
PackedChain CompactChain::Unpack() const {
  PackedChain packed;
  if (empty()) return packed;
  const std::size_t count = Head().count;
  const std::size_t valuesAt = sizeof(Header) + count * sizeof(Entry);
  const std::size_t valueBytes = Head().bytes - valuesAt;
  auto* nodes = reinterpret_cast<resbuf_16*>(Allocate(count * sizeof(resbuf_16) + valueBytes));
  packed.block_.reset(nodes);
  unsigned char* values = reinterpret_cast<unsigned char*>(nodes + count);
  if (valueBytes > 0) std::memcpy(values, block_ + valuesAt, valueBytes);
  const Entry* entries = Entries();
  for (std::size_t i = 0; i < count; ++i) {
    resbuf_16* node = new (nodes + i) resbuf_16{};
    node->next = i + 1 < count ? nodes + i + 1 : nullptr;
    node->code = entries[i].code;
    // Offsets count from the compact block's start, while the copy begins at its values: with
    // valuesAt 40, an entry at 64 is found at values + 24.
    const unsigned char* value = entries[i].at == kNoValue ? nullptr : values + (entries[i].at - valuesAt);
    const unsigned kind = KindOf(entries[i].code);
    if (kind == kResbufText) {
      node->value.text = const_cast<char*>(reinterpret_cast<const char*>(value));
    } else if (kind == kResbufBinary) {
      node->value.binary.length = static_cast<std::int16_t>(entries[i].length);
      node->value.binary.bytes = const_cast<unsigned char*>(value);
    } else {
      std::memcpy(&node->value, value, ScalarSize(kind));
    }
  }
  return packed;
}

// Reuses the vector's memory and copies no texts or chunks. The nodes are linked by their
// addresses in the vector and point into this block, so they hold only while the vector does not
// reallocate and the block lives.
void CompactChain::UnpackInto(std::vector<resbuf_16>& nodes) const {
  nodes.clear();
  if (empty()) return;
  const std::size_t count = Head().count;
  nodes.resize(count);  // zeroed nodes
  const Entry* entries = Entries();
  for (std::size_t i = 0; i < count; ++i) {
    resbuf_16& node = nodes[i];
    node.next = i + 1 < count ? &nodes[i + 1] : nullptr;
    node.code = entries[i].code;
    const unsigned char* value = entries[i].at == kNoValue ? nullptr : block_ + entries[i].at;
    const unsigned kind = KindOf(entries[i].code);
    if (kind == kResbufText) {
      node.value.text = const_cast<char*>(reinterpret_cast<const char*>(value));
    } else if (kind == kResbufBinary) {
      node.value.binary.length = static_cast<std::int16_t>(entries[i].length);
      node.value.binary.bytes = const_cast<unsigned char*>(value);
    } else if (value != nullptr) {
      // Sizes known here, so that each copy is a few moves.
      if (kind == kResbufPoint)
        std::memcpy(&node.value, value, sizeof(double[3]));
      else
        std::memcpy(&node.value, value, 8);
    }
  }
}

// Unlike Unpack, gives each node, text and chunk an allocation of its own, so that the chain can
// be changed and freed node by node.
Chain CompactChain::Copy() const {
  Chain head;
  if (empty()) return head;
  const std::size_t count = Head().count;
  const Entry* entries = Entries();
  resbuf_16* last = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    if (node == nullptr) throw std::bad_alloc();
    // Each node is linked in before its text or bytes are allocated, so a bad_alloc further down
    // still lets `head` release what was built so far.
    if (last == nullptr)
      head.reset(node);
    else
      last->next = node;
    last = node;
    node->code = entries[i].code;
    const unsigned char* value = entries[i].at == kNoValue ? nullptr : block_ + entries[i].at;
    const std::uint32_t type = ValueTypeOf(entries[i].code);
    const unsigned kind = ResbufKindOf(type);
    if (kind == kResbufText) {
      // A missing text becomes an allocated empty string, so every text node of the copy has one.
      node->value.text = DupString(value != nullptr ? reinterpret_cast<const char*>(value) : "");
      if (node->value.text == nullptr) throw std::bad_alloc();
    } else if (kind == kResbufBinary) {
      const int length = static_cast<std::int16_t>(entries[i].length);
      node->value.binary.length = static_cast<std::int16_t>(length);
      if (value != nullptr && length > 0) {
        node->value.binary.bytes = DupBytes(value, length);
        if (node->value.binary.bytes == nullptr) throw std::bad_alloc();
      }
    } else if (kind == kResbufInt16 || kind == kResbufSmallInt || kind == kResbufFlag16) {
      std::int16_t number = 0;
      if (value != nullptr) std::memcpy(&number, value, sizeof number);
      // Widened with its sign through int32, so that -1 fills all four bytes and reads as -1 by
      // either member.
      node->value.int32 = number;
    } else if (value != nullptr) {
      // ResbufSizeOf gives the size of one coordinate for a point, hence the factor three.
      std::memcpy(&node->value, value, ResbufSizeOf(type) * (kind == kResbufPoint ? 3u : 1u));
    }
  }
  return head;
}

bool CompactChain::NodesEqual(std::size_t node, const CompactChain& other, std::size_t otherNode) const {
  const Entry& a = Entries()[node];
  const Entry& b = other.Entries()[otherNode];
  if (a.code != b.code) return false;
  const std::uint32_t type = ValueTypeOf(a.code);
  const unsigned kind = ResbufKindOf(type);
  const unsigned char* x = a.at == kNoValue ? nullptr : block_ + a.at;
  const unsigned char* y = b.at == kNoValue ? nullptr : other.block_ + b.at;
  auto same = [&](std::size_t bytes) {
    // When either value is missing, the nodes are equal only if both are.
    return x != nullptr && y != nullptr ? std::memcmp(x, y, bytes) == 0 : x == y;
  };
  switch (kind) {
    case kResbufText:  // texts kept with their zero byte; a missing one is an empty one
      return std::strcmp(x != nullptr ? reinterpret_cast<const char*>(x) : "",
                         y != nullptr ? reinterpret_cast<const char*>(y) : "") == 0;
    case kResbufBinary:
      return a.length == b.length && (static_cast<std::int16_t>(a.length) <= 0 || same(a.length));
    case kResbufPoint:
      return same(sizeof(double[3]));
    case kResbufReal:
    case kResbufInt64:
      return same(8);
    case kResbufInt16:
    case kResbufSmallInt:
    case kResbufFlag16:
      return same(sizeof(std::int16_t));
    case kResbufInt32:
      return same(sizeof(std::int32_t));
    case kResbufEntityName:
      return same(2 * sizeof(std::int32_t));
    default:
      return true;
  }
}

// A quick test on whole blocks. True means the same nodes, but false does not prove a difference:
// a missing text and an empty one give different blocks, though NodesEqual takes them as equal.
bool CompactChain::SameBytes(const CompactChain& other) const {
  if (empty() || other.empty()) return empty() == other.empty();
  if (block_ == other.block_) return true;
  return Head().bytes == other.Head().bytes && std::memcmp(block_, other.block_, Head().bytes) == 0;
}

// The block: the header, an entry per node, the nodes' numbers and points, then the texts and chunks as the
// builder holds them.
std::size_t PackedChainBuilder::CompactBytes() {
  std::size_t bytes = sizeof(CompactChain::Header) + nodes_.size() * sizeof(CompactChain::Entry);
  for (unsigned char kind : kinds_) bytes += ScalarSize(kind);
  bytes += bytes_.size();
  // Offsets are 32 bits wide and kNoValue stands for no value, so a block must stay below it for
  // every offset to be told apart from it.
  if (bytes >= CompactChain::kNoValue) throw std::bad_alloc();
  return bytes;
}

void PackedChainBuilder::WriteCompact(unsigned char* block, std::size_t bytes) {
  const std::size_t count = nodes_.size();
  const std::size_t scalarsAt = sizeof(CompactChain::Header) + count * sizeof(CompactChain::Entry);
  // The texts fill the end of the block exactly, so their start follows from the total that
  // CompactBytes returned; `bytes` must be that total for the nodes collected now.
  const std::size_t textsAt = bytes - bytes_.size();
  new (block) CompactChain::Header{static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(bytes)};
  auto* entries = reinterpret_cast<CompactChain::Entry*>(block + sizeof(CompactChain::Header));
  std::size_t scalarAt = scalarsAt;
  for (std::size_t i = 0; i < count; ++i) {
    const resbuf_16& node = nodes_[i];
    const unsigned kind = kinds_[i];
    CompactChain::Entry& entry = *new (entries + i) CompactChain::Entry{node.code, 0, CompactChain::kNoValue};
    if (kind == kResbufText || kind == kResbufBinary) {
      if (kind == kResbufBinary) entry.length = static_cast<std::uint16_t>(node.value.binary.length);
      // The builder's offset counts from the start of its texts and is moved to the block's: a
      // text at 6 with textsAt 100 gets 106. A node given no text keeps kNoValue.
      if (bytesAt_[i] != kNoBytes) entry.at = static_cast<std::uint32_t>(textsAt + bytesAt_[i]);
      continue;
    }
    const std::size_t size = ScalarSize(kind);
    std::memcpy(block + scalarAt, &node.value, size);
    entry.at = static_cast<std::uint32_t>(scalarAt);
    scalarAt += size;
  }
  if (!bytes_.empty()) std::memcpy(block + textsAt, bytes_.data(), bytes_.size());
  // Clearing comes last, as the nodes and texts are read up to here.
  Clear();
}

CompactChain PackedChainBuilder::TakeCompact() {
  CompactChain compact;
  if (nodes_.empty()) return compact;
  // The size is worked out before anything is allocated; if it throws, the builder still holds its
  // nodes.
  const std::size_t bytes = CompactBytes();
  compact.block_ = Allocate(bytes);
  WriteCompact(compact.block_, bytes);
  return compact;
}

CompactChain PackedChainBuilder::TakeCompact(CompactChainArena& arena) {
  CompactChain compact;
  if (nodes_.empty()) return compact;
  const std::size_t bytes = CompactBytes();
  // Rounded up to eight bytes, so that the next block in the chunk starts aligned as malloc's would.
  compact.block_ = arena.Allocate((bytes + 7) / 8 * 8, compact.chunk_);
  WriteCompact(compact.block_, bytes);
  return compact;
}

// Takes the sizes in advance and cuts the block at once, then sets one cursor each for entries,
// numbers and texts. What is written afterwards must match those sizes, since each area starts
// where the one before it ends. A chain of no nodes is refused with std::bad_alloc.
CompactChainWriter::CompactChainWriter(const Size& size, CompactChainArena& arena) {
  const std::size_t scalarsAt = sizeof(CompactChain::Header) + size.nodes_ * sizeof(CompactChain::Entry);
  const std::size_t bytes = scalarsAt + size.scalarBytes_ + size.textBytes_;
  if (size.nodes_ == 0 || bytes >= CompactChain::kNoValue) throw std::bad_alloc();
  // Rounded up to eight bytes, as PackedChainBuilder::TakeCompact cuts them.
  unsigned char* block = arena.Allocate((bytes + 7) / 8 * 8, chain_.chunk_);
  chain_.block_ = block;
  // The header holds the unrounded size, so the filler bytes up to the next multiple of eight take
  // no part in copies and comparisons.
  new (block) CompactChain::Header{static_cast<std::uint32_t>(size.nodes_), static_cast<std::uint32_t>(bytes)};
  entry_ = reinterpret_cast<CompactChain::Entry*>(block + sizeof(CompactChain::Header));
  scalar_ = block + scalarsAt;
  text_ = scalar_ + size.scalarBytes_;
}

// Hands over the block and the share of its chunk, leaving the writer's own chain empty; call it
// once all nodes are written.
CompactChain CompactChainWriter::Take() { return std::move(chain_); }

}  // namespace qor::host

// A deep copy of a result-buffer chain kept in one block of memory: its nodes, their texts and their byte chunks.
// The copy's values are those CopyResbufs gives (texts and byte chunks duplicated, a null text an empty one, 16-bit
// values sign-extended, other values copied by their size with the rest zeroed; the copy ends before the first node
// whose group code is unknown), but it is made with one allocation and freed with one: a cut keeps such a copy of
// its catalogue symbol for every item of a line, thousands of chains of a hundred nodes and more.
//
// The chain is the copy's own and read only; it is never handed to ReleaseResbufs.
#pragma once

#include <cstddef>
#include <memory>

#include "host_api/resbuf.h"

class PackedChain {
 public:
  PackedChain() = default;
  // A copy of the chain; empty for null and for a chain whose first group code is unknown.
  explicit PackedChain(const resbuf_16* chain) : PackedChain(chain, nullptr) {}
  // A copy of the nodes from `first` up to `end` (not copied; null: the chain's end).
  PackedChain(const resbuf_16* first, const resbuf_16* end);

  const resbuf_16* get() const { return head_; }
  // The copy is its owner's to change in place.
  resbuf_16* get() { return head_; }
  explicit operator bool() const { return head_ != nullptr; }
  friend bool operator==(const PackedChain& chain, std::nullptr_t) { return chain.head_ == nullptr; }

 private:
  std::unique_ptr<std::byte[]> block_;
  resbuf_16* head_ = nullptr;
};

/*
 * Builds a linked resbuf list inside a vector, so a caller can assemble, reorder and trim nodes
 * before handing them to a callee. The Add methods append to two parallel vectors, the nodes and,
 * for each node, the index of its own text or -1. Links and own-text pointers are set only by
 * Link, which therefore has to run after the last change.
 */
#include "cut/borrowed_chain.h"

#include <algorithm>
#include <utility>

namespace {

resbuf_16 Node(int code) {
  resbuf_16 node{};
  node.code = static_cast<std::int16_t>(code);
  return node;
}

}  // namespace

void BorrowedChain::Clear() {
  nodes_.clear();
  ownText_.clear();
  texts_.clear();
}

void BorrowedChain::Add(const resbuf_16& node) {
  nodes_.push_back(node);
  nodes_.back().next = nullptr;
  ownText_.push_back(-1);
}

// Copies nodes shallowly, so a text in them still belongs to the source chain. Stops at the first
// code of unknown kind; nodes before it stay added.
bool BorrowedChain::AddChain(const resbuf_16* chain) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (ResbufKindOf(DxfValueType(node->code)) == kResbufUnknown) return false;
    Add(*node);
  }
  return true;
}

void BorrowedChain::AddText(int code, const char* text) {
  resbuf_16 node = Node(code);
  node.value.text = const_cast<char*>(text);  // read only: the callee copies it
  Add(node);
}

void BorrowedChain::AddOwnText(int code, std::string text) {
  Add(Node(code));
  ownText_.back() = static_cast<int>(texts_.size());
  texts_.push_back(std::move(text));
}

void BorrowedChain::AddInt(int code, int value) {
  resbuf_16 node = Node(code);
  if (ResbufKindOf(DxfValueType(code)) == kResbufInt32) {
    node.value.int32 = value;
  } else {
    node.value.int16 = static_cast<std::int16_t>(value);
  }
  Add(node);
}

void BorrowedChain::AddReal(int code, double value) {
  resbuf_16 node = Node(code);
  node.value.real = value;
  Add(node);
}

void BorrowedChain::AddPoint(int code, const InfoPoint& point) {
  resbuf_16 node = Node(code);
  node.value.point[0] = point.x;
  node.value.point[1] = point.y;
  node.value.point[2] = point.z;
  Add(node);
}

// Texts of erased nodes stay in texts_, because removing one would shift the indices that other
// nodes hold.
void BorrowedChain::Erase(std::size_t first, std::size_t count) {
  const auto from = static_cast<std::ptrdiff_t>(first);
  const auto to = static_cast<std::ptrdiff_t>(first + count);
  nodes_.erase(nodes_.begin() + from, nodes_.begin() + to);
  ownText_.erase(ownText_.begin() + from, ownText_.begin() + to);
}

// Rotates both vectors alike: with nodes a b c d, from 3 and position 1 give a d b c.
void BorrowedChain::MoveTailTo(std::size_t from, std::size_t position) {
  const auto at = static_cast<std::ptrdiff_t>(position);
  const auto tail = static_cast<std::ptrdiff_t>(from);
  std::rotate(nodes_.begin() + at, nodes_.begin() + tail, nodes_.end());
  std::rotate(ownText_.begin() + at, ownText_.begin() + tail, ownText_.end());
}

const resbuf_16* BorrowedChain::Link() {
  if (nodes_.empty()) return nullptr;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    // Own texts are pointed at only now: moving a short text moves its characters.
    if (ownText_[i] >= 0) nodes_[i].value.text = texts_[static_cast<std::size_t>(ownText_[i])].data();
    nodes_[i].next = i + 1 < nodes_.size() ? &nodes_[i + 1] : nullptr;
  }
  // Points into the vector, so a later Add, Erase or Clear can invalidate it.
  return nodes_.data();
}

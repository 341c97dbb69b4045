// A chain put together for one call of the host's writers (entmake, the block maker), which copy every record they
// are given: its nodes are shallow copies of other chains' nodes, whose texts and byte chunks it borrows, and nodes
// of its own, whose texts it keeps. Nothing is allocated per node and nothing is freed node by node, which is what
// a deep copy made only to be written and released would cost.
//
// The chains it borrows from must stay as they are while it is used; it is never handed to ReleaseResbufs and
// never kept by the callee.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "info/entity_chain.h"

class BorrowedChain {
 public:
  void Clear();
  bool Empty() const { return nodes_.empty(); }
  std::size_t Size() const { return nodes_.size(); }

  // The node's code and value (its texts and bytes borrowed).
  void Add(const resbuf_16& node);
  // The nodes of the chain in order, up to its end or up to the first node whose group code is unknown, where a
  // copy (CopyResbufChain) stops; false when it stopped there.
  bool AddChain(const resbuf_16* chain);
  // A text node whose text is borrowed (a literal, or a text that outlives the chain).
  void AddText(int code, const char* text);
  // A text node with a text of its own.
  void AddOwnText(int code, std::string text);
  // An integer node, 32-bit or 16-bit by the code's kind as ResbufNewInt makes it; a real; a point.
  void AddInt(int code, int value);
  void AddReal(int code, double value);
  void AddPoint(int code, const InfoPoint& point);

  // The node at an index, to look at or change in place before the chain is linked.
  resbuf_16& At(std::size_t index) { return nodes_[index]; }
  // Takes out the nodes [first, first + count).
  void Erase(std::size_t first, std::size_t count);
  // Moves the nodes added from `from` on (the tail) to stand before the node at `position`.
  void MoveTailTo(std::size_t from, std::size_t position);

  // The nodes linked in their order; null when there are none. Valid until the chain is changed.
  const resbuf_16* Link();

 private:
  std::vector<resbuf_16> nodes_;
  // Per node, the index of its own text in texts_, or -1 when it has none.
  std::vector<int> ownText_;
  std::vector<std::string> texts_;
};

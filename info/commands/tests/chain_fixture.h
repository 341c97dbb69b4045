// Chains for the info module's tests, written as lists of group codes and values.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>
#include <variant>

#include "info/entity_chain.h"

namespace info_test {

using Value = std::variant<const char*, int, double, InfoPoint>;

// The type held in `value`, not the code, picks the kind of node: 2 makes an int node and 2.0 a
// real one.
struct Node {
  int code;
  Value value;
};

// Builds a chain the test owns.
template <class Nodes>
ResbufChain MakeChainOf(const Nodes& nodes) {
  resbuf_16* head = nullptr;
  // `tail` is the link to be filled next, at first `head` itself, so the first node needs no case
  // of its own. No nodes give a null chain.
  resbuf_16** tail = &head;
  for (const Node& node : nodes) {
    if (const auto* text = std::get_if<const char*>(&node.value)) {
      *tail = ResbufNewString(node.code, *text);
    } else if (const auto* number = std::get_if<int>(&node.value)) {
      *tail = ResbufNewInt(node.code, *number);
    } else if (const auto* real = std::get_if<double>(&node.value)) {
      *tail = ResbufNewReal(node.code, *real);
    } else {
      *tail = ResbufNewPoint(node.code, std::get<InfoPoint>(node.value));
    }
    tail = &(*tail)->next;
  }
  return ResbufChain(head);
}
// The template cannot deduce its type from a braced list, so this overload names it.
inline ResbufChain MakeChain(std::initializer_list<Node> nodes) { return MakeChainOf(nodes); }
inline ResbufChain MakeChain(const std::vector<Node>& nodes) { return MakeChainOf(nodes); }

}  // namespace info_test

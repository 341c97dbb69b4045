/*
 * Keeps a doubly linked list that owns its nodes, each of which is a NodeList and can hold
 * children of its own. The owner_ pointer ties a node to one list: adding sets it, and removal
 * checks it before deleting. Deleting a node runs its destructor, which clears its children, so a
 * whole subtree goes with it.
 */
#include "host_api/node_list.h"

NodeList::~NodeList() { RemoveAll(); }

bool NodeList::AddTail(std::unique_ptr<NodeList> node) {
  if (!node) return false;
  if (node->owner_ != nullptr) {
    // A listed node is owned by its list: drop this second claim on it rather than delete it under the list.
    (void)node.release();
    return false;
  }
  NodeList* child = node.release();
  child->owner_ = this;
  child->prev_ = last_;
  child->next_ = nullptr;
  if (last_ != nullptr) {
    last_->next_ = child;
  } else {
    first_ = child;
  }
  last_ = child;
  ++count_;
  return true;
}

// Deletes the node as well as unlinking it, so the caller's pointer dangles after true; a node of
// another list is refused.
bool NodeList::Remove(NodeList* node) {
  if (node == nullptr || node->owner_ != this) return false;
  if (node->prev_ != nullptr) {
    node->prev_->next_ = node->next_;
  } else {
    first_ = node->next_;
  }
  if (node->next_ != nullptr) {
    node->next_->prev_ = node->prev_;
  } else {
    last_ = node->prev_;
  }
  --count_;
  node->prev_ = node->next_ = nullptr;
  node->owner_ = nullptr;
  delete node;
  return true;
}

void NodeList::RemoveAll() {
  NodeList* node = first_;
  first_ = last_ = nullptr;
  count_ = 0;
  while (node != nullptr) {
    // Read before the delete, which ends the node's life.
    NodeList* next = node->next_;
    node->prev_ = node->next_ = nullptr;
    node->owner_ = nullptr;
    delete node;
    node = next;
  }
}

NodeList* NodeList::GetAt(std::int32_t index) {
  return const_cast<NodeList*>(static_cast<const NodeList*>(this)->GetAt(index));
}

const NodeList* NodeList::GetAt(std::int32_t index) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= count_) return nullptr;
  const NodeList* node = first_;
  for (std::int32_t i = 0; i < index; ++i) node = node->next_;
  return node;
}

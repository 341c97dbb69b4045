// An intrusive, doubly linked list of polymorphic objects that is itself a node: an object derived from NodeList
// can sit in one list and own a list of children of its own.
//
// Ownership: a list owns its children. AddTail takes the child over; Remove, RemoveAll and the destructor delete
// children through their virtual destructor, so destroying the root of a tree deletes every node in it exactly
// once. A node belongs to at most one list at a time.
#pragma once

#include <cstdint>
#include <memory>

class NodeList {
 public:
  // An empty list that is in no list itself.
  NodeList() = default;
  // Deletes every child (RemoveAll).
  virtual ~NodeList();

  NodeList(const NodeList&) = delete;
  NodeList& operator=(const NodeList&) = delete;

  // Appends a child after the last one and takes it over. False for a null node, and for a node that already
  // belongs to a list: that one stays where it is, owned by its list (the pointer handed in was a second claim on
  // it and is dropped, not deleted).
  bool AddTail(std::unique_ptr<NodeList> node);
  // Unlinks a child (first, last or inner) and deletes it. False, with nothing changed, for a null node or one that
  // is not a child of this list.
  bool Remove(NodeList* node);
  // Deletes every child, first to last; the list is empty afterwards (and already while the children are deleted).
  void RemoveAll();

  std::uint32_t GetCount() const { return count_; }
  NodeList* GetHead() { return first_; }
  const NodeList* GetHead() const { return first_; }
  NodeList* GetTail() { return last_; }
  const NodeList* GetTail() const { return last_; }
  // The child at a 0-based index; null when the index is negative or not below the count.
  NodeList* GetAt(std::int32_t index);
  const NodeList* GetAt(std::int32_t index) const;

  // This node's next and previous siblings in the list that owns it; null at the ends and outside any list.
  NodeList* GetNext() { return next_; }
  const NodeList* GetNext() const { return next_; }
  NodeList* GetPrev() { return prev_; }
  const NodeList* GetPrev() const { return prev_; }

 private:
  NodeList* first_ = nullptr;
  NodeList* last_ = nullptr;
  NodeList* prev_ = nullptr;
  NodeList* next_ = nullptr;
  NodeList* owner_ = nullptr;  // the list this node is a child of (borrowed)
  std::uint32_t count_ = 0;
};

// Lists walked by POSITION: CList<TYPE, ARG_TYPE> and the framework's CStringList, CPtrList and CObList.
//
// The list owns its nodes and the element values in them; CPtrList and CObList hold borrowed pointers and never
// delete what they point to. A POSITION names one node and stays valid until that node is removed, so the usual
// walk that removes as it goes is safe:
//   for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
//     POSITION here = pos;
//     if (Unwanted(list.GetNext(pos))) list.RemoveAt(here);
//   }
// A null position passed where an element is needed, or GetHead/RemoveHead (Tail) on an empty list, throws
// CInvalidArgException*. A position from another list, or one whose node was removed, is a caller error that is
// not detected.
//
// Not done here: serialisation, Dump, AddHead/AddTail of a whole list, CTypedPtrList.
#pragma once

#include <utility>

#include "mfc/exceptions.h"
#include "mfc/object.h"
#include "mfc/position.h"
#include "mfc/string.h"
#include "win/types.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  struct Node {
    Node* next;
    Node* prev;
    TYPE data;
  };

 public:
  CList() = default;
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return count_; }
  INT_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  TYPE& GetHead() { return NonEmpty(head_)->data; }
  const TYPE& GetHead() const { return NonEmpty(head_)->data; }
  TYPE& GetTail() { return NonEmpty(tail_)->data; }
  const TYPE& GetTail() const { return NonEmpty(tail_)->data; }

  TYPE RemoveHead() {
    Node* node = NonEmpty(head_);
    TYPE value(std::move(node->data));
    Unlink(node);
    return value;
  }
  TYPE RemoveTail() {
    Node* node = NonEmpty(tail_);
    TYPE value(std::move(node->data));
    Unlink(node);
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement) { return Link(new Node{nullptr, nullptr, TYPE(newElement)}, nullptr, head_); }
  POSITION AddTail(ARG_TYPE newElement) { return Link(new Node{nullptr, nullptr, TYPE(newElement)}, tail_, nullptr); }

  void RemoveAll() {
    while (head_ != nullptr) Unlink(head_);
  }

  POSITION GetHeadPosition() const { return ToPosition(head_); }
  POSITION GetTailPosition() const { return ToPosition(tail_); }

  // The element at `position`; the position moves to the next (previous) one, null past the end.
  TYPE& GetNext(POSITION& position) {
    Node* node = FromPosition(position);
    position = ToPosition(node->next);
    return node->data;
  }
  const TYPE& GetNext(POSITION& position) const {
    Node* node = FromPosition(position);
    position = ToPosition(node->next);
    return node->data;
  }
  TYPE& GetPrev(POSITION& position) {
    Node* node = FromPosition(position);
    position = ToPosition(node->prev);
    return node->data;
  }
  const TYPE& GetPrev(POSITION& position) const {
    Node* node = FromPosition(position);
    position = ToPosition(node->prev);
    return node->data;
  }

  TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
  const TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }
  void SetAt(POSITION position, ARG_TYPE newElement) { FromPosition(position)->data = newElement; }
  void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }

  // Insert next to `position`; a null position inserts at the head (before) or at the tail (after).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (position == nullptr) return AddHead(newElement);
    Node* at = FromPosition(position);
    return Link(new Node{nullptr, nullptr, TYPE(newElement)}, at->prev, at);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (position == nullptr) return AddTail(newElement);
    Node* at = FromPosition(position);
    return Link(new Node{nullptr, nullptr, TYPE(newElement)}, at, at->next);
  }

  // The first element equal to `value` after `startAfter` (from the head when null), or null.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    Node* node = startAfter == nullptr ? head_ : FromPosition(startAfter)->next;
    for (; node != nullptr; node = node->next) {
      if (node->data == value) return ToPosition(node);
    }
    return nullptr;
  }
  // The position of the element with that index from the head, or null when there is none.
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= count_) return nullptr;
    Node* node = head_;
    while (index-- > 0) node = node->next;
    return ToPosition(node);
  }

 private:
  static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* FromPosition(POSITION position) {
    if (position == nullptr) AfxThrowInvalidArgException();
    return reinterpret_cast<Node*>(position);
  }
  static Node* NonEmpty(Node* node) {
    if (node == nullptr) AfxThrowInvalidArgException();
    return node;
  }

  POSITION Link(Node* node, Node* prev, Node* next) {
    node->prev = prev;
    node->next = next;
    (prev != nullptr ? prev->next : head_) = node;
    (next != nullptr ? next->prev : tail_) = node;
    ++count_;
    return ToPosition(node);
  }
  void Unlink(Node* node) {
    (node->prev != nullptr ? node->prev->next : head_) = node->next;
    (node->next != nullptr ? node->next->prev : tail_) = node->prev;
    --count_;
    delete node;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  INT_PTR count_ = 0;
};

class CStringList : public CList<CString, const CString&> {};
class CPtrList : public CList<void*, void*> {};
class CObList : public CList<CObject*, CObject*> {};

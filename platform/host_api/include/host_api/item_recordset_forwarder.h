// ItemRecordsetForwarder: an ItemRecordset that hands every operation on to another one, made from the interface's
// own list (item_recordset_operations.h), as the base of an object that adds to some of them:
//  - every operation that answers a result code (QOR_ITEM_CALL) runs through Answer, with its name, which makes the
//    call; a derived object overrides Answer to add to all of them at once;
//  - the operations whose answer is a value of their own (QOR_ITEM_QUERY) are handed on as they are, after Noted
//    has heard their name;
//  - a derived object overrides an operation itself where it adds what Answer cannot (a callback to relay, a count
//    to keep).
//
// Ownership: the forwarder owns the object it hands on to and frees it with the deleter given when it is freed
// itself, by Release or delete.
#pragma once

#include <functional>

#include "host_api/item_recordset.h"

class ItemRecordsetForwarder : public ItemRecordset {
 public:
  ItemRecordsetForwarder(ItemRecordset* inner, Qor7rsDeleteFn freeInner) : inner_(inner), free_(freeInner) {}
  ~ItemRecordsetForwarder() override {
    if (inner_ != nullptr && free_ != nullptr) free_(inner_);
  }
  ItemRecordsetForwarder(const ItemRecordsetForwarder&) = delete;
  ItemRecordsetForwarder& operator=(const ItemRecordsetForwarder&) = delete;

  // The object the operations are handed on to.
  ItemRecordset& Inner() const { return *inner_; }

  int Release() override {
    delete this;
    return kItemDbOk;
  }

#define QOR_ITEM_CALL(Result, Name, Parameters, Arguments) \
  Result Name Parameters override { return Answer(#Name, [&] { return inner_->Name Arguments; }); }
#define QOR_ITEM_QUERY(Result, Name, Parameters, Arguments) \
  Result Name Parameters override {                         \
    Noted(#Name);                                           \
    return inner_->Name Arguments;                          \
  }
#include "host_api/item_recordset_operations.h"
#undef QOR_ITEM_QUERY
#undef QOR_ITEM_CALL

 protected:
  // An operation that answers a result code: the call to the inner object, made here; its answer is the operation's.
  virtual int Answer(const char* /*operation*/, const std::function<int()>& call) { return call(); }
  // An operation that answers a value of its own, about to be handed on.
  virtual void Noted(const char* /*operation*/) {}

 private:
  ItemRecordset* inner_;
  Qor7rsDeleteFn free_;
};

// A lockable, growable array of GLObject pointers, read (GetAt) and appended to (Add) safely from several threads.
//
// Ownership: the array holds pointers and owns nothing by itself; its owner decides, by the way it empties it,
// whether the objects are its own: DeleteAll deletes them, RemoveAll and the destructor do not. An owner that owns
// the objects therefore calls DeleteAll before the array is destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/gl_open_object.h"
#include "scene/gl_synchronized_object.h"

class GLObject;

class GLObjectArray : public GLSynchronizedObject {
 public:
  // The slots of an array's first block, and the least a block grows by.
  static constexpr std::int32_t kGrowStep = 10;

  GLObjectArray() = default;
  // Frees the block, not the objects.
  ~GLObjectArray() override = default;

  // Appends an object (null allowed) under a write open and answers the new count. The first block has kGrowStep
  // slots; a full block doubles (10, 20, 40, ... slots), keeping the pointers. Throws GLException 1002, with nothing
  // changed, when the block cannot grow.
  std::int32_t Add(GLObject* object);
  // Appends `count` objects (nulls allowed) in order under one write open and answers the new count: what `count`
  // Adds would do, without opening the array for each. The block grows as Add grows it, to hold them all at once.
  // Throws GLException 1002, with nothing changed, when the block cannot grow.
  std::int32_t Append(GLObject* const* objects, std::int32_t count);
  // The object at an index, under a read open: null at the count; GLException 1003 for a negative index or one
  // beyond the count.
  GLObject* GetAt(std::int32_t index) const;
  // The array held open for reading as long as the view lives, its objects read without a lock each: for a walk
  // over the whole array, which would otherwise open and close it once per object. The count is the one when the
  // view opened (no other thread adds while it lives); the thread holding a view must not add to the array.
  class ReadView {
   public:
    explicit ReadView(const GLObjectArray& array);
    std::int32_t Count() const { return count_; }
    GLObject* operator[](std::int32_t index) const { return items_[index]; }

   private:
    GLOpenObject open_;
    GLObject* const* items_ = nullptr;
    std::int32_t count_ = 0;
  };
  // The count, without locking.
  std::int32_t GetCount() const { return count_; }
  std::int32_t GetCapacity() const { return capacity_; }

  // Deletes every non-null object through its virtual destructor and frees the block. Takes no lock: only the
  // thread that owns the array calls it.
  void DeleteAll();
  // Frees the block without deleting the objects. Takes no lock.
  void RemoveAll();

 private:
  // Grows the block (under the caller's write open) until it holds `needed` slots.
  void GrowTo(std::int64_t needed);

  std::unique_ptr<GLObject*[]> items_;
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
};

#include "scene/gl_object_array.h"

#include <algorithm>
#include <new>

#include "scene/gl_exception.h"
#include "scene/gl_object.h"
#include "scene/gl_open_object.h"

std::int32_t GLObjectArray::Add(GLObject* object) {
  GLOpenObject open(this);
  open.Open(GLOpenObject::Mode::kWrite);
  if (count_ >= capacity_) GrowTo(static_cast<std::int64_t>(count_) + 1);
  items_[count_] = object;
  return ++count_;
}

std::int32_t GLObjectArray::Append(GLObject* const* objects, std::int32_t count) {
  if (count <= 0) return count_;
  GLOpenObject open(this);
  open.Open(GLOpenObject::Mode::kWrite);
  const std::int64_t needed = static_cast<std::int64_t>(count_) + count;
  if (needed > INT32_MAX) throw GLException(GLException::kNoMemory);
  if (needed > capacity_) GrowTo(needed);
  std::copy_n(objects, count, items_.get() + count_);
  count_ += count;
  return count_;
}

void GLObjectArray::GrowTo(std::int64_t needed) {
  // The block doubles (the first one has kGrowStep slots), so that n adds copy fewer than 2n pointers.
  std::int64_t grown = capacity_;
  while (grown < needed) {
    if (grown == INT32_MAX) throw GLException(GLException::kNoMemory);
    grown = std::min<std::int64_t>(grown + std::max<std::int64_t>(grown, kGrowStep), INT32_MAX);
  }
  // The slots past the count are never read: only those copied or appended are written.
  std::unique_ptr<GLObject*[]> block(new (std::nothrow) GLObject*[static_cast<std::size_t>(grown)]);
  if (block == nullptr) throw GLException(GLException::kNoMemory);
  std::copy_n(items_.get(), count_, block.get());
  items_ = std::move(block);
  capacity_ = static_cast<std::int32_t>(grown);
}

GLObject* GLObjectArray::GetAt(std::int32_t index) const {
  GLOpenObject open(this);
  open.Open(GLOpenObject::Mode::kRead);
  if (index < 0 || index > count_) throw GLException(GLException::kIndexOutOfRange);
  if (index == count_) return nullptr;
  return items_[index];
}

GLObjectArray::ReadView::ReadView(const GLObjectArray& array) : open_(&array) {
  open_.Open(GLOpenObject::Mode::kRead);
  items_ = array.items_.get();
  count_ = array.count_;
}

void GLObjectArray::DeleteAll() {
  // The array is empty before the objects go, so that a destructor that looks at the array finds nothing.
  std::unique_ptr<GLObject*[]> items = std::move(items_);
  const std::int32_t count = count_;
  count_ = 0;
  capacity_ = 0;
  for (std::int32_t i = 0; i < count; ++i) delete items[i];
}

void GLObjectArray::RemoveAll() {
  items_.reset();
  count_ = 0;
  capacity_ = 0;
}

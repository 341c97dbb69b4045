// Arrays: CArray<TYPE, ARG_TYPE>, the named arrays of the framework and CTypedPtrArray.
//
// Elements are values owned by the array; arrays of pointers (CPtrArray, CObArray, CTypedPtrArray) hold borrowed
// pointers and never delete what they point to. Elements added by growing (SetSize, SetAtGrow, InsertAt past the
// end) are value-initialised: zero for numbers and pointers, empty for strings.
//
// Growth: SetSize(n, growBy) remembers growBy; when the array outgrows its storage, the storage grows to at least
// the old capacity plus growBy elements (by default an eighth of the size, at least 4 and at most 1024), so
// appending one element at a time is amortised and GetData() stays put while the reserve lasts.
//
// An index outside the array (or a negative size or count) throws CInvalidArgException*. GetData() is null for an
// empty array.
//
// Not done here: serialisation, Dump, FreeExtra's exact capacity, element traits (CompareElements etc.).
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "mfc/exceptions.h"
#include "mfc/object.h"
#include "mfc/string.h"
#include "win/types.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  using value_type = TYPE;

  CArray() = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return items_.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }

  // Resizes to `newSize` elements (new ones value-initialised); a growBy of -1 keeps the current one.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    if (newSize < 0 || growBy < -1) AfxThrowInvalidArgException();
    if (growBy >= 0) growBy_ = growBy;
    if (newSize == 0) {
      items_.clear();
      items_.shrink_to_fit();
      return;
    }
    Reserve(newSize);
    items_.resize(static_cast<size_t>(newSize));
  }
  void FreeExtra() { items_.shrink_to_fit(); }
  void RemoveAll() { SetSize(0); }

  const TYPE& GetAt(INT_PTR index) const { return items_[Checked(index)]; }
  TYPE& GetAt(INT_PTR index) { return items_[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE newElement) { items_[Checked(index)] = newElement; }
  const TYPE& ElementAt(INT_PTR index) const { return GetAt(index); }
  TYPE& ElementAt(INT_PTR index) { return GetAt(index); }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return GetAt(index); }
  const TYPE* GetData() const { return items_.empty() ? nullptr : items_.data(); }
  TYPE* GetData() { return items_.empty() ? nullptr : items_.data(); }

  // Sets the element, growing the array first when `index` is past the end.
  void SetAtGrow(INT_PTR index, ARG_TYPE newElement) {
    if (index < 0) AfxThrowInvalidArgException();
    TYPE value(newElement);  // the argument may be an element of this array
    if (index >= GetSize()) SetSize(index + 1);
    items_[static_cast<size_t>(index)] = std::move(value);
  }
  // Appends; returns the new element's index.
  INT_PTR Add(ARG_TYPE newElement) {
    TYPE value(newElement);
    Reserve(GetSize() + 1);
    items_.push_back(std::move(value));
    return GetSize() - 1;
  }
  // Appends a copy of `source`; returns the index of its first element here.
  INT_PTR Append(const CArray& source) {
    const INT_PTR oldSize = GetSize();
    std::vector<TYPE> copy(source.items_);
    Reserve(oldSize + static_cast<INT_PTR>(copy.size()));
    items_.insert(items_.end(), copy.begin(), copy.end());
    return oldSize;
  }
  void Copy(const CArray& source) {
    if (this != &source) items_ = source.items_;
  }

  // Inserts `count` copies at `index`; past the end the array first grows to `index`.
  void InsertAt(INT_PTR index, ARG_TYPE newElement, INT_PTR count = 1) {
    if (index < 0 || count < 0) AfxThrowInvalidArgException();
    TYPE value(newElement);
    if (index > GetSize()) SetSize(index);
    Reserve(GetSize() + count);
    items_.insert(items_.begin() + index, static_cast<size_t>(count), value);
  }
  void InsertAt(INT_PTR startIndex, const CArray* newArray) {
    if (startIndex < 0 || newArray == nullptr) AfxThrowInvalidArgException();
    std::vector<TYPE> copy(newArray->items_);
    if (startIndex > GetSize()) SetSize(startIndex);
    Reserve(GetSize() + static_cast<INT_PTR>(copy.size()));
    items_.insert(items_.begin() + startIndex, copy.begin(), copy.end());
  }
  // Removes `count` elements from `index`; the whole range must lie in the array.
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (index < 0 || count < 0 || index > GetSize() - count) AfxThrowInvalidArgException();
    items_.erase(items_.begin() + index, items_.begin() + index + count);
  }

 private:
  size_t Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<size_t>(index);
  }
  void Reserve(INT_PTR size) {
    const auto wanted = static_cast<size_t>(size);
    if (wanted <= items_.capacity()) return;
    INT_PTR growBy = growBy_;
    if (growBy <= 0) growBy = std::clamp<INT_PTR>(GetSize() / 8, 4, 1024);
    items_.reserve(std::max(wanted, items_.capacity() + static_cast<size_t>(growBy)));
  }

  std::vector<TYPE> items_;
  INT_PTR growBy_ = 0;  // 0: the default rule
};

class CStringArray : public CArray<CString, const CString&> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};

// An array of pointers of one type over CPtrArray or CObArray. The base's slots hold void* or CObject*, so
// element access converts (static_cast) instead of reinterpreting the slot: a writable element is a small
// reference object that converts to TYPE and accepts a TYPE.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
  using Slot = typename BASE_CLASS::value_type;

 public:
  class Reference {
   public:
    explicit Reference(Slot& slot) : slot_(slot) {}
    operator TYPE() const { return static_cast<TYPE>(slot_); }  // NOLINT: reads as the element
    Reference& operator=(TYPE value) {
      slot_ = value;
      return *this;
    }
    Reference& operator=(const Reference& other) { return *this = static_cast<TYPE>(other); }
    TYPE operator->() const { return static_cast<TYPE>(slot_); }

   private:
    Slot& slot_;
  };

  TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
  Reference ElementAt(INT_PTR index) { return Reference(BASE_CLASS::ElementAt(index)); }
  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  Reference operator[](INT_PTR index) { return ElementAt(index); }
  void SetAt(INT_PTR index, TYPE newElement) { BASE_CLASS::SetAt(index, newElement); }
  void SetAtGrow(INT_PTR index, TYPE newElement) { BASE_CLASS::SetAtGrow(index, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& source) { return BASE_CLASS::Append(source); }
  void Copy(const CTypedPtrArray& source) { BASE_CLASS::Copy(source); }
  void InsertAt(INT_PTR index, TYPE newElement, INT_PTR count = 1) { BASE_CLASS::InsertAt(index, newElement, count); }
  void InsertAt(INT_PTR startIndex, const CTypedPtrArray* newArray) { BASE_CLASS::InsertAt(startIndex, newArray); }
};

// A growable array of plain values (points, pointers) in one block: a capacity, a count of elements in use from
// index 0, and a grow step by which the block grows when an insertion finds it full.
//
// Slots of Point3D arrays are constructed points (0, 0, 0); pointer slots start null. The array never deletes what
// pointer elements point to: their owners delete them first.
//
// A failed allocation never loses elements: a growing operation that cannot get its block leaves the array as it
// was and answers false.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

// The copy policy of GLArray: elements are plain values copied as they are.
template <class T>
struct GLArrayMemCopy {
  static_assert(std::is_trivially_copyable_v<T>, "GLArray holds plain values only");
  static void Copy(T* target, const T* source, std::int32_t n) { std::copy_n(source, n, target); }
};

template <class T, class Copier = GLArrayMemCopy<T>>
class GLArray {
 public:
  // Allocates the capacity (a failed allocation leaves capacity 0 and no block); count 0. A negative capacity is
  // taken as 0.
  explicit GLArray(std::int32_t capacity = 0, std::int32_t growStep = 10) : growStep_(growStep) {
    if (capacity > 0) {
      data_ = Allocate(capacity);
      if (data_ != nullptr) capacity_ = capacity;
    }
  }
  GLArray(const GLArray& other) : growStep_(other.growStep_) { *this = other; }
  ~GLArray() { delete[] data_; }

  // Takes the other's elements and count (the grow step stays). When the capacity is below the other's count the
  // block is replaced by one of exactly that count. False, with nothing changed, when that block cannot be had.
  GLArray& operator=(const GLArray& other) {
    Assign(other);
    return *this;
  }
  bool Assign(const GLArray& other) {
    if (this == &other) return true;
    if (capacity_ < other.count_) {
      T* block = Allocate(other.count_);
      if (block == nullptr) return false;
      delete[] data_;
      data_ = block;
      capacity_ = other.count_;
    }
    if (other.count_ > 0) Copier::Copy(data_, other.data_, other.count_);
    count_ = other.count_;
    return true;
  }

  // Reallocates to exactly n slots, keeping the first min(n, count) elements; 0 frees the block. The count is cut
  // to the capacity. False, with nothing changed, for a negative n or when the block cannot be had.
  bool SetCapacity(std::int32_t n) {
    if (n < 0) return false;
    if (n == capacity_) return true;
    if (n == 0) {
      delete[] data_;
      data_ = nullptr;
      capacity_ = 0;
      count_ = 0;
      return true;
    }
    T* block = Allocate(n);
    if (block == nullptr) return false;
    const std::int32_t kept = std::min(n, count_);
    if (kept > 0) Copier::Copy(block, data_, kept);
    delete[] data_;
    data_ = block;
    capacity_ = n;
    count_ = std::min(count_, capacity_);
    return true;
  }

  // Makes the count n: when the capacity is below n it grows to the larger of capacity + grow step and n. Slots
  // that come into use read as a fresh slot (a Point3D (0, 0, 0), a null pointer). False, with nothing changed,
  // for a negative n or when the block cannot grow.
  bool SetSize(std::int32_t n) {
    if (n < 0) return false;
    if (capacity_ < n && !SetCapacity(std::max(Grown(), n))) return false;
    for (std::int32_t i = count_; i < n; ++i) data_[i] = T();
    count_ = n;
    return true;
  }

  // Stores the element at index (0 to count), moving the elements from there one slot up; a full block first grows
  // by the grow step (by one slot when the step is not positive). Appending is InsertAt(GetCount(), element).
  // False, with nothing changed, for an index outside 0 to count or when the block cannot grow.
  bool InsertAt(std::int32_t index, const T& element) {
    if (index < 0 || index > count_) return false;
    if (count_ >= capacity_) {
      const T copy = element;  // the element may live in this array's block
      if (!SetCapacity(Grown())) return false;
      return Store(index, copy);
    }
    return Store(index, element);
  }

  // Copies the other's elements after the last one, growing the block to exactly the combined count when it is
  // too small; an empty other changes nothing. False, with nothing changed, when the block cannot grow.
  bool Append(const GLArray& other) {
    if (other.count_ == 0) return true;
    const std::int64_t total = static_cast<std::int64_t>(count_) + other.count_;
    if (total > INT32_MAX) return false;
    if (capacity_ < total) {
      T* block = Allocate(static_cast<std::int32_t>(total));
      if (block == nullptr) return false;
      if (count_ > 0) Copier::Copy(block, data_, count_);
      if (this != &other) delete[] data_;
      const T* source = this == &other ? block : other.data_;
      Copier::Copy(block + count_, source, other.count_);
      if (this == &other) delete[] data_;
      data_ = block;
      capacity_ = static_cast<std::int32_t>(total);
    } else {
      Copier::Copy(data_ + count_, other.data_, other.count_);
    }
    count_ = static_cast<std::int32_t>(total);
    return true;
  }

  std::int32_t GetCount() const { return count_; }
  std::int32_t GetCapacity() const { return capacity_; }
  std::int32_t GetGrowStep() const { return growStep_; }
  // The block (null when the capacity is 0).
  T* GetData() { return data_; }
  const T* GetData() const { return data_; }

  // The element at an index below the count; any other index stops the process.
  T& operator[](std::int32_t index) { return data_[Checked(index)]; }
  const T& operator[](std::int32_t index) const { return data_[Checked(index)]; }

 private:
  static T* Allocate(std::int32_t n) { return new (std::nothrow) T[static_cast<std::size_t>(n)](); }

  std::int32_t Grown() const {
    const std::int64_t grown = static_cast<std::int64_t>(capacity_) + std::max(growStep_, 1);
    return grown > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(grown);
  }

  bool Store(std::int32_t index, const T& element) {
    if (count_ >= capacity_) return false;
    for (std::int32_t i = count_; i > index; --i) data_[i] = data_[i - 1];
    data_[index] = element;
    ++count_;
    return true;
  }

  std::int32_t Checked(std::int32_t index) const {
    if (index < 0 || index >= count_) std::abort();
    return index;
  }

  T* data_ = nullptr;
  std::int32_t capacity_ = 0;
  std::int32_t count_ = 0;
  std::int32_t growStep_ = 10;
};

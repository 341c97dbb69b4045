// The list behind an array of route segments: pointers to segments, the first two kept in the list itself. Most
// arrays are a section's neighbour lists, of one or two sections each (a run, a branch at a tee): a route of
// thousands of sections then makes no allocation for them. Beyond two the pointers move to the heap, growing as a
// vector does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

class RouteSegment;

class SegmentPointers {
 public:
  SegmentPointers() = default;
  SegmentPointers(const SegmentPointers& other) { Append(other); }
  SegmentPointers& operator=(const SegmentPointers& other) {
    if (this != &other) {
      size_ = 0;
      Append(other);
    }
    return *this;
  }
  SegmentPointers(SegmentPointers&& other) noexcept { Take(other); }
  SegmentPointers& operator=(SegmentPointers&& other) noexcept {
    if (this != &other) {
      Free();
      Take(other);
    }
    return *this;
  }
  ~SegmentPointers() { Free(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  RouteSegment* operator[](std::size_t i) const { return data_[i]; }
  RouteSegment*& back() { return data_[size_ - 1]; }
  RouteSegment* const* begin() const { return data_; }
  RouteSegment* const* end() const { return data_ + size_; }

  // Room for `count` pointers in all.
  void reserve(std::size_t count) {
    if (count > capacity_) Grow(count);
  }
  void push_back(RouteSegment* segment) {
    if (size_ == capacity_) Grow(2 * capacity_);
    data_[size_++] = segment;
  }
  void pop_back() { --size_; }
  // Empties the list; room taken on the heap is kept.
  void clear() { size_ = 0; }
  void swap(SegmentPointers& other) noexcept {
    SegmentPointers held(std::move(other));
    other = std::move(*this);
    *this = std::move(held);
  }

 private:
  static constexpr std::size_t kInList = 2;

  bool OnHeap() const { return data_ != inList_; }
  void Grow(std::size_t capacity) {
    auto* grown = new RouteSegment*[capacity];
    std::copy(data_, data_ + size_, grown);
    Free();
    data_ = grown;
    capacity_ = capacity;
  }
  void Append(const SegmentPointers& other) {
    reserve(other.size_);
    std::copy(other.begin(), other.end(), data_);
    size_ = other.size_;
  }
  // Frees the heap room, leaving the list's own room in place (the size as it was).
  void Free() {
    if (OnHeap()) delete[] data_;
    data_ = inList_;
    capacity_ = kInList;
  }
  // `other`'s pointers, its heap room taken over; `other` is left empty. This list holds nothing of its own.
  void Take(SegmentPointers& other) {
    if (other.OnHeap()) {
      data_ = other.data_;
      capacity_ = other.capacity_;
    } else {
      std::copy(other.begin(), other.end(), inList_);
    }
    size_ = other.size_;
    other.data_ = other.inList_;
    other.capacity_ = kInList;
    other.size_ = 0;
  }

  RouteSegment* inList_[kInList] = {};
  RouteSegment** data_ = inList_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInList;
};

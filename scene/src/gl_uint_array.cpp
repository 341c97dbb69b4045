/*
 * Keeps a growing array of unsigned integers and moves it to and from a stream as grow step, count
 * and values. Allocation failures are reported through results, not exceptions.
 */
#include "scene/gl_uint_array.h"

#include <cstdint>
#include <new>

#include "scene/gl_istream.h"

// If the allocation fails the capacity is left unset, so it does not claim room that is missing.
GLUIntArray::GLUIntArray(std::int32_t capacity, std::int32_t growStep) : growStep_(growStep) {
  if (capacity > 0) {
    data_.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(capacity)]());
    if (data_ != nullptr) capacity_ = capacity;
  }
}

bool GLUIntArray::Add(std::uint32_t value) {
  if (count_ >= capacity_) {
    // Computed in 64 bits so the sum cannot overflow. With capacity 4 and grow step 0, the fifth
    // value enlarges the block to 5.
    const std::int64_t grown = static_cast<std::int64_t>(capacity_) + (growStep_ > 0 ? growStep_ : 1);
    if (grown > INT32_MAX) return false;
    std::unique_ptr<std::uint32_t[]> block(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(grown)]());
    if (block == nullptr) return false;
    for (std::int32_t i = 0; i < count_; ++i) block[i] = data_[i];
    data_ = std::move(block);
    capacity_ = static_cast<std::int32_t>(grown);
  }
  data_[count_++] = value;
  return true;
}

bool GLUIntArray::Write(GLIstream& stream) const {
  if (!stream.WriteUInt32(static_cast<std::uint32_t>(growStep_))) return false;
  if (!stream.WriteUInt32(static_cast<std::uint32_t>(count_))) return false;
  for (std::int32_t i = 0; i < count_; ++i) {
    if (!stream.WriteUInt32(data_[i])) return false;
  }
  return true;
}

bool GLUIntArray::Read(GLIstream& stream) {
  std::uint32_t growStep = 0;
  std::uint32_t count = 0;
  if (!stream.ReadUInt32(growStep) || !stream.ReadCount(count, 4)) return false;
  // The count fits in what is left of the stream (at most 4 GiB of 4-byte values), so it fits a signed count too.
  std::unique_ptr<std::uint32_t[]> data;
  if (count != 0) {
    data.reset(new (std::nothrow) std::uint32_t[count]);
    if (data == nullptr) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!stream.ReadUInt32(data[i])) return false;
    }
  }
  // Members change only after every value has been read, so a failed read leaves the array as it
  // was. The capacity equals the count, and the next Add therefore grows the block.
  data_ = std::move(data);
  growStep_ = static_cast<std::int32_t>(growStep);
  count_ = static_cast<std::int32_t>(count);
  capacity_ = count_;
  return true;
}

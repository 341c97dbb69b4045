// A growable array of unsigned 32-bit integers (the vertex indices of shells and meshes) that writes and reads
// itself through a GLIstream.
#pragma once

#include <cstdint>
#include <memory>

class GLIstream;

class GLUIntArray {
 public:
  // Allocates the capacity zero-filled; count 0. A negative capacity is taken as 0.
  explicit GLUIntArray(std::int32_t capacity = 0, std::int32_t growStep = 10);
  virtual ~GLUIntArray() = default;

  GLUIntArray(const GLUIntArray&) = delete;
  GLUIntArray& operator=(const GLUIntArray&) = delete;

  // The grow step and the count as 32-bit values, then the count values. False when the stream has no room for
  // all of it (the stream's position is then somewhere inside what was written).
  bool Write(GLIstream& stream) const;
  // Reads the grow step, the count (which must fit in what is left of the stream) and the values into a block of
  // exactly count values. False when the stream does not hold all of it: the array is then as it was.
  bool Read(GLIstream& stream);

  // Appends a value; a full block first grows by the grow step (by one when the step is not positive). False,
  // with nothing changed, when the block cannot grow.
  bool Add(std::uint32_t value);

  std::int32_t GetCount() const { return count_; }
  std::int32_t GetCapacity() const { return capacity_; }
  std::int32_t GetGrowStep() const { return growStep_; }
  // The block (null when the capacity is 0).
  std::uint32_t* GetData() { return data_.get(); }
  const std::uint32_t* GetData() const { return data_.get(); }

 private:
  std::unique_ptr<std::uint32_t[]> data_;
  std::int32_t growStep_ = 10;
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
};

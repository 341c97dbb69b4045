// The scene library's byte stream over a memory block owned by the caller: values are written and read one after
// another, little-endian, with nothing between them and no type tags.
//
// Bounds: a write must end before the end of the block (position + n < size; a write that would end exactly at
// the end is refused, so the block's last byte is never written); a read must end within it (position + n <=
// size). An access that does not fit changes nothing, returns false and records why (GetLastError,
// GetErrorText); every access that succeeds advances the position by its byte count. Counts and indices read from
// a stream are checked with ReadCount and ReadIndex before they are used.
//
// The block is borrowed: it must outlive the stream.
#pragma once

#include <cstdint>
#include <string>

class GLIstream {
 public:
  // Why the last failed access failed. The numbers are fixed.
  enum class Error : std::int32_t {
    kNone = 0,
    kNoBuffer = 1,         // the stream has no block
    kReadOnly = 2,         // a write to a stream made over read-only data
    kNoRoom = 3,           // a write that does not end before the end of the block
    kPastEnd = 4,          // a read past the end of the block
    kCountTooLarge = 5,    // a count whose elements cannot all follow in what is left of the block
    kIndexOutOfRange = 6,  // an index not below the size of the table it indexes
  };

  // A stream that writes and reads the size bytes at block; a null block gives a stream that refuses everything.
  GLIstream(void* block, std::uint32_t size);
  // A stream that only reads the size bytes at block.
  GLIstream(const void* block, std::uint32_t size);
  virtual ~GLIstream() = default;

  GLIstream(const GLIstream&) = delete;
  GLIstream& operator=(const GLIstream&) = delete;

  [[nodiscard]] bool WriteBytes(const void* source, std::uint32_t n);
  [[nodiscard]] bool WriteUInt32(std::uint32_t value);
  [[nodiscard]] bool WriteDouble(double value);  // the 8 bytes of the IEEE 754 double
  [[nodiscard]] bool WriteChar(char value);

  // Reads leave the target untouched when they fail.
  bool ReadBytes(void* target, std::uint32_t n);
  bool ReadUInt32(std::uint32_t& target);
  bool ReadDouble(double& target);
  bool ReadChar(char& target);

  // Reads a 32-bit count of elements of elementSize bytes each that are to follow; fails (kCountTooLarge, nothing
  // read, count untouched) when that many elements would run past the end of the block.
  bool ReadCount(std::uint32_t& count, std::uint32_t elementSize);
  // Reads a 32-bit index into a table of limit entries; fails (kIndexOutOfRange, nothing read, index untouched)
  // when it is not below limit.
  bool ReadIndex(std::uint32_t& index, std::uint32_t limit);

  std::uint32_t GetPosition() const { return position_; }
  std::uint32_t GetSize() const { return size_; }
  // Bytes left to read.
  std::uint32_t GetRemaining() const { return size_ - position_; }

  // The reason of the most recent failure (kNone when nothing has failed yet).
  Error GetLastError() const { return lastError_; }
  // The most recent failure in words, with the offset and sizes involved; empty when nothing has failed.
  std::string GetErrorText() const;

 private:
  bool CanWrite(std::uint32_t n);
  bool CanRead(std::uint32_t n);
  void Fail(Error error, std::uint64_t wanted, std::uint32_t limit = 0);

  unsigned char* writable_ = nullptr;       // the block when it may be written
  const unsigned char* buffer_ = nullptr;  // the block (borrowed)
  std::uint32_t position_ = 0;
  std::uint32_t size_ = 0;
  Error lastError_ = Error::kNone;
  std::uint32_t errorPosition_ = 0;
  std::uint64_t errorWanted_ = 0;
  std::uint32_t errorLimit_ = 0;
};

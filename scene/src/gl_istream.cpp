/*
 * Reads and writes numbers and raw bytes in a caller's memory block. The methods first check the
 * room through CanRead or CanWrite, and move position_ only after success, so a refused call
 * leaves the position where it was. Failures are recorded by Fail and put into words by
 * GetErrorText.
 */
#include "scene/gl_istream.h"

#include <bit>
#include <cstring>

namespace {

// The lowest byte goes first whatever the machine: 0x01020304 in four bytes becomes 04 03 02 01.
void PutLittleEndian(unsigned char* out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetLittleEndian(const unsigned char* in, int bytes) {
  std::uint64_t value = 0;
  // The byte is widened before the shift, because shifting an int by 32 or more bits is undefined.
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return value;
}

}  // namespace

GLIstream::GLIstream(void* block, std::uint32_t size)
    : writable_(static_cast<unsigned char*>(block)),
      buffer_(static_cast<const unsigned char*>(block)),
      size_(block != nullptr ? size : 0) {}

// A const block sets only buffer_. CanWrite reports kReadOnly when writable_ is null.
GLIstream::GLIstream(const void* block, std::uint32_t size)
    : buffer_(static_cast<const unsigned char*>(block)), size_(block != nullptr ? size : 0) {}

// The position recorded is where the refused call began. The read and write methods here do not
// clear the error on a later success.
void GLIstream::Fail(Error error, std::uint64_t wanted, std::uint32_t limit) {
  lastError_ = error;
  errorPosition_ = position_;
  errorWanted_ = wanted;
  errorLimit_ = limit;
}

bool GLIstream::CanWrite(std::uint32_t n) {
  if (buffer_ == nullptr) {
    Fail(Error::kNoBuffer, n);
    return false;
  }
  if (writable_ == nullptr) {
    Fail(Error::kReadOnly, n);
    return false;
  }
  // The sum is taken in 64 bits, so a large n cannot wrap round and pass.
  if (!(static_cast<std::uint64_t>(position_) + n < size_)) {
    Fail(Error::kNoRoom, n);
    return false;
  }
  return true;
}

bool GLIstream::CanRead(std::uint32_t n) {
  if (buffer_ == nullptr) {
    Fail(Error::kNoBuffer, n);
    return false;
  }
  // Comparing with the bytes left avoids an addition that could overflow.
  if (n > GetRemaining()) {
    Fail(Error::kPastEnd, n);
    return false;
  }
  return true;
}

// Copies bytes just as they lie in memory, without the fixed byte order that WriteUInt32 and
// WriteDouble apply.
bool GLIstream::WriteBytes(const void* source, std::uint32_t n) {
  if (!CanWrite(n)) return false;
  // memcpy may not be given a null pointer even for zero bytes, hence the test.
  if (n != 0) std::memcpy(writable_ + position_, source, n);
  position_ += n;
  return true;
}

bool GLIstream::WriteUInt32(std::uint32_t value) {
  if (!CanWrite(4)) return false;
  PutLittleEndian(writable_ + position_, value, 4);
  position_ += 4;
  return true;
}

bool GLIstream::WriteDouble(double value) {
  if (!CanWrite(8)) return false;
  // The bit pattern is written, so the value comes back exactly, including infinities.
  PutLittleEndian(writable_ + position_, std::bit_cast<std::uint64_t>(value), 8);
  position_ += 8;
  return true;
}

bool GLIstream::WriteChar(char value) {
  if (!CanWrite(1)) return false;
  writable_[position_] = static_cast<unsigned char>(value);
  position_ += 1;
  return true;
}

bool GLIstream::ReadBytes(void* target, std::uint32_t n) {
  if (!CanRead(n)) return false;
  if (n != 0) std::memcpy(target, buffer_ + position_, n);
  position_ += n;
  return true;
}

bool GLIstream::ReadUInt32(std::uint32_t& target) {
  if (!CanRead(4)) return false;
  target = static_cast<std::uint32_t>(GetLittleEndian(buffer_ + position_, 4));
  position_ += 4;
  return true;
}

bool GLIstream::ReadDouble(double& target) {
  if (!CanRead(8)) return false;
  target = std::bit_cast<double>(GetLittleEndian(buffer_ + position_, 8));
  position_ += 8;
  return true;
}

bool GLIstream::ReadChar(char& target) {
  if (!CanRead(1)) return false;
  target = static_cast<char>(buffer_[position_]);
  position_ += 1;
  return true;
}

// Reads an element count and accepts it only if that many elements can still follow, so a caller
// can allocate by it. With 52 bytes left, 4 hold the count and 48 remain: 2 elements of 24 bytes
// pass, 3 are refused.
bool GLIstream::ReadCount(std::uint32_t& count, std::uint32_t elementSize) {
  if (!CanRead(4)) return false;
  const auto value = static_cast<std::uint32_t>(GetLittleEndian(buffer_ + position_, 4));
  const std::uint64_t needed = static_cast<std::uint64_t>(value) * elementSize;
  // CanRead(4) has passed, so the subtraction cannot go below zero; the product is 64-bit and
  // cannot wrap.
  if (needed > GetRemaining() - 4u) {
    Fail(Error::kCountTooLarge, needed);
    return false;
  }
  count = value;
  position_ += 4;
  return true;
}

// Accepts an index only below the limit: with limit 10, 9 passes and 10 is refused. Limit 0
// refuses every index, and a refusal leaves the caller's variable unchanged.
bool GLIstream::ReadIndex(std::uint32_t& index, std::uint32_t limit) {
  if (!CanRead(4)) return false;
  const auto value = static_cast<std::uint32_t>(GetLittleEndian(buffer_ + position_, 4));
  if (value >= limit) {
    Fail(Error::kIndexOutOfRange, value, limit);
    return false;
  }
  index = value;
  position_ += 4;
  return true;
}

std::string GLIstream::GetErrorText() const {
  const std::string at = " at offset " + std::to_string(errorPosition_) + " of a " + std::to_string(size_) +
                         "-byte stream";
  const std::string wanted = std::to_string(errorWanted_);
  switch (lastError_) {
    case Error::kNone: return {};
    case Error::kNoBuffer: return "the stream has no memory block";
    case Error::kReadOnly: return "the stream is read-only: a write of " + wanted + " bytes was refused";
    case Error::kNoRoom: return "no room to write " + wanted + " bytes" + at;
    case Error::kPastEnd: return "the stream ends before " + wanted + " more bytes" + at;
    case Error::kCountTooLarge: return "a count of " + wanted + " bytes of elements runs past the end" + at;
    case Error::kIndexOutOfRange: return "index " + wanted + " is not below the table size " + std::to_string(errorLimit_) + at;
  }
  return "unknown stream error";
}

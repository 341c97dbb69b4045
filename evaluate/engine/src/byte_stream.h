// The little-endian byte encoding of the evaluation files ("itab"): 32-bit integers, IEEE doubles, one-byte bools,
// and counted strings (an int n, then n bytes: the text and one zero byte).
//
// The reader is bounded: it knows how many bytes the stream still holds (or, on a stream that cannot tell, assumes
// a generous cap), refuses counts and lengths that the rest of the stream cannot hold, reads long texts in chunks,
// and treats an early end of the stream as an error. Once a read fails, every later read fails too.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace qor::evaluate {

// True when the stream can be used for a record: no error state and, for a file stream, an open file.
bool StreamUsable(const std::ios& stream);

class ByteWriter {
 public:
  explicit ByteWriter(std::ostream& out) : out_(out) {}

  void Int(std::int32_t value);
  void Unsigned(std::uint32_t value);
  void Short(std::int16_t value);
  void Double(double value);
  void Bool(bool value);
  void Byte(std::uint8_t value);
  // int n = length + 1, the bytes and one zero byte.
  void String(std::string_view text);
  void Bytes(std::string_view bytes);
  bool ok() const { return !out_.fail(); }

 private:
  std::ostream& out_;
};

class ByteReader {
 public:
  // Records nest (sub-columns, sub-items) at most this deep.
  static constexpr int kMaxDepth = 64;

  explicit ByteReader(std::istream& in);

  bool Int(std::int32_t& value);
  bool Unsigned(std::uint32_t& value);
  bool Double(double& value);
  bool Bool(bool& value);
  bool Byte(std::uint8_t& value);
  // A counted string: the text is the bytes before the first zero byte among the n (all of them when there is
  // none; empty for n = 0). A negative n, or one the stream cannot hold, fails.
  bool String(std::string& text);
  // Exactly `count` bytes.
  bool Bytes(std::int64_t count, std::string& bytes);
  // The element count of a list whose elements take at least `minElementSize` bytes each: fails when negative or
  // more than the rest of the stream can hold.
  bool Count(std::int32_t& count, int minElementSize);

  // Depth of nested records; Enter fails beyond kMaxDepth.
  bool Enter();
  void Leave() { --depth_; }

  bool ok() const { return ok_; }
  bool Fail() { ok_ = false; return false; }

 private:
  bool Raw(void* data, std::size_t size);

  std::istream& in_;
  std::int64_t remaining_;  // upper bound of the bytes left
  int depth_ = 0;
  bool ok_ = true;
};

}  // namespace qor::evaluate

// The little-endian byte encoding of the evaluation files ("itab"): 32-bit integers, IEEE doubles, one-byte bools,
// and counted strings (an int n, then n bytes: the text and one zero byte).
//
// The writer collects the bytes in one buffer and hands them to their file or stream in pieces.
// The reader reads a byte span, or a stream through its buffer. It is bounded: it knows how many bytes it still
// holds (or, on a stream that cannot tell, assumes a generous cap), refuses counts and lengths that the rest cannot
// hold, reads long texts of a stream in chunks, and treats an early end as an error. Once a read fails, every
// later read fails too. A stream is left just behind the last byte read.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace qor::evaluate {

// True when the stream can be used for a record: no error state and, for a file stream, an open file.
bool StreamUsable(const std::ios& stream);

class ByteWriter {
 public:
  // Takes a piece of the record; false when it could not be kept (the rest is then not written).
  using Sink = std::function<bool(std::string_view)>;

  // Hands what is written to `sink` in pieces of about kPiece bytes, and the rest at Finish.
  explicit ByteWriter(Sink sink) : sink_(std::move(sink)) {}
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void Int(std::int32_t value) { Put(static_cast<std::uint32_t>(value), 4); }
  void Unsigned(std::uint32_t value) { Put(value, 4); }
  void Short(std::int16_t value) { Put(static_cast<std::uint16_t>(value), 2); }
  void Double(double value);
  void Bool(bool value) { Byte(value ? 1 : 0); }
  void Byte(std::uint8_t value) { Bytes(std::string_view(reinterpret_cast<const char*>(&value), 1)); }
  // int n = length + 1, the bytes and one zero byte.
  void String(std::string_view text);
  void Bytes(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kPiece) Flush();
  }

  // Hands over what is left; false when the sink refused a piece.
  bool Finish();

 private:
  static constexpr std::size_t kPiece = 256 * 1024;

  void Put(std::uint64_t value, int size);
  void Flush();

  Sink sink_;
  std::string buffer_;
  bool ok_ = true;
};

// Writes the record that `write` writes to a ByteWriter onto the stream; false when the stream is unusable or the
// write fails.
template <class Write>
bool WriteRecordTo(std::ostream& out, Write write) {
  if (!StreamUsable(out)) return false;
  ByteWriter writer([&out](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return !out.fail();
  });
  write(writer);
  return writer.Finish();
}

class ByteReader {
 public:
  // Records nest (sub-columns, sub-items) at most this deep.
  static constexpr int kMaxDepth = 64;

  // Reads the span, which must outlive the reader.
  explicit ByteReader(std::string_view bytes);
  // Reads the stream from where it stands.
  explicit ByteReader(std::istream& in);

  bool Int(std::int32_t& value);
  bool Unsigned(std::uint32_t& value);
  bool Double(double& value);
  bool Bool(bool& value);
  bool Byte(std::uint8_t& value);
  // A counted string: the text is the bytes before the first zero byte among the n (all of them when there is
  // none; empty for n = 0). A negative n, or one the rest cannot hold, fails.
  bool String(std::string& text);
  // Exactly `count` bytes.
  bool Bytes(std::int64_t count, std::string& bytes);
  // The element count of a list whose elements take at least `minElementSize` bytes each: fails when negative or
  // more than the rest can hold.
  bool Count(std::int32_t& count, int minElementSize);

  // Depth of nested records; Enter fails beyond kMaxDepth.
  bool Enter();
  void Leave() { --depth_; }

  bool ok() const { return ok_; }
  bool Fail() { ok_ = false; return false; }

 private:
  bool Raw(void* data, std::size_t size);
  bool Little(std::uint64_t& value, int size);

  std::istream* in_ = nullptr;  // null when reading a span
  const char* next_ = nullptr;  // the span's unread bytes
  std::int64_t remaining_;      // upper bound of the bytes left
  int depth_ = 0;
  bool ok_ = true;
};

}  // namespace qor::evaluate

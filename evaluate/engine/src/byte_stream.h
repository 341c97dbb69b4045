// The little-endian byte encoding of the evaluation files ("itab"): 32-bit integers, IEEE doubles, one-byte bools,
// and counted strings (an int n, then n bytes: the text and one zero byte).
//
// The writer collects the bytes in one buffer and hands them to their file or stream in pieces.
// Both keep the common case, a fixed-size field from or into memory, inline.
// The reader reads a byte span, or a stream through its buffer. It is bounded: it knows how many bytes it still
// holds (or, on a stream that cannot tell, assumes a generous cap), refuses counts and lengths that the rest cannot
// hold, reads long texts of a stream in chunks, and treats an early end as an error. Once a read fails, every
// later read fails too. A stream is left just behind the last byte read.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <memory>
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

  // Hands what is written to `sink` in pieces of about kPiece bytes, and the rest at Finish. The buffer grows up to
  // that size as the record needs it, so that a small record costs a small buffer.
  explicit ByteWriter(Sink sink) : sink_(std::move(sink)) {}
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void Int(std::int32_t value) { Put<4>(static_cast<std::uint32_t>(value)); }
  void Unsigned(std::uint32_t value) { Put<4>(value); }
  void Short(std::int16_t value) { Put<2>(static_cast<std::uint16_t>(value)); }
  void Double(double value) { Put<8>(std::bit_cast<std::uint64_t>(value)); }
  void Bool(bool value) { Put<1>(value ? 1u : 0u); }
  void Byte(std::uint8_t value) { Put<1>(value); }
  // int n = length + 1, the bytes and one zero byte.
  void String(std::string_view text) {
    Int(static_cast<std::int32_t>(text.size() + 1));
    Bytes(text);
    Put<1>(0);
  }
  void Bytes(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_) {
      if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      LongBytes(bytes);
    }
  }

  // Hands over what is left; false when the sink refused a piece.
  bool Finish();

 private:
  static constexpr std::size_t kPiece = 256 * 1024;

  // The low `size` bytes of `value`, least significant first.
  template <std::size_t size>
  void Put(std::uint64_t value) {
    if (capacity_ - used_ < size) MakeRoom();
    char* out = buffer_.get() + used_;
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    used_ += size;
  }
  void LongBytes(std::string_view bytes);
  // Room for at least eight more bytes: a larger buffer, or the full one handed over.
  void MakeRoom();
  void Flush();

  Sink sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  bool ok_ = true;
};

// Writes the record that `write` writes to a ByteWriter onto the stream; false when the stream is unusable or the
// write fails.
template <class Write>
[[nodiscard]] bool WriteRecordTo(std::ostream& out, Write write) {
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

  bool Int(std::int32_t& value) {
    std::uint64_t bits;
    if (!Little<4>(bits)) return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
  }
  bool Unsigned(std::uint32_t& value) {
    std::uint64_t bits;
    if (!Little<4>(bits)) return false;
    value = static_cast<std::uint32_t>(bits);
    return true;
  }
  bool Double(double& value) {
    std::uint64_t bits;
    if (!Little<8>(bits)) return false;
    value = std::bit_cast<double>(bits);
    return true;
  }
  bool Bool(bool& value) {
    std::uint64_t bits;
    if (!Little<1>(bits)) return false;
    value = bits != 0;
    return true;
  }
  bool Byte(std::uint8_t& value) {
    std::uint64_t bits;
    if (!Little<1>(bits)) return false;
    value = static_cast<std::uint8_t>(bits);
    return true;
  }
  // A counted string: the text is the bytes before the first zero byte among the n (all of them when there is
  // none; empty for n = 0). A negative n, or one the rest cannot hold, fails.
  bool String(std::string& text) {
    std::int32_t length;
    if (!Int(length)) return false;
    if (in_ != nullptr || length < 0 || length > remaining_) return StreamString(length, text);
    const auto size = static_cast<std::size_t>(length);
    const void* zero = size != 0 ? std::memchr(next_, '\0', size) : nullptr;
    text.assign(next_, zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - next_) : size);
    next_ += size;
    remaining_ -= length;
    return true;
  }
  // Exactly `count` bytes.
  bool Bytes(std::int64_t count, std::string& bytes);
  // The element count of a list whose elements take at least `minElementSize` bytes each: fails when negative or
  // more than the rest can hold.
  bool Count(std::int32_t& count, int minElementSize);

  // Depth of nested records; Enter fails beyond kMaxDepth.
  bool Enter() {
    if (!ok_ || depth_ >= kMaxDepth) return Fail();
    ++depth_;
    return true;
  }
  void Leave() { --depth_; }

  bool ok() const { return ok_; }
  bool Fail() { ok_ = false; return false; }
  // True when every byte of a span has been read; a stream never says so.
  bool SpanRead() const { return in_ == nullptr && remaining_ == 0; }

 private:
  // The next `size` bytes as a little-endian number: straight from the span, else through the stream.
  template <std::size_t size>
  bool Little(std::uint64_t& value) {
    if (in_ != nullptr || !ok_ || remaining_ < static_cast<std::int64_t>(size)) return StreamLittle(value, size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(next_);
    std::uint64_t read = 0;
    for (std::size_t i = size; i-- > 0;) read = (read << 8) | bytes[i];
    value = read;
    next_ += size;
    remaining_ -= static_cast<std::int64_t>(size);
    return true;
  }
  bool Raw(void* data, std::size_t size);
  bool StreamLittle(std::uint64_t& value, std::size_t size);
  bool StreamString(std::int32_t length, std::string& text);

  std::istream* in_ = nullptr;  // null when reading a span
  const char* next_ = nullptr;  // the span's unread bytes
  std::int64_t remaining_;      // upper bound of the bytes left
  int depth_ = 0;
  bool ok_ = true;
};

}  // namespace qor::evaluate

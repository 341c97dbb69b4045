/*
 * Buffers output bytes for a sink and reads bytes back from either a memory span or a stream. The
 * writer collects bytes until its buffer is full at its largest size, then hands them on; Finish
 * must come last, since it delivers the rest and returns the overall result. The reader checks
 * every length against remaining_ before it copies or allocates, so a damaged length fails instead
 * of overrunning the input.
 */
#include "byte_stream.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace qor::evaluate {

namespace {

// The bound assumed for a stream that cannot tell its size.
constexpr std::int64_t kUnknownSizeCap = std::int64_t{1} << 30;
// Long texts and blocks are read in pieces of this size, so a false length costs no more memory than the stream
// really holds.
constexpr std::size_t kChunk = 64 * 1024;

std::uint64_t GetLittleEndian(const unsigned char* bytes, int size) {
  // The highest byte goes in first: bytes 34 12 (hex) give 0x12, then 0x1234, whatever the byte
  // order of the machine.
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::int64_t RemainingBytes(std::istream& in) {
  const std::istream::pos_type here = in.tellg();
  if (here == std::istream::pos_type(-1)) {
    // A failed tellg can leave failbit set, which would make the coming reads fail too; eofbit and
    // badbit stay.
    in.clear(in.rdstate() & ~std::ios::failbit);
    return kUnknownSizeCap;
  }
  in.seekg(0, std::ios::end);
  const std::istream::pos_type end = in.tellg();
  in.seekg(here);
  if (end == std::istream::pos_type(-1) || !in) {
    in.clear();
    // The state has to be cleared first, because seekg does nothing on a failed stream.
    in.seekg(here);
    return kUnknownSizeCap;
  }
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(end - here));
}

}  // namespace

bool StreamUsable(const std::ios& stream) {
  if (!stream.good()) return false;
  if (const auto* file = dynamic_cast<const std::filebuf*>(stream.rdbuf())) return file->is_open();
  return stream.rdbuf() != nullptr;
}

void ByteWriter::Flush() {
  if (ok_ && used_ != 0) ok_ = sink_(std::string_view(buffer_.get(), used_));
  // Emptied even after a failure: LongBytes relies on MakeRoom to free space and would otherwise
  // loop forever.
  used_ = 0;
}

void ByteWriter::MakeRoom() {
  if (capacity_ == kPiece) {
    Flush();
    return;
  }
  // Capacity doubles from at least 4096 bytes up to kPiece, so short outputs stay small.
  const std::size_t capacity = std::min(kPiece, std::max<std::size_t>(2 * capacity_, 4096));
  std::unique_ptr<char[]> buffer(new char[capacity]);
  if (used_ != 0) std::memcpy(buffer.get(), buffer_.get(), used_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

void ByteWriter::LongBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == capacity_) MakeRoom();
    const std::size_t piece = std::min(bytes.size(), capacity_ - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), piece);
    used_ += piece;
    bytes.remove_prefix(piece);
  }
}

bool ByteWriter::Finish() {
  Flush();
  return ok_;
}

ByteReader::ByteReader(std::string_view bytes)
    : next_(bytes.data()), remaining_(static_cast<std::int64_t>(bytes.size())) {}

ByteReader::ByteReader(std::istream& in) : in_(&in), remaining_(RemainingBytes(in)) {}

bool ByteReader::Raw(void* data, std::size_t size) {
  if (!ok_) return false;
  if (static_cast<std::int64_t>(size) > remaining_) return Fail();
  if (in_ == nullptr) {
    if (size != 0) std::memcpy(data, next_, size);
    next_ += size;
  } else {
    in_->read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    // remaining_ may be only the assumed cap, so the stream can still end early here.
    if (static_cast<std::size_t>(in_->gcount()) != size) return Fail();
  }
  remaining_ -= static_cast<std::int64_t>(size);
  return true;
}

bool ByteReader::StreamLittle(std::uint64_t& value, std::size_t size) {
  unsigned char bytes[8];
  if (!Raw(bytes, size)) return false;
  value = GetLittleEndian(bytes, static_cast<int>(size));
  return true;
}

bool ByteReader::Bytes(std::int64_t count, std::string& bytes) {
  bytes.clear();
  if (!ok_) return false;
  if (count < 0 || count > remaining_) return Fail();
  if (in_ == nullptr) {
    const auto size = static_cast<std::size_t>(count);
    bytes.assign(next_, size);
    next_ += size;
    remaining_ -= count;
    return true;
  }
  while (count > 0) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(count, kChunk));
    const std::size_t old = bytes.size();
    bytes.resize(old + piece);
    // On failure the caller is left with a partly filled string.
    if (!Raw(bytes.data() + old, piece)) return false;
    count -= static_cast<std::int64_t>(piece);
  }
  return true;
}

bool ByteReader::StreamString(std::int32_t length, std::string& text) {
  if (in_ == nullptr) return Fail();  // a span's length the rest cannot hold
  std::string bytes;
  if (!Bytes(length, bytes)) return false;
  const std::size_t zero = bytes.find('\0');
  // The text ends at the first zero byte, but the full length is consumed: 5 bytes "ab", zero,
  // "cd" give "ab".
  if (zero != std::string::npos) bytes.resize(zero);
  text = std::move(bytes);
  return true;
}

bool ByteReader::Count(std::int32_t& count, int minElementSize) {
  if (!Int(count)) return false;
  // The product is 64-bit, so it cannot overflow: 1000 elements of at least 4 bytes need 4000
  // remaining. A minimum below 1 counts as 1.
  if (count < 0 || static_cast<std::int64_t>(count) * std::max(minElementSize, 1) > remaining_) return Fail();
  return true;
}

}  // namespace qor::evaluate

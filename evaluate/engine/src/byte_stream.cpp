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
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::int64_t RemainingBytes(std::istream& in) {
  const std::istream::pos_type here = in.tellg();
  if (here == std::istream::pos_type(-1)) {
    in.clear(in.rdstate() & ~std::ios::failbit);
    return kUnknownSizeCap;
  }
  in.seekg(0, std::ios::end);
  const std::istream::pos_type end = in.tellg();
  in.seekg(here);
  if (end == std::istream::pos_type(-1) || !in) {
    in.clear();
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

void ByteWriter::Put(std::uint64_t value, int size) {
  char bytes[8];
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
  Bytes(std::string_view(bytes, static_cast<std::size_t>(size)));
}

void ByteWriter::Flush() {
  if (ok_ && !buffer_.empty()) ok_ = sink_(buffer_);
  buffer_.clear();
}

bool ByteWriter::Finish() {
  Flush();
  return ok_;
}

void ByteWriter::Double(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Put(bits, 8);
}

void ByteWriter::String(std::string_view text) {
  Int(static_cast<std::int32_t>(text.size() + 1));
  Bytes(text);
  Byte(0);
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
    if (static_cast<std::size_t>(in_->gcount()) != size) return Fail();
  }
  remaining_ -= static_cast<std::int64_t>(size);
  return true;
}

bool ByteReader::Little(std::uint64_t& value, int size) {
  unsigned char bytes[8];
  if (!Raw(bytes, static_cast<std::size_t>(size))) return false;
  value = GetLittleEndian(bytes, size);
  return true;
}

bool ByteReader::Int(std::int32_t& value) {
  std::uint64_t bits;
  if (!Little(bits, 4)) return false;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  return true;
}

bool ByteReader::Unsigned(std::uint32_t& value) {
  std::uint64_t bits;
  if (!Little(bits, 4)) return false;
  value = static_cast<std::uint32_t>(bits);
  return true;
}

bool ByteReader::Double(double& value) {
  std::uint64_t bits;
  if (!Little(bits, 8)) return false;
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

bool ByteReader::Bool(bool& value) {
  std::uint8_t byte;
  if (!Byte(byte)) return false;
  value = byte != 0;
  return true;
}

bool ByteReader::Byte(std::uint8_t& value) {
  unsigned char byte;
  if (!Raw(&byte, 1)) return false;
  value = byte;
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
    if (!Raw(bytes.data() + old, piece)) return false;
    count -= static_cast<std::int64_t>(piece);
  }
  return true;
}

bool ByteReader::String(std::string& text) {
  std::int32_t length;
  if (!Int(length)) return false;
  if (in_ == nullptr) {
    if (length < 0 || length > remaining_) return Fail();
    const auto size = static_cast<std::size_t>(length);
    const void* zero = size != 0 ? std::memchr(next_, '\0', size) : nullptr;
    text.assign(next_, zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - next_) : size);
    next_ += size;
    remaining_ -= length;
    return true;
  }
  std::string bytes;
  if (!Bytes(length, bytes)) return false;
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  text = std::move(bytes);
  return true;
}

bool ByteReader::Count(std::int32_t& count, int minElementSize) {
  if (!Int(count)) return false;
  if (count < 0 || static_cast<std::int64_t>(count) * std::max(minElementSize, 1) > remaining_) return Fail();
  return true;
}

bool ByteReader::Enter() {
  if (!ok_) return false;
  if (depth_ >= kMaxDepth) return Fail();
  ++depth_;
  return true;
}

}  // namespace qor::evaluate

/*
 * Turns result-buffer chains into a byte block and back. Writing collects bytes in a string
 * through small little-endian helpers; reading goes through a cursor that moves the caller's
 * offset along, so that chains standing one behind the other can be read in turn. No type tag is
 * stored: both sides choose a value's form from the group code alone, through DxfValueType and
 * ResbufKindOf, so the cases of WriteResbufChain and ReadValue have to agree byte for byte.
 */
#include "resbuf_block.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host_api/resbuf.h"

namespace qor::evaluate {

namespace {

void PutBytes(std::string& block, const void* data, std::size_t size) {
  block.append(static_cast<const char*>(data), size);
}

// Lowest byte first, by shifts, so the block does not depend on the byte order of the machine. The
// code 370 (0x0172) written with size 2 gives the bytes 72 01.
void PutLittleEndian(std::string& block, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) block.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// The double's bit pattern is copied into an integer of the same size and written as eight bytes;
// no rounding takes place, so ReadValue gets back exactly the same value.
void PutDouble(std::string& block, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutLittleEndian(block, bits, 8);
}

// Reads the block's bytes from an offset, never past its end.
class BlockCursor {
 public:
  // Keeps a reference to the caller's offset, not a copy: whatever is taken here is also gone for
  // the caller, even when a later value of the chain fails.
  BlockCursor(std::string_view block, std::size_t& offset) : block_(block), offset_(offset) {}

  bool Take(std::size_t size, const unsigned char*& bytes) {
    // Compares with the bytes left instead of adding size to the offset, so a large size cannot
    // overflow the sum. It needs an offset not beyond the block's end, as the subtraction is
    // unsigned.
    if (block_.size() - offset_ < size) return false;
    bytes = reinterpret_cast<const unsigned char*>(block_.data() + offset_);
    offset_ += size;
    return true;
  }
  bool LittleEndian(int size, std::uint64_t& value) {
    const unsigned char* bytes;
    if (!Take(static_cast<std::size_t>(size), bytes)) return false;
    value = 0;
    // From the last byte down, as the highest one comes last: 72 01 gives 0x01 first, then 0x0172,
    // which is 370.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return true;
  }
  bool Double(double& value) {
    std::uint64_t bits;
    if (!LittleEndian(8, bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }
  // A text up to its zero byte; false when the block ends first.
  bool Text(std::string_view& text) {
    const std::size_t zero = block_.find('\0', offset_);
    if (zero == std::string_view::npos) return false;
    // The view points into the block itself and lasts only as long as the block; ReadValue copies
    // it before use.
    text = block_.substr(offset_, zero - offset_);
    offset_ = zero + 1;
    return true;
  }

 private:
  std::string_view block_;
  std::size_t& offset_;
};

// Reads the value of a node of `code` into it; false for a malformed or cut value.
bool ReadValue(BlockCursor& cursor, resbuf_16& node) {
  const std::uint32_t type = DxfValueType(node.code);
  std::uint64_t bits = 0;
  switch (ResbufKindOf(type)) {
    case kResbufText: {
      std::string_view text;
      if (!cursor.Text(text)) return false;
      // Copied with a zero byte of its own, since the view from the cursor does not count the one
      // in the block.
      node.value.text = static_cast<char*>(std::malloc(text.size() + 1));
      if (node.value.text == nullptr) return false;
      std::memcpy(node.value.text, text.data(), text.size());
      node.value.text[text.size()] = '\0';
      return true;
    }
    case kResbufInt32:
      if (!cursor.LittleEndian(4, bits)) return false;
      // Through the unsigned type of the same width, so that the sign comes back: FF FF FF FF
      // gives -1.
      node.value.int32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
      return true;
    case kResbufInt16:
      if (!cursor.LittleEndian(2, bits)) return false;
      // Narrowed to 16 bits first, then widened with its sign: FD FF is 65533 unsigned and becomes
      // -3.
      node.value.int32 = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
      return true;
    case kResbufSmallInt:
    case kResbufFlag16: {
      if (!cursor.LittleEndian(1, bits)) return false;
      // One byte without a sign, so 0 to 255. Only code 370 gets negative values back, from 250
      // up: -3 is written as 253 and read as 253 - 256 = -3, while 211 stays 211.
      int value = static_cast<int>(bits);
      // Line weights keep their negative codes (by layer, by block, default) in the one byte.
      if (node.code == 370 && value >= 250) value -= 256;
      node.value.int32 = value;
      return true;
    }
    case kResbufBinary: {
      if (!cursor.LittleEndian(2, bits)) return false;
      const auto length = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
      // A negative length has to be refused before the cast to size_t, which would make a huge
      // number of it.
      if (length < 0) return false;
      const unsigned char* bytes;
      if (!cursor.Take(static_cast<std::size_t>(length), bytes)) return false;
      node.value.binary.length = length;
      // At least one byte is asked for, because malloc(0) may return null, which the next line
      // would take for a lack of memory.
      node.value.binary.bytes = static_cast<unsigned char*>(std::malloc(length > 0 ? length : 1));
      if (node.value.binary.bytes == nullptr) return false;
      if (length > 0) std::memcpy(node.value.binary.bytes, bytes, static_cast<std::size_t>(length));
      return true;
    }
    case kResbufPoint:
      // The && keeps the order of the three coordinates and stops at the first one that is cut
      // off.
      return cursor.Double(node.value.point[0]) && cursor.Double(node.value.point[1]) &&
             cursor.Double(node.value.point[2]);
    case kResbufReal:
      return cursor.Double(node.value.real);
    case kResbufInt64:
      if (!cursor.LittleEndian(8, bits)) return false;
      node.value.int64 = static_cast<std::int64_t>(bits);
      return true;
    default:
      // Entity names are never written and unknown codes have no form: the block is malformed.
      return false;
  }
}

}  // namespace

// Goes over the chain twice: first to make sure that each code has a kind, then to write. A null
// chain passes the check and gives the end value alone.
bool WriteResbufChain(const resbuf_16* chain, std::string& block) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (DxfValueType(node->code) == 0) return false;
  }
  std::string entries;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    const std::uint32_t type = DxfValueType(node->code);
    const unsigned kind = ResbufKindOf(type);
    // Neither code nor value is written, so the reader finds no gap. A chain of nothing but such
    // nodes becomes an empty one.
    if (kind == kResbufEntityName || (type & kResbufHandleFlag) != 0) continue;
    PutLittleEndian(entries, static_cast<std::uint16_t>(node->code), 2);
    switch (kind) {
      case kResbufText:
        if (node->value.text != nullptr) PutBytes(entries, node->value.text, std::strlen(node->value.text));
        // The zero byte is written for a null text too; that text comes back as an empty one, not
        // as null.
        entries.push_back('\0');
        break;
      case kResbufInt32:
        PutLittleEndian(entries, static_cast<std::uint32_t>(node->value.int32), 4);
        break;
      case kResbufInt16:
        PutLittleEndian(entries, static_cast<std::uint16_t>(node->value.int16), 2);
        break;
      case kResbufSmallInt:
      case kResbufFlag16:
        // Only the low byte is kept, so values outside one byte do not survive; ReadValue restores
        // the sign for code 370 alone.
        entries.push_back(static_cast<char>(node->value.int16 & 0xFF));
        break;
      case kResbufBinary: {
        // Without bytes the length is written as 0 whatever the node says, so that the length
        // never promises data that does not follow.
        const std::int16_t length = node->value.binary.bytes != nullptr ? node->value.binary.length : 0;
        PutLittleEndian(entries, static_cast<std::uint16_t>(length), 2);
        if (length > 0) PutBytes(entries, node->value.binary.bytes, static_cast<std::size_t>(length));
        break;
      }
      case kResbufPoint:
        for (double coordinate : node->value.point) PutDouble(entries, coordinate);
        break;
      case kResbufReal:
        PutDouble(entries, node->value.real);
        break;
      case kResbufInt64:
        PutLittleEndian(entries, static_cast<std::uint64_t>(node->value.int64), 8);
        break;
      default:
        break;
    }
  }
  block += entries;
  PutLittleEndian(block, static_cast<std::uint16_t>(kResbufBlockEnd), 2);
  return true;
}

void AppendResbufBlock(const std::vector<QvResbufChain>& chains, std::string& block) {
  // A chain holding a code the block has no kind for has no form in it and is left out, as the files written so
  // far leave it out; the others are kept.
  for (const QvResbufChain& chain : chains) static_cast<void>(WriteResbufChain(chain.get(), block));
}

QvResbufChain ReadResbufChain(std::string_view block, std::size_t& offset, bool& ok) {
  ok = false;
  BlockCursor cursor(block, offset);
  QvResbufChain chain;
  resbuf_16* last = nullptr;
  for (;;) {
    std::uint64_t bits;
    if (!cursor.LittleEndian(2, bits)) return nullptr;
    const auto code = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    // The end value stands where the next code would, so it is tested before a node is made for
    // it.
    if (code == kResbufBlockEnd) break;
    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    if (node == nullptr) return nullptr;
    node->code = code;
    // The node joins the chain before its value is read, so that the chain owns it and a failed
    // read frees it with the others.
    if (last == nullptr) {
      chain.reset(node);
    } else {
      last->next = node;
    }
    last = node;
    if (!ReadValue(cursor, *node)) return nullptr;  // frees what was read
  }
  ok = true;
  return chain;
}

std::vector<QvResbufChain> ReadResbufBlock(std::string_view block) {
  std::vector<QvResbufChain> chains;
  std::size_t offset = 0;
  // A chain that succeeds takes at least the two bytes of its end value, so the loop comes to an
  // end. After a failure the start of the next chain is unknown and reading stops. Empty chains
  // are passed over, so the result can be shorter than the list that was written.
  while (offset < block.size()) {
    bool ok = false;
    QvResbufChain chain = ReadResbufChain(block, offset, ok);
    if (!ok) break;
    if (chain != nullptr) chains.push_back(std::move(chain));
  }
  return chains;
}

}  // namespace qor::evaluate

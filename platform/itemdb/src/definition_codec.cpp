/*
 * Converts definitions between a list of groups in memory, a compact byte string and chains of
 * resbuf_16 nodes. EncodeGroups writes a four-byte mark, a count, then the code and value of each
 * group; DecodeGroups reads that layout back and checks lengths before using them. GroupsOfChain
 * copies a chain into groups, while ChainOfGroups and BlockOfGroups go the other way and share
 * FillValue. The kind derived from a group's code decides which value field counts, so the
 * switches on it must stay in step. RecordsOf splits a list into its entities.
 */
#include "itemdb/definition_codec.h"

#include <cmath>
#include <cstring>
#include <new>

namespace qor::itemdb {
namespace {

constexpr char kMagic[4] = {'Q', 'D', 'F', '1'};
constexpr std::size_t kMaxBinary = 32767;

// Appends raw values to a byte vector owned by the caller, which must outlive the writer. Nothing
// is padded or aligned, so a 16-bit code followed by a double takes 10 bytes.
class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  template <typename T>
  void Put(T value) {
    PutBytes(&value, sizeof(T));  // the machines we build for are little-endian
  }
  void PutBytes(const void* data, std::size_t size) {
    // An empty text or chunk may hand in a null pointer, which memcpy must not be given even for
    // zero bytes.
    if (size == 0) return;
    const std::size_t at = out_.size();
    out_.resize(at + size);
    std::memcpy(out_.data() + at, data, size);
  }

 private:
  Bytes& out_;
};

// Walks a byte range it does not own. pos_ stays at or below size_, so the subtraction in the
// bounds checks cannot wrap; a read that fails leaves the position where it was.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  bool Get(T& value) {
    if (size_ - pos_ < sizeof(T)) return false;
    // Copied rather than cast, because a value may start at an odd address in the packed bytes.
    std::memcpy(&value, data_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  // Hands out a pointer into the input instead of a copy, so it is good no longer than the input
  // itself.
  bool GetBytes(std::size_t count, const std::uint8_t*& bytes) {
    if (size_ - pos_ < count) return false;
    bytes = data_ + pos_;
    pos_ += count;
    return true;
  }
  std::size_t left() const { return size_ - pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

// Compares the code and then just the field that its kind uses. Doubles are compared bit by bit,
// so 0.0 and -0.0 differ; the search for repeated entities in compression relies on this exact
// match.
bool Group::operator==(const Group& other) const {
  if (code != other.code) return false;
  switch (kind()) {
    case kResbufText:
      return text == other.text;
    case kResbufBinary:
      return binary == other.binary;
    case kResbufPoint:
      return std::memcmp(point.data(), other.point.data(), sizeof(point)) == 0;
    case kResbufReal:
      return std::memcmp(point.data(), other.point.data(), sizeof(double)) == 0;
    case kResbufEntityName:
      return name == other.name;
    default:
      return integer == other.integer;
  }
}

Group TextGroup(int code, std::string text) {
  Group g;
  g.code = static_cast<std::int16_t>(code);
  g.text = std::move(text);
  return g;
}

Group IntGroup(int code, std::int64_t value) {
  Group g;
  g.code = static_cast<std::int16_t>(code);
  g.integer = value;
  return g;
}

// A real shares the point array and uses its first element, which is where the encoder and
// FillValue look for it.
Group RealGroup(int code, double value) {
  Group g;
  g.code = static_cast<std::int16_t>(code);
  g.point[0] = value;
  return g;
}

Group PointGroup(int code, double x, double y, double z) {
  Group g;
  g.code = static_cast<std::int16_t>(code);
  g.point = {x, y, z};
  return g;
}

// An empty list still gives 8 bytes, the mark and a zero count. One group of a 16-bit kind adds 4
// bytes, two for the code and two for the value, making 12.
Bytes EncodeGroups(const Groups& groups) {
  Bytes out;
  Writer w(out);
  w.PutBytes(kMagic, sizeof(kMagic));
  w.Put(static_cast<std::uint32_t>(groups.size()));
  for (const Group& g : groups) {
    w.Put(g.code);
    unsigned kind = g.kind();
    switch (kind) {
      case kResbufText:
        w.Put(static_cast<std::uint32_t>(g.text.size()));
        w.PutBytes(g.text.data(), g.text.size());
        break;
      case kResbufInt32:
        w.Put(static_cast<std::int32_t>(g.integer));
        break;
      case kResbufInt64:
        w.Put(g.integer);
        break;
      case kResbufBinary:
        w.Put(static_cast<std::uint16_t>(g.binary.size()));
        w.PutBytes(g.binary.data(), g.binary.size());
        break;
      case kResbufPoint:
        for (double d : g.point) w.Put(d);
        break;
      case kResbufReal:
        w.Put(g.point[0]);
        break;
      case kResbufEntityName:
        w.Put(g.name[0]);
        w.Put(g.name[1]);
        break;
      // The 16-bit kinds share this branch. DecodeGroups names them one by one instead, so that a
      // code of unknown kind is refused there.
      default:
        w.Put(static_cast<std::int16_t>(g.integer));
        break;
    }
  }
  return out;
}

// Accepts a byte string as a whole or not at all: a wrong mark, a short value, an unknown kind or
// a leftover byte gives nullopt. A valid string with count 0 gives an empty list, which callers
// must tell apart from nullopt.
std::optional<Groups> DecodeGroups(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return std::nullopt;
  Reader r(data, size);
  const std::uint8_t* magic = nullptr;
  std::uint32_t count = 0;
  if (!r.GetBytes(sizeof(kMagic), magic) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) return std::nullopt;
  // A group needs at least the two bytes of its code, so 10 remaining bytes can hold no more than
  // 5 groups. Checking this first keeps a damaged count from making reserve ask for a huge amount
  // of memory.
  if (!r.Get(count) || count > r.left() / sizeof(std::int16_t)) return std::nullopt;
  Groups groups;
  groups.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    Group g;
    if (!r.Get(g.code)) return std::nullopt;
    unsigned kind = g.kind();
    switch (kind) {
      case kResbufText: {
        std::uint32_t length = 0;
        const std::uint8_t* bytes = nullptr;
        if (!r.Get(length) || !r.GetBytes(length, bytes)) return std::nullopt;
        // Chain texts end at their first zero byte, so a text with one inside would come out
        // shortened after FillValue.
        if (std::memchr(bytes, 0, length) != nullptr) return std::nullopt;
        g.text.assign(reinterpret_cast<const char*>(bytes), length);
        break;
      }
      case kResbufInt32: {
        std::int32_t v = 0;
        if (!r.Get(v)) return std::nullopt;
        g.integer = v;
        break;
      }
      case kResbufInt64:
        if (!r.Get(g.integer)) return std::nullopt;
        break;
      case kResbufInt16:
      case kResbufSmallInt:
      case kResbufFlag16: {
        std::int16_t v = 0;
        if (!r.Get(v)) return std::nullopt;
        g.integer = v;
        break;
      }
      case kResbufBinary: {
        std::uint16_t length = 0;
        const std::uint8_t* bytes = nullptr;
        // The chain node takes the length as a signed 16-bit number, so a chunk above 32767 bytes
        // could not be handed out again.
        if (!r.Get(length) || length > kMaxBinary || !r.GetBytes(length, bytes)) return std::nullopt;
        g.binary.assign(bytes, bytes + length);
        break;
      }
      case kResbufPoint:
        for (double& d : g.point) {
          // Infinities and NaN are refused here and in GroupsOfChain, so neither way in lets them
          // reach a definition.
          if (!r.Get(d) || !std::isfinite(d)) return std::nullopt;
        }
        break;
      case kResbufReal:
        if (!r.Get(g.point[0]) || !std::isfinite(g.point[0])) return std::nullopt;
        break;
      case kResbufEntityName:
        if (!r.Get(g.name[0]) || !r.Get(g.name[1])) return std::nullopt;
        break;
      default:
        return std::nullopt;  // a code of no known kind
    }
    groups.push_back(std::move(g));
  }
  // Bytes left after the last group mean that the count and the content disagree.
  if (r.left() != 0) return std::nullopt;
  return groups;
}

// Copies the values out, so the groups do not depend on the chain afterwards. A null chain gives
// an empty list; an unknown kind, a number that is not finite or a chunk without its bytes gives
// nullopt.
std::optional<Groups> GroupsOfChain(const resbuf_16* chain) {
  Groups groups;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    Group g;
    g.code = node->code;
    unsigned kind = g.kind();
    switch (kind) {
      case kResbufText:
        // A null text pointer becomes an empty text rather than an error.
        if (node->value.text != nullptr) g.text = node->value.text;
        break;
      case kResbufInt32:
        g.integer = node->value.int32;
        break;
      case kResbufInt64:
        g.integer = node->value.int64;
        break;
      case kResbufInt16:
      case kResbufSmallInt:
      case kResbufFlag16:
        g.integer = node->value.int16;
        break;
      case kResbufBinary: {
        int length = node->value.binary.length;
        if (length < 0 || (length > 0 && node->value.binary.bytes == nullptr)) return std::nullopt;
        if (length > 0) g.binary.assign(node->value.binary.bytes, node->value.binary.bytes + length);
        break;
      }
      case kResbufPoint:
        for (int k = 0; k < 3; ++k) {
          if (!std::isfinite(node->value.point[k])) return std::nullopt;
          g.point[k] = node->value.point[k];
        }
        break;
      case kResbufReal:
        if (!std::isfinite(node->value.real)) return std::nullopt;
        g.point[0] = node->value.real;
        break;
      case kResbufEntityName:
        g.name = {node->value.name[0], node->value.name[1]};
        break;
      default:
        return std::nullopt;
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

namespace {

// Fills a node's value; texts and chunks point at `text` / `bytes`, which the caller provides.
void FillValue(resbuf_16& node, const Group& g, char* text, unsigned char* bytes) {
  switch (g.kind()) {
    case kResbufText:
      std::memcpy(text, g.text.data(), g.text.size());
      text[g.text.size()] = '\0';
      node.value.text = text;
      break;
    case kResbufInt32:
      node.value.int32 = static_cast<std::int32_t>(g.integer);
      break;
    case kResbufInt64:
      node.value.int64 = g.integer;
      break;
    case kResbufBinary:
      node.value.binary.length = static_cast<std::int16_t>(g.binary.size());
      if (!g.binary.empty()) std::memcpy(bytes, g.binary.data(), g.binary.size());
      node.value.binary.bytes = g.binary.empty() ? nullptr : bytes;
      break;
    case kResbufPoint:
      for (int k = 0; k < 3; ++k) node.value.point[k] = g.point[k];
      break;
    case kResbufReal:
      node.value.real = g.point[0];
      break;
    case kResbufEntityName:
      node.value.name[0] = g.name[0];
      node.value.name[1] = g.name[1];
      break;
    default:
      // 16-bit kinds are kept sign-extended in the 32-bit word, as the chain functions keep them.
      node.value.int32 = static_cast<std::int16_t>(g.integer);
      break;
  }
}

}  // namespace

// Builds a chain with a separate allocation for each node, text and non-empty chunk. An empty list
// gives a null chain, and running out of memory throws.
ChainPtr ChainOfGroups(const Groups& groups) {
  ChainPtr head;
  resbuf_16* tail = nullptr;
  for (const Group& g : groups) {
    // Zeroed memory leaves `next` and the value pointers null, so the last node ends the chain and
    // a half-filled node holds no stray pointer.
    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    if (node == nullptr) throw std::bad_alloc();
    // The node joins the chain before its text or chunk is allocated, so that `head` already owns
    // it if that allocation throws.
    if (tail == nullptr) {
      head.reset(node);
    } else {
      tail->next = node;
    }
    tail = node;
    node->code = g.code;
    char* text = nullptr;
    unsigned char* bytes = nullptr;
    if (g.kind() == kResbufText) {
      text = static_cast<char*>(std::malloc(g.text.size() + 1));
      if (text == nullptr) throw std::bad_alloc();
    } else if (g.kind() == kResbufBinary && !g.binary.empty()) {
      bytes = static_cast<unsigned char*>(std::malloc(g.binary.size()));
      if (bytes == nullptr) throw std::bad_alloc();
    }
    FillValue(*node, g, text, bytes);
  }
  return head;
}

// Lays the whole chain in one string allocation: first the nodes as an array, then the texts and
// chunks in group order. The nodes hold absolute addresses into the block, so its bytes cannot be
// copied elsewhere and used there. Null stands for an empty list as well as for failure, so
// callers test for empty first.
BSTR BlockOfGroups(const Groups& groups) {
  if (groups.empty()) return nullptr;
  std::size_t size = groups.size() * sizeof(resbuf_16);
  for (const Group& g : groups) {
    // The extra byte is the closing zero: "LINE" takes 5 bytes after the nodes.
    if (g.kind() == kResbufText) size += g.text.size() + 1;
    if (g.kind() == kResbufBinary) size += g.binary.size();
  }
  // Checked before the cast to UINT, which could otherwise cut the size short.
  if (size > 0x7FFF0000u) return nullptr;
  BSTR block = SysAllocStringByteLen(nullptr, static_cast<UINT>(size));
  if (block == nullptr) return nullptr;
  auto* nodes = reinterpret_cast<resbuf_16*>(block);
  char* data = reinterpret_cast<char*>(block) + groups.size() * sizeof(resbuf_16);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    resbuf_16& node = nodes[i];
    node.next = i + 1 < groups.size() ? &nodes[i + 1] : nullptr;
    node.code = g.code;
    // Both pointers name the same place, since a group uses either the text or the chunk. The
    // steps below must match the sizes added up above, or the data would run past the block.
    FillValue(node, g, data, reinterpret_cast<unsigned char*>(data));
    if (g.kind() == kResbufText) data += g.text.size() + 1;
    if (g.kind() == kResbufBinary) data += g.binary.size();
  }
  return block;
}

// A group with code 0 opens a record, and `end` is one past its last group. Codes 0, 8, 10, 0, 8
// give the records 0 to 3 and 3 to 5; groups before the first 0 belong to none.
std::vector<Record> RecordsOf(const Groups& groups) {
  std::vector<Record> records;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].code == 0) {
      if (!records.empty()) records.back().end = i;
      // The record runs to the end of the list until a later code 0 shortens it.
      records.push_back({i, groups.size()});
    }
  }
  return records;
}

}  // namespace qor::itemdb

/*
 * Copies, compares, searches and prints linked chains of resbuf_16 nodes, and turns handles into
 * hexadecimal text and back. A node's group code decides which member of its value is in use, so
 * comparing and printing first map the code to a kind and read only that member. A record runs
 * from a group-0 node to the next one or the chain's end. The record functions return pointers
 * into the caller's chain, which must outlive them.
 */
#include "host/chain.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

#include "value_types.h"

namespace qor::host {

Chain CopyChain(const resbuf_16* chain) {
  if (chain == nullptr) return Chain();
  Chain copy(CopyResbufs(chain));
  std::size_t sourceCount = 0;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) ++sourceCount;
  std::size_t copyCount = 0;
  for (const resbuf_16* node = copy.get(); node != nullptr; node = node->next) ++copyCount;
  // The copy is checked by its length: if 5 nodes went in and 4 came out, a node was left behind,
  // and the caller gets an exception instead of a chain with groups missing.
  if (copyCount != sourceCount) throw std::runtime_error("a chain with a node of unknown group code cannot be copied");
  return copy;
}

namespace {

// Looks up the kind by the code of `a` alone, so both nodes must have the same code; the callers
// compare the codes first.
bool ValuesEqual(const resbuf_16& a, const resbuf_16& b) {
  std::uint32_t type = ValueTypeOf(a.code);
  switch (ResbufKindOf(type)) {
    case kResbufText:
      // TextOf turns a null text into an empty view, so a node without a text equals one with an
      // empty text.
      return TextOf(&a) == TextOf(&b);
    case kResbufBinary:
      return a.value.binary.length == b.value.binary.length &&
             (a.value.binary.length <= 0 ||
              std::memcmp(a.value.binary.bytes, b.value.binary.bytes, a.value.binary.length) == 0);
    case kResbufPoint:
      // Compared bit for bit, as reals are below: 0.0 and -0.0 differ, and two NaNs are equal when
      // their bits are.
      return std::memcmp(a.value.point, b.value.point, sizeof a.value.point) == 0;
    case kResbufReal:
      return std::memcmp(&a.value.real, &b.value.real, sizeof a.value.real) == 0;
    case kResbufInt16:
    case kResbufSmallInt:
    case kResbufFlag16:
      return a.value.int16 == b.value.int16;
    case kResbufInt32:
      return a.value.int32 == b.value.int32;
    case kResbufInt64:
      return a.value.int64 == b.value.int64;
    case kResbufEntityName:
      return a.value.name[0] == b.value.name[0] && a.value.name[1] == b.value.name[1];
    default:
      return true;
  }
}

}  // namespace

bool ChainsEqual(const resbuf_16* a, const resbuf_16* b) {
  for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
    if (a->code != b->code || !ValuesEqual(*a, *b)) return false;
  }
  return a == nullptr && b == nullptr;
}

bool ChainsEqualApartFromMarkers(const resbuf_16* a, const resbuf_16* b) {
  constexpr std::int16_t kMarker = 100;
  for (;; a = a->next, b = b->next) {
    while (a != nullptr && a->code == kMarker) a = a->next;
    while (b != nullptr && b->code == kMarker) b = b->next;
    // Both sides have skipped their markers by now, so markers left at the end of one chain do not
    // make it longer than the other.
    if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
    if (a->code != b->code || !ValuesEqual(*a, *b)) return false;
  }
}

std::string DescribeChain(const resbuf_16* chain) {
  std::string out;
  // Wide enough for a point: three numbers of at most 24 characters each in %.17g, two spaces and
  // the zero byte make 75.
  char buffer[96];
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    out += "(" + std::to_string(node->code) + " . ";
    switch (ValueKindOf(node->code)) {
      case kResbufText:
        out += "\"" + std::string(TextOf(node)) + "\"";
        break;
      case kResbufPoint:
        std::snprintf(buffer, sizeof buffer, "%.17g %.17g %.17g", node->value.point[0], node->value.point[1],
                      node->value.point[2]);
        out += buffer;
        break;
      case kResbufReal:
        std::snprintf(buffer, sizeof buffer, "%.17g", node->value.real);
        out += buffer;
        break;
      case kResbufInt16:
      case kResbufSmallInt:
      case kResbufFlag16:
        out += std::to_string(node->value.int16);
        break;
      case kResbufInt32:
        out += std::to_string(node->value.int32);
        break;
      case kResbufInt64:
        out += std::to_string(node->value.int64);
        break;
      case kResbufBinary:
        out += "<" + std::to_string(node->value.binary.length) + " bytes>";
        break;
      case kResbufEntityName:
        out += "<" + std::to_string(node->value.name[0]) + " " + std::to_string(node->value.name[1]) + ">";
        break;
      default:
        out += "?";
        break;
    }
    out += ")\n";
  }
  return out;
}

std::string_view TextOf(const resbuf_16* node) {
  if (node == nullptr || ValueKindOf(node->code) != kResbufText || node->value.text == nullptr) return {};
  return node->value.text;
}

std::vector<const resbuf_16*> Records(const resbuf_16* chain) {
  std::vector<const resbuf_16*> records;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 0) records.push_back(node);
  }
  return records;
}

const resbuf_16* FindInRecord(const resbuf_16* record, int code) {
  for (const resbuf_16* node = record; node != nullptr; node = node->next) {
    // The record's own group 0 must not end the search; asking for code 0 therefore returns the
    // record's first node.
    if (node != record && node->code == 0) break;
    if (node->code == code) return node;
  }
  return nullptr;
}

std::string_view RecordType(const resbuf_16* record) {
  return record != nullptr && record->code == 0 ? TextOf(record) : std::string_view();
}

std::string FormatHandle(Handle handle) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, handle, 16);
  std::string text(buffer, result.ptr);
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Read digit by digit (every entity's handle is read as a drawing loads): up to 16 digits always fit.
std::optional<Handle> ParseHandle(std::string_view text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  Handle value = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else
      return std::nullopt;
    // Each digit adds four bits: "1F" gives 1, then 1 << 4 | 15 = 31.
    value = value << 4 | digit;
  }
  return value;
}

}  // namespace qor::host

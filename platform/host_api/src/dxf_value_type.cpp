#include <array>

#include "host_api/resbuf.h"

namespace {

constexpr int kFirstCode = -5;
constexpr int kLastCode = 5023;

struct CodeRange {
  int first;
  int last;
  std::uint32_t type;
};

// Every group code not covered here is a point (0x608).
// clang-format off
constexpr CodeRange kRanges[] = {
    // text
    {-5, -4, 0x100}, {0, 4, 0x100}, {6, 9, 0x100}, {100, 100, 0x100}, {102, 102, 0x100}, {105, 105, 0x100},
    {300, 309, 0x100}, {390, 399, 0x100}, {410, 419, 0x100}, {430, 439, 0x100}, {470, 479, 0x100},
    {999, 1003, 0x100}, {1005, 1009, 0x100}, {5005, 5005, 0x100},
    // handle text
    {5, 5, 0x10100}, {320, 369, 0x10100},
    // entity name
    {-3, -1, 0x908}, {5006, 5006, 0x908},
    // real
    {20, 49, 0x708}, {59, 59, 0x708}, {120, 149, 0x708}, {220, 239, 0x708}, {460, 469, 0x708},
    {1020, 1059, 0x708}, {5001, 5001, 0x708},
    // angle
    {50, 58, 0x20708}, {5004, 5004, 0x20708},
    // 16-bit integers and flags
    {60, 79, 0x302}, {170, 179, 0x302}, {400, 409, 0x302}, {1060, 1070, 0x302}, {5003, 5003, 0x302},
    {270, 289, 0x402}, {370, 389, 0x402},
    {290, 299, 0x802},
    // 32-bit integer
    {90, 99, 0x204}, {420, 429, 0x204}, {440, 459, 0x204}, {1071, 1071, 0x204}, {5010, 5010, 0x204},
    // 64-bit integer
    {160, 169, 0xa08},
    // binary chunk
    {310, 319, 0x500}, {1004, 1004, 0x500},
};
// clang-format on

using TypeTable = std::array<std::uint32_t, kLastCode - kFirstCode + 1>;

// Built when compiling: the value type is looked up for every node copied, compared or freed, and a table built
// at first use would be checked for being built on each of them.
constexpr TypeTable BuildTable() {
  TypeTable table{};
  for (std::uint32_t& type : table) type = 0x608;
  for (const CodeRange& r : kRanges) {
    for (int code = r.first; code <= r.last; ++code) table[code - kFirstCode] = r.type;
  }
  return table;
}

constexpr TypeTable kTable = BuildTable();

}  // namespace

std::uint32_t DxfValueType(int code) {
  if (code < kFirstCode || code > kLastCode) return 0;
  return kTable[code - kFirstCode];
}

/*
 * Pins the mapping from group codes to type words. One test compares listed codes with their exact
 * words, a second sweeps a whole range of codes for words outside the known set, and a third reads
 * kind, size and flags back out of single words. The first two work together: the listed edges fix
 * where a word changes, and the sweep covers the codes between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "host_api/resbuf.h"

namespace {

struct TypeRow {
  int code;
  std::uint32_t type;
};

// The edges of every range of the table, and codes in the gaps that fall to the point kind.
const TypeRow kTypeRows[] = {
    {-6, 0},         {-5, 0x100},    {-4, 0x100},    {-3, 0x908},    {-1, 0x908},   {0, 0x100},    {4, 0x100},
    {5, 0x10100},    {6, 0x100},     {9, 0x100},     {10, 0x608},    {19, 0x608},   {20, 0x708},   {49, 0x708},
    {50, 0x20708},   {58, 0x20708},  {59, 0x708},    {60, 0x302},    {79, 0x302},   {80, 0x608},   {89, 0x608},
    {90, 0x204},     {99, 0x204},    {100, 0x100},   {101, 0x608},   {102, 0x100},  {103, 0x608},  {105, 0x100},
    {110, 0x608},    {119, 0x608},   {120, 0x708},   {149, 0x708},   {150, 0x608},  {160, 0xa08},  {169, 0xa08},
    {170, 0x302},    {179, 0x302},   {180, 0x608},   {210, 0x608},   {220, 0x708},  {239, 0x708},  {240, 0x608},
    {270, 0x402},    {289, 0x402},   {290, 0x802},   {299, 0x802},   {300, 0x100},  {309, 0x100},  {310, 0x500},
    {319, 0x500},    {320, 0x10100}, {330, 0x10100}, {369, 0x10100}, {370, 0x402},  {389, 0x402},  {390, 0x100},
    {399, 0x100},    {400, 0x302},   {409, 0x302},   {410, 0x100},   {419, 0x100},  {420, 0x204},  {429, 0x204},
    {430, 0x100},    {439, 0x100},   {440, 0x204},   {459, 0x204},   {460, 0x708},  {469, 0x708},  {470, 0x100},
    {479, 0x100},    {480, 0x608},   {998, 0x608},   {999, 0x100},   {1000, 0x100}, {1003, 0x100}, {1004, 0x500},
    {1005, 0x100},   {1009, 0x100},  {1010, 0x608},  {1019, 0x608},  {1020, 0x708}, {1059, 0x708}, {1060, 0x302},
    {1070, 0x302},   {1071, 0x204},  {1072, 0x608},  {5000, 0x608},  {5001, 0x708}, {5002, 0x608}, {5003, 0x302},
    {5004, 0x20708}, {5005, 0x100},  {5006, 0x908},  {5007, 0x608},  {5009, 0x608}, {5010, 0x204}, {5011, 0x608},
    {5023, 0x608},   {5024, 0},      {-32768, 0},    {32767, 0},
};

TEST(DxfValueType, EveryRangeEdge) {
  for (const TypeRow& row : kTypeRows) {
    EXPECT_EQ(DxfValueType(row.code), row.type) << "group code " << row.code;
  }
}

// The sweep checks only that a word is one of the set, not that it is the right one for its code.
// It runs from -5 to 5023 because the codes just outside, -6 and 5024, map to 0, which is not in
// the set.
TEST(DxfValueType, EveryCodeInRangeHasAKnownWord) {
  // These are the nonzero words of kTypeRows; a word new to the mapping has to be added here too,
  // or the sweep fails.
  const std::uint32_t known[] = {0x100, 0x10100, 0x908, 0x708, 0x20708, 0x302,
                                 0x402, 0x802,   0x204, 0xa08, 0x500,   0x608};
  for (int code = -5; code <= 5023; ++code) {
    std::uint32_t type = DxfValueType(code);
    EXPECT_NE(std::find(std::begin(known), std::end(known), type), std::end(known)) << "group code " << code;
  }
}

TEST(DxfValueType, WordFieldsReadBack) {
  std::uint32_t handle = DxfValueType(330);
  EXPECT_EQ(ResbufKindOf(handle), kResbufText);
  // Code 330 has the word 0x10100 and code 300 has 0x100, so the two differ only in the bit
  // 0x10000.
  EXPECT_NE(handle & kResbufHandleFlag, 0u);
  std::uint32_t angle = DxfValueType(50);
  EXPECT_EQ(ResbufKindOf(angle), kResbufReal);
  EXPECT_EQ(ResbufSizeOf(angle), 8u);
  EXPECT_NE(angle & kResbufAngleFlag, 0u);
  EXPECT_EQ(ResbufKindOf(DxfValueType(10)), kResbufPoint);
  // Code 62 lies between the listed edges 60 and 79, whose word is 0x302.
  EXPECT_EQ(ResbufSizeOf(DxfValueType(62)), 2u);
  EXPECT_EQ(ResbufKindOf(DxfValueType(-1)), kResbufEntityName);
}

}  // namespace

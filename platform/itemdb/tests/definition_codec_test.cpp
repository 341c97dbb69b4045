// The byte form and the chain forms of definitions.
#include "itemdb/definition_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace qor::itemdb {
namespace {

// One group of every kind a definition can hold.
Groups EveryKind() {
  Group binary;
  binary.code = 310;
  binary.binary = {0x00, 0x01, 0xFF};
  Group name;
  name.code = -1;
  name.name = {0x1234, -7};
  return {TextGroup(0, "LINE"),     TextGroup(8, "DEFPOINTS"), IntGroup(62, -7),      IntGroup(90, 123456),
          IntGroup(160, 1LL << 40), IntGroup(280, 3),          IntGroup(290, 1),      RealGroup(40, 2.5),
          RealGroup(50, 90.0),      PointGroup(10, 1, 2, 3),   TextGroup(1, "\x8A\xE8\xF8"), binary,
          name,                     TextGroup(1000, ""),       IntGroup(1070, 32767)};
}

TEST(DefinitionBytes, RoundTripKeepsEveryKindOfGroup) {
  Groups groups = EveryKind();
  Bytes bytes = EncodeGroups(groups);
  std::optional<Groups> back = DecodeGroups(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, groups);
  EXPECT_EQ(EncodeGroups(*back), bytes);
}

TEST(DefinitionBytes, GoldenLayout) {
  Groups groups = {TextGroup(0, "LINE"), IntGroup(62, 7), PointGroup(10, 1, 0, 0)};
  Bytes expected = {'Q', 'D', 'F', '1', 3, 0, 0, 0,          // magic, group count
                    0, 0, 4, 0, 0, 0, 'L', 'I', 'N', 'E',  // code 0, text length 4
                    62, 0, 7, 0};                          // code 62, 16-bit 7
  expected.insert(expected.end(), {10, 0});
  const double point[3] = {1, 0, 0};
  const auto* p = reinterpret_cast<const std::uint8_t*>(point);
  expected.insert(expected.end(), p, p + sizeof point);
  EXPECT_EQ(EncodeGroups(groups), expected);
}

TEST(DefinitionBytes, EveryTruncationAndAnyTrailingByteIsRefused) {
  Bytes bytes = EncodeGroups(EveryKind());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(DecodeGroups(bytes.data(), size)) << "cut to " << size << " bytes";
  }
  Bytes longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(DecodeGroups(longer));
}

TEST(DefinitionBytes, ForeignBytesAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case kCases[] = {
      {"no magic", {'X', 'D', 'F', '1', 0, 0, 0, 0}},
      {"a code of no kind", {'Q', 'D', 'F', '1', 1, 0, 0, 0, 0x70, 0x17, 0, 0}},  // 6000
      {"a text with a zero byte", {'Q', 'D', 'F', '1', 1, 0, 0, 0, 1, 0, 2, 0, 0, 0, 'a', 0}},
      {"a count beyond the bytes", {'Q', 'D', 'F', '1', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}},
      {"a binary chunk too long", {'Q', 'D', 'F', '1', 1, 0, 0, 0, 0x36, 1, 0x00, 0x80}},
  };
  for (const Case& c : kCases) EXPECT_FALSE(DecodeGroups(c.bytes)) << c.what;
  EXPECT_FALSE(DecodeGroups(nullptr, 0));
}

TEST(DefinitionBytes, RealsThatAreNotFiniteAreRefused) {
  // Such a coordinate passed on to the previews' tessellator and view extents.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Groups kBad[] = {{TextGroup(0, "LINE"), PointGroup(10, 0, nan, 0)},
                         {TextGroup(0, "LINE"), PointGroup(11, -inf, 0, 0)},
                         {TextGroup(0, "CIRCLE"), RealGroup(40, inf)},
                         {TextGroup(0, "CIRCLE"), RealGroup(40, nan)}};
  for (const Groups& groups : kBad) {
    EXPECT_FALSE(DecodeGroups(EncodeGroups(groups))) << groups[1].code;
    ChainPtr chain = ChainOfGroups(groups);
    EXPECT_FALSE(GroupsOfChain(chain.get())) << groups[1].code;
  }
  const Groups huge = {TextGroup(0, "LINE"), PointGroup(10, 1e300, -1e300, 0)};
  EXPECT_TRUE(DecodeGroups(EncodeGroups(huge))) << "finite values are the drawing's own business";
}

TEST(DefinitionChains, HeapChainAndBlockHoldTheSameNodes) {
  Groups groups = EveryKind();
  ChainPtr chain = ChainOfGroups(groups);
  std::optional<Groups> fromChain = GroupsOfChain(chain.get());
  ASSERT_TRUE(fromChain);
  EXPECT_EQ(*fromChain, groups);

  BSTR block = BlockOfGroups(groups);
  ASSERT_NE(block, nullptr);
  const auto* first = reinterpret_cast<const resbuf_16*>(block);
  const char* begin = reinterpret_cast<const char*>(block);
  const char* end = begin + SysStringByteLen(block);
  // Every node, text and chunk lies inside the block.
  for (const resbuf_16* node = first; node != nullptr; node = node->next) {
    const char* at = reinterpret_cast<const char*>(node);
    EXPECT_TRUE(at >= begin && at + sizeof(resbuf_16) <= end);
    if (ResbufKindOf(DxfValueType(node->code)) == kResbufText) {
      EXPECT_TRUE(node->value.text >= begin && node->value.text + std::strlen(node->value.text) < end);
    }
  }
  std::optional<Groups> fromBlock = GroupsOfChain(first);
  ASSERT_TRUE(fromBlock);
  EXPECT_EQ(*fromBlock, groups);
  // The block copies to a chain of the caller's own, as any chain does.
  resbuf_16* copy = CopyResbufChain(first, false, false, false);
  EXPECT_EQ(*GroupsOfChain(copy), groups);
  ReleaseResbufs(copy);
  SysFreeString(block);
}

TEST(DefinitionChains, RecordsStartAtTheTypeGroups) {
  Groups groups = {TextGroup(8, "0"), TextGroup(0, "LINE"), TextGroup(8, "0"), TextGroup(0, "ARC"),
                   RealGroup(40, 1)};
  std::vector<Record> records = RecordsOf(groups);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].begin, 1u);
  EXPECT_EQ(records[0].end, 3u);
  EXPECT_EQ(records[1].begin, 3u);
  EXPECT_EQ(records[1].end, 5u);
}

}  // namespace
}  // namespace qor::itemdb

// A value of the item data looked up in one walk (XdataGetValue) against the item data read whole
// (ReadItemDataNodes): the item ID or the first pair with the key.
#include "host_api/item_data_nodes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "host_api/resbuf_chain.h"

namespace {

struct Group {
  int code;
  std::string text;
};

ResbufChain Chain(const std::vector<Group>& groups) {
  resbuf_16* head = nullptr;
  for (const Group& group : groups) {
    const char* text = group.code == 1070 ? nullptr : group.text.c_str();
    EXPECT_TRUE(NewResbuf(ResbufTail(&head), group.code, text));
  }
  return ResbufChain(head);
}

// What the whole reading answers: the ID for "ID" where the data has one, else the first pair's value.
int ReadWhole(const resbuf_16* chain, const std::string& key, std::string& value) {
  if (chain == nullptr) return -1;
  const ItemDataNodes nodes = ReadItemDataNodes(chain);
  const bool id = key == "ID" || key == "id" || key == "Id";
  const resbuf_16* found = nodes.id != nullptr && id ? nodes.id : nodes.ValueOf(key);
  if (found == nullptr) return 0;
  value = found->value.text;
  return 1;
}

TEST(ItemDataNodesTest, TheIdComesBeforeAKeyNamedIdWhereverItStands) {
  // The first block opens with a matrix (no ID), holds a pair "id"; the second block's first text is the ID.
  const ResbufChain chain = Chain({{1001, "QOR_DATA"},
                                   {1000, "x@1x2"},
                                   {1000, "m1"},
                                   {1000, "m2"},
                                   {1000, "id"},
                                   {1000, "pair"},
                                   {1001, "QOR_DATA"},
                                   {1000, "ZKA0000-0001"},
                                   {1000, "DN"},
                                   {1000, "150"}});
  std::string value;
  EXPECT_EQ(XdataGetValue(chain.get(), "ID", value), 1);
  EXPECT_EQ(value, "ZKA0000-0001");
  EXPECT_EQ(XdataGetValue(chain.get(), "dn", value), 1);
  EXPECT_EQ(value, "150");
  EXPECT_EQ(XdataGetValue(chain.get(), "m1", value), 0) << "a matrix's texts are no keys";
  EXPECT_EQ(XdataGetValue(nullptr, "ID", value), -1);
}

TEST(ItemDataNodesTest, GeneratedDataAnswersAsTheWholeReading) {
  std::mt19937 random(89);
  const std::vector<std::string> keys = {"ID",    "id",    "DN",    "dn",   "_SLOPE", "x@1x2",
                                         "x@2x1", "x@0x3", "x@1X2", "x@1x", "150",    "A"};
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  for (int round = 0; round < 2000; ++round) {
    std::vector<Group> groups;
    const int count = std::uniform_int_distribution<int>(0, 24)(random);
    for (int i = 0; i < count; ++i) {
      const int kind = std::uniform_int_distribution<int>(0, 9)(random);
      if (kind == 0) {
        groups.push_back({1001, pick({"QOR_DATA", "qor_data", "OTHER"})});
      } else if (kind == 1) {
        groups.push_back({1070, ""});
      } else {
        groups.push_back({1000, pick(keys) + (kind == 2 ? std::to_string(i) : std::string())});
      }
    }
    const ResbufChain chain = Chain(groups);
    for (const std::string& key : keys) {
      std::string expected = "untouched";
      std::string value = "untouched";
      const int expectedResult = ReadWhole(chain.get(), key, expected);
      ASSERT_EQ(XdataGetValue(chain.get(), key, value), expectedResult) << "round " << round << ", key " << key;
      EXPECT_EQ(value, expected) << "round " << round << ", key " << key;
    }
  }
}

// A first text with "@" second (and more than two characters) is a marker; its size is read only as written:
// digits, "x", digits.
TEST(ItemDataNodesTest, AMarkerIsReadOnlyAsRowsXColumns) {
  struct Case {
    const char* text;
    TableMarker::Kind kind;
    std::size_t rows, columns;
  };
  const Case cases[] = {
      {"E@3x10", TableMarker::kTable, 3, 10},
      {"E@0x10", TableMarker::kTable, 0, 10},  // what the electric line dialog writes for a table of no rows
      {"Q@1x1", TableMarker::kTable, 1, 1},
      {"E@999999999x1", TableMarker::kTable, 999999999, 1},
      {"VPH0000-0006", TableMarker::kNone, 0, 0},
      {"E@", TableMarker::kNone, 0, 0},  // two characters: an item ID
      {"", TableMarker::kNone, 0, 0},
      {"E@3X10", TableMarker::kUnreadable, 0, 0},  // a capital X
      {"E@3x1O", TableMarker::kUnreadable, 0, 0},  // a letter O for the zero
      {"E@3x", TableMarker::kUnreadable, 0, 0},
      {"E@x10", TableMarker::kUnreadable, 0, 0},
      {"E@ 3x10", TableMarker::kUnreadable, 0, 0},
      {"E@3x10 ", TableMarker::kUnreadable, 0, 0},
      {"E@+3x10", TableMarker::kUnreadable, 0, 0},
      {"E@3x10x2", TableMarker::kUnreadable, 0, 0},
      {"E@1000000000x1", TableMarker::kUnreadable, 0, 0},  // more digits than are read
  };
  for (const Case& c : cases) {
    const TableMarker marker = ReadTableMarker(c.text);
    EXPECT_EQ(marker.kind, c.kind) << c.text;
    EXPECT_EQ(marker.rows, c.rows) << c.text;
    EXPECT_EQ(marker.columns, c.columns) << c.text;
  }
}

// A marker that cannot be read hides the texts after it in its block: none is taken for a key, and it is named;
// the next block of item data is read.
TEST(ItemDataNodesTest, TheTextsAfterAMarkerThatCannotBeReadAreNoPairs) {
  const ResbufChain chain = Chain({{1001, "QOR_DATA"},
                                   {1000, "E@1X2"},
                                   {1000, "DN"},
                                   {1000, "100"},
                                   {1000, "_TYPE"},
                                   {1000, "128"},
                                   {1001, "QOR_DATA"},
                                   {1000, "EKA0000-0001"},
                                   {1000, "L"},
                                   {1000, "3000"}});
  const ItemDataNodes nodes = ReadItemDataNodes(chain.get());
  ASSERT_NE(nodes.unreadableMarker, nullptr);
  EXPECT_STREQ(nodes.unreadableMarker->value.text, "E@1X2");
  EXPECT_STREQ(nodes.id->value.text, "EKA0000-0001");
  EXPECT_EQ(nodes.Keys(), std::vector<std::string>{"L"});
  std::string value = "untouched";
  EXPECT_EQ(XdataGetValue(chain.get(), "DN", value), 0);
  EXPECT_EQ(XdataGetValue(chain.get(), "_TYPE", value), 0);
  EXPECT_EQ(value, "untouched");
}

}  // namespace

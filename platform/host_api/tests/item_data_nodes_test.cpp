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
  const std::vector<std::string> keys = {"ID", "id", "DN", "dn", "_SLOPE", "x@1x2", "x@2x1", "x@0x3", "150", "A"};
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

}  // namespace

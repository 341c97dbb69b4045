/*
 * Checks the functions that read, copy and edit item data held in linked chains of coded nodes.
 * The tests build small chains with MakeChain, call one function or a few related ones and compare
 * the result code, the output and what is left of the chain. In these chains a 1001 node names an
 * application, and the 1000 strings after "QOR_DATA" are an ID followed by keys and values in
 * turn. An ID with "@" announces a table whose cells come before any keys. Most cases probe where
 * such a block ends and which strings count as keys.
 */
#include "info/item_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chain_fixture.h"

namespace {

using info_test::MakeChain;

// Strings are taken in pairs after the ID, so a match in a value position does not count. In the
// first chain "k@2x3" announces 2 * 3 = 6 cells, and the search must step over them, including
// both "_TYPE" cells, to reach the pair "_TYPE", "5". In the second, "_TYPE" is first met as the
// value of "_SLOPE" and must be passed over.
TEST(ItemDataTest, KeysAreReadOnlyAtKeyPositions) {
  // A 2 x 3 table after the marker: none of its strings is a key.
  ResbufChain table = MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "k@2x3"}, {1000, "_TYPE"},
                                 {1000, "1"}, {1000, "_TYPE"}, {1000, "2"}, {1000, "x"}, {1000, "y"},
                                 {1000, "_TYPE"}, {1000, "5"}});
  // A key that is also another key's value.
  ResbufChain valueAsKey = MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"},
                                      {1000, "_SLOPE"}, {1000, "_TYPE"}, {1000, "_TYPE"}, {1000, "7"}});
  struct Row {
    const char* what;
    const resbuf_16* chain;
    const char* key;
    int result;
    const char* value;
  } rows[] = {
      {"after a table", table.get(), "_TYPE", 1, "5"},
      {"a key that is another key's value", valueAsKey.get(), "_TYPE", 1, "7"},
      {"keys compare without case", valueAsKey.get(), "_slope", 1, "_TYPE"},
      {"the ID", valueAsKey.get(), "ID", 1, "V010000-0001"},
      {"a missing key", valueAsKey.get(), "_DIM", 0, "unchanged"},
      {"a null chain", nullptr, "_TYPE", -1, "unchanged"},
  };
  for (const Row& row : rows) {
    // Set anew for each row, so that results 0 and -1 can be seen to leave the caller's string
    // alone.
    std::string value = "unchanged";
    EXPECT_EQ(ItemDataGetValue(row.chain, row.key, value), row.result) << row.what;
    EXPECT_EQ(value, row.value) << row.what;
  }
}

TEST(ItemDataTest, TheBlockEndsAtTheNextApplication) {
  // Builds a fresh chain at each call, since the removal below changes the one it is given.
  auto chain = [] {
    return MakeChain({{0, "INSERT"}, {8, "0"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"}, {1000, "_DIM"},
                      {1000, "100"}, {1001, "OTHER"}, {1000, "_TYPE"}, {1000, "9"}});
  };
  ResbufChain read = chain();
  std::string value;
  EXPECT_EQ(ItemDataGetValue(read.get(), "_TYPE", value), 0) << "another application's data is not ours";
  EXPECT_EQ(ItemDataGetValue(read.get(), "_DIM", value), 1);
  EXPECT_EQ(value, "100");

  ResbufChain copy(ItemDataCopy(read.get()));
  int count = 0;
  for (const resbuf_16* node = copy.get(); node != nullptr; node = node->next) ++count;
  // The four nodes are the application name, the ID, "_DIM" and "100"; the entity's own nodes and
  // the "OTHER" block are not copied.
  EXPECT_EQ(count, 4);
  // The dash of the ID becomes an "i" in the copy, so the copy's ID no longer equals the source's.
  EXPECT_STREQ(copy->next->value.text, "V010000i0001") << "the copy's ID is marked";
  EXPECT_STREQ(read->next->next->next->value.text, "V010000-0001") << "the source is untouched";

  ResbufChain removed = chain();
  EXPECT_EQ(ItemDataRemove(removed.get()), 1);
  // The block is cut from the middle and its neighbours are joined. The head node is not part of
  // it, so the pointer held by the chain stays valid.
  const char* codes[] = {"INSERT", "0", "OTHER", "_TYPE", "9"};
  const resbuf_16* node = removed.get();
  for (const char* text : codes) {
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->value.text, text);
    node = node->next;
  }
  EXPECT_EQ(node, nullptr);
  // With the block gone, a second removal reports 0, unlike the -1 for a null chain.
  EXPECT_EQ(ItemDataRemove(removed.get()), 0);
  EXPECT_EQ(ItemDataRemove(nullptr), -1);
  EXPECT_EQ(ItemDataCopy(removed.get()), nullptr);
}

// The texts of a chain's nodes joined by blanks.
std::string Texts(const resbuf_16* chain) {
  // Reads value.text whatever the node's code, so it suits chains of string nodes, like the one it
  // is given here.
  std::string texts;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (!texts.empty()) texts += ' ';
    texts += node->value.text != nullptr ? node->value.text : "-";
  }
  return texts;
}

// Removal follows the same pairing as reading: asked for "_dim", it must take the pair "_DIM",
// "200" and leave the "_DIM" that is the value of "_SLOPE". The ID is no key and cannot be removed
// this way, nor can a key of the next application.
TEST(ItemDataTest, RemovingAKeyTakesItsValueAlong) {
  auto chain = [] {
    return MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"}, {1000, "_SLOPE"},
                      {1000, "_DIM"}, {1000, "_DIM"}, {1000, "200"}, {1001, "OTHER"}, {1000, "_TYPE"},
                      {1000, "9"}});
  };
  struct Row {
    const char* key;
    int result;
    const char* left;
  } rows[] = {
      {"_dim", 1, "LWPOLYLINE QOR_DATA V010000-0001 _SLOPE _DIM OTHER _TYPE 9"},
      {"_SLOPE", 1, "LWPOLYLINE QOR_DATA V010000-0001 _DIM 200 OTHER _TYPE 9"},
      {"_TYPE", 0, "LWPOLYLINE QOR_DATA V010000-0001 _SLOPE _DIM _DIM 200 OTHER _TYPE 9"},
      {"V010000-0001", 0, "LWPOLYLINE QOR_DATA V010000-0001 _SLOPE _DIM _DIM 200 OTHER _TYPE 9"},
  };
  for (const Row& row : rows) {
    ResbufChain removed = chain();
    EXPECT_EQ(ItemDataRemoveValue(removed.get(), row.key), row.result) << row.key;
    EXPECT_EQ(Texts(removed.get()), row.left) << row.key;
  }
  EXPECT_EQ(ItemDataRemoveValue(nullptr, "_DIM"), -1);
}

TEST(ItemDataTest, TableColumnsAndCatalogueValues) {
  ResbufChain table = MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, "V@2x5"}, {1000, "a0"},
                                 {1000, "b0"}, {1000, "c0"}, {1000, "d0"}, {1000, "e0"}, {1000, "a1"},
                                 {1000, "b1"}, {1000, "c1"}, {1000, "d1"}, {1000, "e1"}});
  std::string out = "old";
  // Columns count from 0 and the result is the number of rows. With "V@2x5", column 1 is the
  // second cell of each group of five: "b0" and "b1", joined by "|".
  EXPECT_EQ(TableColumnText(table.get(), 1, out, 0), 2);
  EXPECT_EQ(out, "b0|b1");
  // A last argument of 2 takes two neighbouring cells from each row, joined by a blank. The
  // earlier content of out is replaced, not extended.
  EXPECT_EQ(TableColumnText(table.get(), 3, out, 2), 2);
  EXPECT_EQ(out, "d0 e0|d1 e1");
  ResbufChain plain = MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"}});
  out = "old";
  // An ID without a table size gives 0 and leaves out as it was.
  EXPECT_EQ(TableColumnText(plain.get(), 1, out, 0), 0);
  EXPECT_EQ(out, "old");

  ResbufChain pluvek = MakeChain({{0, "INSERT"}, {1001, "_PLUVEK"}, {1070, 2}, {1000, "first"}, {1040, 2.5}});
  // The index skips the 1070 number: 0 is the string and 1 is the real, which comes back as text
  // with six decimals. Index 2 is past the end and gives 0.
  EXPECT_EQ(PluvekValue(pluvek.get(), 0, out), 1);
  EXPECT_EQ(out, "first");
  EXPECT_EQ(PluvekValue(pluvek.get(), 1, out), 1);
  EXPECT_EQ(out, "2.500000");
  EXPECT_EQ(PluvekValue(pluvek.get(), 2, out), 0);
  EXPECT_EQ(PluvekValue(nullptr, 0, out), -1);
}

// Splits a polyline into handle, layer, ID, geometry and item data. The point behind the item data
// belongs to neither list, as both code lists below show.
TEST(ItemDataTest, LineItems) {
  ResbufChain line = MakeChain({{0, "LWPOLYLINE"}, {5, "2F"}, {8, "VZT"}, {90, 2}, {70, 0},
                                {10, InfoPoint{0, 0, 0}}, {42, 0.5}, {10, InfoPoint{5, 0, 0}}, {1001, "QOR_DATA"},
                                {1000, "V@1x2"}, {1000, "a"}, {1000, "b"}, {10, InfoPoint{9, 9, 9}}});
  std::string handle, layer, id;
  ResbufChain geometry, data;
  EXPECT_EQ(ReadLineItem(line.get(), 'V', handle, layer, id, geometry, data), 0);
  EXPECT_EQ(handle, "2F");
  EXPECT_EQ(layer, "VZT");
  EXPECT_EQ(id, "V@1x2");
  std::vector<int> codes;
  for (const resbuf_16* node = geometry.get(); node != nullptr; node = node->next) codes.push_back(node->code);
  EXPECT_EQ(codes, (std::vector<int>{90, 70, 10, 42, 10})) << "the geometry ends at the item data";
  codes.clear();
  for (const resbuf_16* node = data.get(); node != nullptr; node = node->next) codes.push_back(node->code);
  EXPECT_EQ(codes, (std::vector<int>{1001, 1000, 1000, 1000}));
  // The ID starts with "V", so asking for "T" gives 2, and the data list filled by the call before
  // is emptied.
  EXPECT_EQ(ReadLineItem(line.get(), 'T', handle, layer, id, geometry, data), 2);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(ReadLineItem(nullptr, 'V', handle, layer, id, geometry, data), -1);
  // A null chain still sets the ID, to a fixed placeholder, so the caller does not go on with the
  // one from an earlier call.
  EXPECT_EQ(id, "XXX0000-0000");
}

// The kind depends on both entity type and ID: 1 for an insert with an item ID, 2 for a polyline
// with a line ID in either case of its letter, 3 for a polyline without an ID if the caller asks
// for it, 0 for the rest and -1 for no entity. A polyline with a foreign ID stays 0 even when
// asked, so it is not mistaken for a bare one.
TEST(ItemDataTest, EntityKinds) {
  ResbufChain insertItem = MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"}});
  ResbufChain foreignPolyline = MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, "A010000-0001"}});
  ResbufChain linePolyline = MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, "t010000-0001"}});
  ResbufChain barePolyline = MakeChain({{0, "LWPOLYLINE"}, {8, "0"}});
  ResbufChain line = MakeChain({{0, "LINE"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"}});
  struct Row {
    const char* what;
    const resbuf_16* chain;
    bool askPolyline;
    int kind;
  } rows[] = {
      {"item insert", insertItem.get(), false, 1},
      {"foreign ID even when asked", foreignPolyline.get(), true, 0},
      {"line item", linePolyline.get(), false, 2},
      {"polyline without ID, asked", barePolyline.get(), true, 3},
      {"polyline without ID", barePolyline.get(), false, 0},
      {"other entity", line.get(), true, 0},
      {"no entity", nullptr, true, -1},
  };
  for (const Row& row : rows) EXPECT_EQ(ItemEntityKind(row.chain, row.askPolyline), row.kind) << row.what;
}

// A single comma serves as the decimal point, while "1,2,3" is read only up to its first comma and
// gives 1. Text that is no number gives 0, as does null.
TEST(ItemDataTest, StoredNumbers) {
  struct Row {
    const char* text;
    double value;
  } rows[] = {{" -2,75", -2.75}, {"abc", 0.0}, {"1,2,3", 1.0}, {"2.5", 2.5}, {"12", 12.0},
              // Letters and exponents beyond a double are no number: a level computed from them is never finite.
              {"nan", 0.0}, {"-inf", 0.0}, {"Infinity", 0.0}, {"1e999", 0.0}, {"-1,5e999", 0.0}};
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(ParseNumber(row.text), row.value) << row.text;
  EXPECT_EQ(ParseNumber(nullptr), 0.0);
}

// Each pair of 1010 points is one connection, its point and its direction; the "_PTS" records
// supply size, two codes and a letter in the same order.
TEST(ItemDataTest, ConnectorsOfATurnedScaledInsert) {
  ResbufChain chain = MakeChain({{0, "INSERT"}, {10, InfoPoint{10, 20, 0}}, {41, 2.0}, {42, 2.0},
                                 {50, std::numbers::pi / 2}, {1001, "QOR_DATA"}, {1000, "V010000-0001"},
                                 {1000, "_PTS"}, {1000, "2\n150\n1\n2\nA\n100\n3\n4\nb"},
                                 {1001, "QOR_INSPT"}, {1070, 7}, {1010, InfoPoint{1, 0, 0}},
                                 {1010, InfoPoint{2, 0, 0}}, {1010, InfoPoint{0, 1, 5}}, {1010, InfoPoint{0, 2, 5}}});
  std::vector<ItemConnector> connectors;
  int kind = 0;
  ASSERT_EQ(ReadItemConnectors(chain.get(), connectors, &kind), 2);
  EXPECT_EQ(kind, 7);
  // The stored point is scaled, turned and then moved: (1, 0) becomes (2, 0), then (0, 2), then
  // (10, 22). The direction (2, 0) goes the same way to (10, 24), so it is a position in the
  // drawing and not a vector. The second point (0, 1) ends at (8, 20), with its z as stored.
  EXPECT_NEAR(connectors[0].point.x, 10.0, 1e-12);
  EXPECT_NEAR(connectors[0].point.y, 22.0, 1e-12);
  EXPECT_NEAR(connectors[0].direction.y, 24.0, 1e-12);
  EXPECT_NEAR(connectors[1].point.x, 8.0, 1e-12);
  EXPECT_NEAR(connectors[1].point.y, 20.0, 1e-12);
  EXPECT_EQ(connectors[1].point.z, 5.0);
  EXPECT_STREQ(connectors[0].size, "150");
  EXPECT_EQ(connectors[1].code1, 3);
  EXPECT_EQ(connectors[1].code2, 4);

  ItemConnector b;
  // Letters are compared without case, but the copy keeps the stored "b".
  EXPECT_EQ(ConnectorCopyByLetter(connectors, b, 'B'), 1);
  EXPECT_EQ(b.letter, 'b');
  EXPECT_EQ(ConnectorFind('c', connectors), nullptr);

  // A "_PTS" text without the record keeps the points as stored.
  ResbufChain shortPts = MakeChain({{0, "INSERT"}, {10, InfoPoint{10, 20, 0}}, {1001, "QOR_DATA"},
                                    {1000, "V010000-0001"}, {1000, "_PTS"}, {1000, "0"}, {1001, "QOR_INSPT"},
                                    {1070, 1}, {1010, InfoPoint{1, 0, 0}}, {1010, InfoPoint{2, 0, 0}}});
  ItemConnector raw;
  EXPECT_EQ(ReadItemConnector(shortPts.get(), nullptr, 0, raw), 1);
  // Without a record the insert's position is not applied: x stays 1 and does not become 11.
  EXPECT_EQ(raw.point.x, 1.0);

  ResbufChain plain = MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"}});
  // Three stale elements show that an item without "QOR_INSPT" data empties the vector.
  connectors.resize(3);
  EXPECT_EQ(ReadItemConnectors(plain.get(), connectors, nullptr), 0);
  EXPECT_TRUE(connectors.empty());
  EXPECT_EQ(ReadItemConnector(nullptr, nullptr, 0, raw), -1);
}

}  // namespace

// The colour change by a map (ChangeColours): in one pass, each entity whose type matches the mask takes the new
// colour of the colour it had before, however the pairs chain or swap and whatever colours the definition holds;
// an item's definitions change together or not at all.
#include <cstring>

#include "itemdb/definition_codec.h"
#include "itemdb_fixture.h"
#include "sqlite_db.h"

namespace qor::itemdb::test {
namespace {

constexpr int kByLayer = 256;  // no group 62
const char* const kItem = "VPH0000-0005";

// LINE entities on layer "0", one per colour (kByLayer: without a colour group), each with its start point after
// the colour.
Groups Lines(const std::vector<int>& colours) {
  Groups groups;
  for (int colour : colours) {
    groups.push_back(TextGroup(0, "LINE"));
    groups.push_back(TextGroup(8, "0"));
    if (colour != kByLayer) groups.push_back(IntGroup(62, colour));
    groups.push_back(PointGroup(10, 0, 0, 0));
  }
  return groups;
}

// The same after the change: a colour group wherever there was one (256 kept as a group), one put after the layer
// where there was none and the colour is not by layer.
Groups LinesAfter(const std::vector<int>& before, const std::vector<int>& after) {
  Groups groups;
  for (std::size_t i = 0; i < before.size(); ++i) {
    groups.push_back(TextGroup(0, "LINE"));
    groups.push_back(TextGroup(8, "0"));
    if (before[i] != kByLayer || after[i] != kByLayer) groups.push_back(IntGroup(62, after[i]));
    groups.push_back(PointGroup(10, 0, 0, 0));
  }
  return groups;
}

std::vector<int> EveryColour() {
  std::vector<int> colours;
  for (int colour = 0; colour <= 256; ++colour) colours.push_back(colour);
  return colours;
}

class ColourMap : public SampleTest {
 protected:
  void SetUp() override {
    SampleTest::SetUp();
    item = IdOf(kItem);
  }
  // Stores the groups as the item's definition (0 A .. 3 D).
  void Store(int slot, const Groups& groups) {
    const Bytes bytes = EncodeGroups(groups);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    ASSERT_EQ(db->GoToRecord(item), kItemDbOk);
    ASSERT_EQ(db->Edit(kItemTableDefinitions), kItemDbOk);
    ASSERT_EQ(db->SetDefinition(slot, array), kItemDbOk);
    ASSERT_EQ(db->Update(kItemTableDefinitions), kItemDbOk);
    SafeArrayDestroy(array);
  }
  Groups Stored(int slot) {
    EXPECT_EQ(db->GoToRecord(item), kItemDbOk);
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(db->GetDefinitionBytes(slot, &array), kItemDbOk);
    if (array == nullptr) return {};
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    std::optional<Groups> groups =
        DecodeGroups(static_cast<const std::uint8_t*>(data), array->rgsabound[0].cElements);
    SafeArrayUnaccessData(array);
    SafeArrayDestroy(array);
    EXPECT_TRUE(groups.has_value());
    return groups.value_or(Groups{});
  }
  int Change(const std::vector<ItemColourPair>& map, const char* mask = "*") {
    return db->ChangeColours(item, mask, map.data(), static_cast<int>(map.size()));
  }

  int item = 0;
};

TEST_F(ColourMap, EachEntityTakesTheNewColourOfItsColourBefore) {
  struct Case {
    const char* name;
    std::vector<ItemColourPair> map;
    std::vector<int> before;
    std::vector<int> after;
  };
  std::vector<int> everySwapped = EveryColour();
  std::swap(everySwapped[1], everySwapped[2]);
  const Case cases[] = {
      {"one pair", {{7, 3}}, {256, 7, 7}, {256, 3, 3}},
      {"by layer and white swapped", {{256, 7}, {7, 256}}, {256, 256, 7, 256}, {7, 7, 256, 7}},
      {"a chain: 1 to 2 and 2 to 3", {{1, 2}, {2, 3}}, {1, 2, 3}, {2, 3, 3}},
      {"three in a ring", {{1, 2}, {2, 3}, {3, 1}}, {1, 2, 3, 4}, {2, 3, 1, 4}},
      {"two swaps and a kept colour", {{1, 2}, {2, 1}, {5, 6}, {6, 5}, {0, 0}}, {0, 1, 2, 5, 6}, {0, 2, 1, 6, 5}},
      // A group's map names every colour (each to itself but the pair chosen); the definition holds them all: no
      // colour is free, and none is needed.
      {"a swap with every colour held and named",
       [] {
         std::vector<ItemColourPair> map;
         for (int colour = 0; colour <= 256; ++colour) map.push_back({colour, colour});
         map[1].newColour = 2;
         map[2].newColour = 1;
         return map;
       }(),
       EveryColour(), everySwapped},
      {"the first pair of an old colour counts", {{7, 3}, {7, 5}}, {7}, {3}},
      {"a colour the map does not hold stays", {{1, 2}}, {3, 1}, {3, 2}},
      {"by block to by layer keeps its group", {{0, 256}}, {0, 256}, {256, 256}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(0, Lines(c.before));
    ASSERT_EQ(Change(c.map), kItemDbOk);
    EXPECT_EQ(Stored(0), LinesAfter(c.before, c.after));
  }
}

// The mask picks the entity type by the LIKE rules (any letter case); a colour group goes after the layer, else after
// the type; groups before the first entity are no entity's, a colour group in extended data is no colour, and
// everything else stays as it was. Every definition of the item, A to D, is changed.
TEST_F(ColourMap, TheMaskAndWhereAColourGoes) {
  Group extended = IntGroup(1070, 1);
  const Groups before = {IntGroup(62, 1),  // before any entity: left alone
                         TextGroup(0, "LINE"), TextGroup(8, "0"), IntGroup(62, 1), PointGroup(10, 1, 2, 3),
                         TextGroup(0, "ARC"), TextGroup(8, "0"), IntGroup(62, 1), PointGroup(10, 4, 5, 6),
                         TextGroup(0, "CIRCLE"), PointGroup(10, 7, 8, 9),  // no layer, by layer
                         TextGroup(0, "LINE"), PointGroup(10, 1, 1, 1), TextGroup(8, "A"), TextGroup(8, "B"),
                         TextGroup(1001, "QOR_DATA"), extended};  // by layer, two layers, extended data
  const Groups everyType = {IntGroup(62, 1),
                            TextGroup(0, "LINE"), TextGroup(8, "0"), IntGroup(62, 3), PointGroup(10, 1, 2, 3),
                            TextGroup(0, "ARC"), TextGroup(8, "0"), IntGroup(62, 3), PointGroup(10, 4, 5, 6),
                            TextGroup(0, "CIRCLE"), IntGroup(62, 5), PointGroup(10, 7, 8, 9),
                            TextGroup(0, "LINE"), PointGroup(10, 1, 1, 1), TextGroup(8, "A"), IntGroup(62, 5),
                            TextGroup(8, "B"), TextGroup(1001, "QOR_DATA"), extended};
  const Groups linesOnly = {IntGroup(62, 1),
                            TextGroup(0, "LINE"), TextGroup(8, "0"), IntGroup(62, 3), PointGroup(10, 1, 2, 3),
                            TextGroup(0, "ARC"), TextGroup(8, "0"), IntGroup(62, 1), PointGroup(10, 4, 5, 6),
                            TextGroup(0, "CIRCLE"), PointGroup(10, 7, 8, 9),
                            TextGroup(0, "LINE"), PointGroup(10, 1, 1, 1), TextGroup(8, "A"), IntGroup(62, 5),
                            TextGroup(8, "B"), TextGroup(1001, "QOR_DATA"), extended};
  struct Case {
    const char* mask;
    const Groups& after;
  };
  const Case cases[] = {{"*", everyType}, {"line", linesOnly}, {"L*", linesOnly}, {"POLYLINE", before}};
  const std::vector<ItemColourPair> map = {{1, 3}, {256, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    for (int slot = 0; slot < 4; ++slot) Store(slot, before);
    ASSERT_EQ(Change(map, c.mask), kItemDbOk);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Stored(slot), c.after) << "definition " << slot;
  }
  Store(0, before);
  ASSERT_EQ(Change({{1, 1}, {256, 256}}), kItemDbOk);
  EXPECT_EQ(Stored(0), before) << "no colour changes";
  ASSERT_EQ(Change({}), kItemDbOk);
  EXPECT_EQ(Stored(0), before) << "no pairs";
}

// A definition that cannot be read leaves every definition of the item as it was: an item changes whole or not.
TEST_F(ColourMap, AnUnreadableDefinitionLeavesTheWholeItemAsItWas) {
  for (int slot = 0; slot < 3; ++slot) Store(slot, Lines({7, 256}));
  {
    Connection raw(path, SQLITE_OPEN_READWRITE);
    const Bytes cut = {'Q', 'D', 'F', '1', 9, 0, 0, 0};  // nine groups counted, none there
    raw.Prepare("INSERT OR REPLACE INTO definitions (record_id, slot, groups) VALUES (?1, 3, ?2)")
        .Bind(1, item)
        .BindBlob(2, cut)
        .Run();
  }
  EXPECT_EQ(Change({{7, 1}, {256, 2}}), kItemDbBadData);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(Stored(slot), Lines({7, 256})) << "definition " << slot;
}

TEST_F(ColourMap, WhatIsRefused) {
  const ItemColourPair pair{1, 2};
  struct Case {
    const char* name;
    int record;
    const char* mask;
    std::vector<ItemColourPair> map;
    int count;
    int result;
  };
  const Case cases[] = {
      {"a new colour above 256", item, "*", {{1, 257}}, 1, kItemDbInvalidArgument},
      {"an old colour below 0", item, "*", {{-1, 2}}, 1, kItemDbInvalidArgument},
      {"a count below 0", item, "*", {pair}, -1, kItemDbInvalidArgument},
      {"no mask", item, nullptr, {pair}, 1, kItemDbInvalidArgument},
      {"a group", 2, "*", {pair}, 1, kItemDbWrongKind},
      {"no such record", 9999, "*", {pair}, 1, kItemDbNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(db->ChangeColours(c.record, c.mask, c.map.data(), c.count), c.result);
  }
  EXPECT_EQ(db->ChangeColours(item, "*", nullptr, 1), kItemDbInvalidArgument) << "pairs counted, none given";
  EXPECT_EQ(db->ChangeColours(item, "*", nullptr, 0), kItemDbOk) << "none counted, none given";
}

}  // namespace
}  // namespace qor::itemdb::test

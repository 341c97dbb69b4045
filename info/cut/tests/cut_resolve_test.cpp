// Completing the profile items from the item database: replacements of drops, type flags, bounce groups, the
// definition each item is drawn with, its connectors, bends and lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cut/cut_item_array.h"
#include "host_api/item_recordset.h"
#include "info/module_context.h"
#include "sewer_fixture.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace {

using cut_test::Pick;
using cut_test::Pipe;
using cut_test::SewerDatabase;
using cut_test::SewerItem;

// Items of the given types and bounce codes, made by hand.
void MakeItems(CutItemArray& items, const std::vector<std::pair<int, int>>& typesAndCodes) {
  for (const auto& [type, code] : typesAndCodes) {
    CutItem& item = *items.At(items.Add(nullptr));
    item.type = type;
    item.bounceCode = code;
  }
}

TEST(CutResolveTest, TypeFlagsByTypeAndForTheLastItem) {
  struct Row {
    int type;
    int flags;      // as an inner item
    int lastFlags;  // as the last one
  } rows[] = {{899, 5, 71}, {1411, 35, 35}, {3459, 35, 35}, {4483, 9, 75}, {65825, 145, 211}, {387, 0, 66}};
  for (const Row& row : rows) {
    CutItemArray items;
    MakeItems(items, {{row.type, 0}, {row.type, 0}});
    EXPECT_EQ(items.ResolveItems(nullptr), 0);
    EXPECT_EQ(items.At(0)->typeFlags, row.flags) << row.type;
    EXPECT_EQ(items.At(1)->typeFlags, row.lastFlags) << row.type;
  }
}

TEST(CutResolveTest, BounceGroups) {
  struct Expected {
    int code, count, flags;
  };
  struct Row {
    const char* name;
    std::vector<int> codes;
    std::vector<Expected> expected;
  } rows[] = {
      {"a run of code 2 is led by its first item", {2, 2, 2, 0}, {{257, 3, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {"a run of code 5 is counted on its last item", {5, 5, 0}, {{0, 0, 0}, {258, 2, 3}, {0, 0, 0}}},
      {"a replacement after a group takes it over", {2, 100, 5, 0}, {{0, 1, 0}, {4610, 0, 3}, {0, 0, 0}, {0, 0, 0}}},
      {"a replacement after replaced items takes them over", {5, 100, 0}, {{0, 1, 0}, {4610, 0, 3}, {0, 0, 0}}},
      {"another code ends a group", {2, 1, 2, 0}, {{257, 1, 3}, {0, 0, 0}, {257, 1, 3}, {0, 0, 0}}},
  };
  for (const Row& row : rows) {
    CutItemArray items;
    for (int code : row.codes) MakeItems(items, {{0, code}});
    items.ResolveItems(nullptr);
    for (int i = 0; i + 1 < items.Count(); ++i) {
      const CutItem& item = *items.At(i);
      EXPECT_EQ(item.bounceGroupCode, row.expected[i].code) << row.name << ", item " << i;
      EXPECT_EQ(item.bounceGroupCount, row.expected[i].count) << row.name << ", item " << i;
      EXPECT_EQ(item.typeFlags, row.expected[i].flags) << row.name << ", item " << i;
    }
  }
}

TEST(CutResolveTest, ADropIsReplacedByAnInsertedItem) {
  ResbufChain first = Pipe({6, 0, 0}, 3.0, {{"_HEIGHT_END", "4,5"}});
  ResbufChain drop = Pipe({3, 0, 0}, 3.0,
                          {{"DN", "150"}, {"_HEIGHT_START", "2.5"}, {"_BOUNCE_CODE", "4"}, {"_BOUNCE_LENGTH", "1,5"},
                           {"_BOUNCE_REPLACE_ID", "ZKA0000-0007"}});
  ResbufChain last = Pipe({0, 0, 0});
  Pick pick({first.get(), drop.get(), last.get()});
  CutItemArray items;
  CutItemArray rest;
  items.CollectFromSelection(rest);
  ASSERT_EQ(items.OrderItems(rest), 3);
  EXPECT_EQ(items.At(1)->bounceLength, 1.0) << "read as atof reads it: the comma ends the number";
  EXPECT_EQ(items.ResolveItems(nullptr), 0);
  ASSERT_EQ(items.Count(), 4);
  const CutItem& inserted = *items.At(1);
  EXPECT_TRUE(inserted.IsReplacement());
  EXPECT_EQ(inserted.type, 387);
  EXPECT_EQ(inserted.slope, 0.0);
  EXPECT_EQ(inserted.itemId, "ZKA0000-0007");
  EXPECT_EQ(inserted.startLevel, 4.5) << "where the item before ends";
  EXPECT_EQ(inserted.endLevel, 2.5) << "where the drop starts";
  EXPECT_EQ(inserted.bounceLength, 1.0);
  EXPECT_EQ(inserted.entryLetter, 'B');
  std::string id;
  EXPECT_EQ(ItemDataGetValue(inserted.entityData, "ID", id), 1);
  EXPECT_EQ(id, "ZKA0000-0007") << "its own copy of the model's entity, with the replacement's ID";
  EXPECT_EQ(items.At(2)->bounceCode, 5);
  EXPECT_EQ(items.IndexOf(&inserted), 1);
  std::string dn;
  EXPECT_EQ(items.GetItemDN(dn, 1), 150);
  EXPECT_EQ(dn, "150") << "from the replacement's item data";
  EXPECT_EQ(items.GetItemDN(dn, 0), 150) << "from the entry connection's size";
  EXPECT_EQ(items.GetItemDN(dn, 9), 0);
}

TEST(CutResolveTest, TheDefinitionIsChosenByEntryLetterAndKind) {
  SewerDatabase db;
  ASSERT_NE(db.get(), nullptr);
  constexpr std::uint32_t A = kItemHasDefinitionA, B = kItemHasDefinitionB, C = kItemHasDefinitionC;
  struct Row {
    char entry;
    int kind;
    std::uint32_t has;
    int chosen;  // -1: no definition
  } rows[] = {
      {'B', 0, A | B | C, 1}, {'B', 0, A, 0},         {'B', 0, C, -1},        {'B', 1, A | B | C, 2},
      {'B', 1, A | B, 1},     {'X', 2, A | B | C, 0}, {'A', 2, B | C, 2},     {'a', 0, A | B | C, 2},
      {'a', 0, A | B, 0},     {'b', 1, A | B | C, 0}, {'c', 1, B | C, 1},     {'c', 2, A | B | C, 1},
      {'c', 2, A | C, 2},     {'B', 3, A | B | C, -1},
  };
  ResbufChain pipe = Pipe({0, 0, 0});
  for (const Row& row : rows) {
    db.SetFlags("ZKA0000-0001", row.has);
    CutItemArray items;
    CutItem& item = *items.At(items.Add(pipe->next));
    item.entryLetter = row.entry;
    item.kindValue = row.kind;
    items.ResolveItems(db.get());
    const std::string name = std::string(1, row.entry) + " kind " + std::to_string(row.kind);
    EXPECT_EQ(item.definition != nullptr, row.chosen >= 0) << name;
    if (row.chosen >= 0) {
      EXPECT_EQ(item.definitionChoice, row.chosen) << name;
    }
  }
}

TEST(CutResolveTest, DefinitionConnectorsAndBends) {
  SewerDatabase db;
  ASSERT_NE(db.get(), nullptr);
  struct Row {
    const char* id;
    int bend;
    double angle;
  } rows[] = {{"ZKA0000-0001", 0, 0.0}, {"ZKA0000-0002", 1, 45.0}, {"ZKA0000-0003", 1, 87.0}};
  for (const Row& row : rows) {
    ResbufChain chain = SewerItem(row.id, {0, 0, 0}, {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {3, 0, 0}, {1, 0, 0}}});
    CutItemArray items;
    CutItem& item = *items.At(items.Add(chain->next));
    item.entryLetter = 'B';
    items.ResolveItems(db.get());
    ASSERT_EQ(item.definitionChoice, 1) << row.id;
    ASSERT_EQ(item.definitionConnectors.size(), 2u) << row.id;
    const ItemConnector& a = item.definitionConnectors[0];
    EXPECT_EQ(a.letter, 'A');
    EXPECT_STREQ(a.size, "#DN");
    EXPECT_DOUBLE_EQ(a.point.x, 0.0);
    EXPECT_DOUBLE_EQ(a.direction.x, -50.0) << "the connection line's end, 50 mm outward";
    EXPECT_EQ(item.definitionConnectors[1].letter, 'B');
    EXPECT_EQ(item.bend, row.bend) << row.id;
    EXPECT_NEAR(item.bendAngle, row.angle, 1e-6) << row.id;
    EXPECT_NE(item.derivedData, nullptr) << "a copy of the item data";
  }
}

// The part wizard's call as the cut makes it: the part's entities are its result, its item data goes out beside.
std::vector<std::string> wizardCalls;
resbuf_16* RecordGetResbufEx(ItemRecordset*, int definition, resbuf_16** entities, resbuf_16** itemData, void*, int,
                             const char* ids, const char* values, int, void*, void*) {
  wizardCalls.push_back(std::to_string(definition) + " " + ids + " " + values);
  static ResbufChain made(ResbufNewString(0, "LINE"));
  static ResbufChain data = [] {
    ResbufChain chain(ResbufNewString(1001, "QOR_DATA"));
    chain.get()->next = ResbufNewString(1000, "ZKA0000-0007");
    chain.get()->next->next = ResbufNewString(1000, "DN");
    chain.get()->next->next->next = ResbufNewString(1000, "150");
    return chain;
  }();
  *entities = made.get();
  *itemData = data.get();
  return made.get();
}

TEST(CutResolveTest, TheInsertedItemIsDrawnByThePartWizard) {
  SewerDatabase db;
  ASSERT_NE(db.get(), nullptr);
  const PPGetResbufExFn saved = theModuleContext.PPGetResbufEx;
  theModuleContext.PPGetResbufEx = reinterpret_cast<PPGetResbufExFn>(reinterpret_cast<void (*)()>(&RecordGetResbufEx));
  wizardCalls.clear();
  ResbufChain first = Pipe({3, 0, 0}, 3.0, {{"L", "3000"}, {"DN", "150"}});
  ResbufChain drop = Pipe({0, 0, 0}, 3.0,
                          {{"L", "3000"}, {"DN", "150"}, {"_BOUNCE_CODE", "4"}, {"_BOUNCE_LENGTH", "1.5"},
                           {"_BOUNCE_REPLACE_ID", "ZKA0000-0007"}});
  {
    Pick pick({first.get(), drop.get()});
    CutItemArray items;
    CutItemArray rest;
    items.CollectFromSelection(rest);
    ASSERT_EQ(items.OrderItems(rest), 2);
    items.ResolveItems(db.get());
    ASSERT_EQ(items.Count(), 3);
    // The first pipe, then the replacement (its bounce length); the drop asks for what the first pipe asked for and
    // is answered without a second call.
    EXPECT_EQ(wizardCalls, (std::vector<std::string>{"1 #L/#DN 3000/150", "1 #L/#DN 1.500000/150"}));
    const CutItem& inserted = *items.At(1);
    ASSERT_NE(inserted.derivedData, nullptr);
    std::string id;
    for (const resbuf_16* node = inserted.derivedData.get(); node != nullptr; node = node->next) {
      id += std::to_string(node->code) + ":" + node->value.text + " ";
    }
    EXPECT_EQ(id, "1001:QOR_DATA 1000:ZKA0000i0007 1000:DN 1000:150 ")
        << "a copy of the item data the wizard made, marked as derived";
    EXPECT_NE(inserted.definition, nullptr) << "the replacement's own definition";
  }
  theModuleContext.PPGetResbufEx = saved;
}

// A line repeats a few catalogue items: the wizard is asked once per part (item, definition, length and size), and
// every item still gets its own data and a definition of its own.
TEST(CutResolveTest, EachPartIsMadeOncePerCut) {
  SewerDatabase db;
  ASSERT_NE(db.get(), nullptr);
  const PPGetResbufExFn saved = theModuleContext.PPGetResbufEx;
  theModuleContext.PPGetResbufEx = reinterpret_cast<PPGetResbufExFn>(reinterpret_cast<void (*)()>(&RecordGetResbufEx));
  wizardCalls.clear();
  const char* lengths[] = {"3000", "2000", "3000", "2000", "3000"};
  std::vector<ResbufChain> pipes;
  std::vector<const resbuf_16*> picked;
  for (int i = 0; i < 5; ++i) {
    pipes.push_back(Pipe({3.0 * (4 - i), 0, 0}, 3.0, {{"L", lengths[i]}, {"DN", "150"}, {"_LABEL", std::to_string(i)}}));
    picked.push_back(pipes.back().get());
  }
  {
    Pick pick(picked);
    CutItemArray items;
    CutItemArray rest;
    items.CollectFromSelection(rest);
    ASSERT_EQ(items.OrderItems(rest), 5);
    items.ResolveItems(db.get());
    EXPECT_EQ(wizardCalls, (std::vector<std::string>{"1 #L/#DN 3000/150", "1 #L/#DN 2000/150"}));
    for (int i = 0; i < items.Count(); ++i) {
      const CutItem& item = *items.At(i);
      ASSERT_NE(item.definition, nullptr) << i;
      if (i > 0) {
        EXPECT_NE(item.definition.get(), items.At(i - 1)->definition.get()) << "a chain of its own: " << i;
      }
      std::string label;
      EXPECT_EQ(ItemDataGetValue(item.derivedData.get(), "_LABEL", label), 1) << i;
      EXPECT_EQ(label, std::to_string(i)) << "the item's own data";
    }
  }
  theModuleContext.PPGetResbufEx = saved;
}

// Each item is drawn as long as it lies in the plan, whatever its own L says: the wizard is asked for the part of
// the item's L (its answer goes unused but for a drop's replacement), and where the catalogue's straight symbol is of
// another length than the plan's, for the part of the plan's length, which the item is drawn as. Pipes from A at
// the origin, 1 du a metre: the catalogue's pipe symbol is 3000 mm long.
TEST(CutResolveTest, TheSymbolIsMadeForThePlanLengthWhateverTheItemsOwnL) {
  SewerDatabase db;
  ASSERT_NE(db.get(), nullptr);
  const PPGetResbufExFn saved = theModuleContext.PPGetResbufEx;
  theModuleContext.PPGetResbufEx = reinterpret_cast<PPGetResbufExFn>(reinterpret_cast<void (*)()>(&RecordGetResbufEx));
  struct Row {
    const char* name;
    double plan;  // du
    std::vector<std::pair<std::string, std::string>> data;
    std::vector<std::string> calls;
    bool madeForThePlan;  // else the catalogue's symbol
  } rows[] = {
      {"own L longer than the plan", 10.0, {{"L", "12000"}},
       {"1 #L/#DN 12000/150", "1 #L/#DN 10000.000000/150"}, true},
      {"own L shorter than the plan", 10.0, {{"L", "8000"}}, {"1 #L/#DN 8000/150", "1 #L/#DN 10000.000000/150"}, true},
      {"own L of 1e12 mm", 10.0, {{"L", "1e12"}}, {"1 #L/#DN 1e12/150", "1 #L/#DN 10000.000000/150"}, true},
      {"no own L", 10.0, {}, {"1 #L/#DN /150", "1 #L/#DN 10000.000000/150"}, true},
      {"as long as the catalogue's symbol, whatever its L", 3.0, {{"L", "12000"}}, {"1 #L/#DN 12000/150"}, false},
      // Bounce code 3: the plan's 3 m times the bounce length 1.5 is its length, 4500 mm; L 2000 asks for 3000.
      {"bounce code 3", 3.0, {{"L", "2000"}, {"_BOUNCE_CODE", "3"}, {"_BOUNCE_LENGTH", "1.5"}},
       {"1 #L/#DN 3000.000000/150", "1 #L/#DN 4500.000000/150"}, true},
  };
  for (const Row& row : rows) {
    wizardCalls.clear();
    std::vector<std::pair<std::string, std::string>> data = row.data;
    data.emplace_back("DN", "150");
    ResbufChain pipe = Pipe({0, 0, 0}, row.plan, data);
    Pick pick({pipe.get()});
    CutItemArray items;
    CutItemArray rest;
    ASSERT_EQ(items.CollectFromSelection(rest), 1) << row.name;
    items.At(0)->entryLetter = 'B';
    items.ResolveItems(db.get());
    EXPECT_EQ(wizardCalls, row.calls) << row.name;
    // The recording wizard's part is one LINE node; the catalogue's symbol is more.
    const CutItem& item = *items.At(0);
    ASSERT_NE(item.definition, nullptr) << row.name;
    EXPECT_EQ(item.definition.get()->next == nullptr, row.madeForThePlan) << row.name;
  }
  theModuleContext.PPGetResbufEx = saved;
}

// An item without a symbol, whose ID the item database lacks (or with no database at all), is drawn as a plain line
// as long as it lies in the plan: a LINE from its A at the origin to its entry 10 m along +X, as the catalogue draws a
// straight piece; it stays straight, and its profile reference carries its item data. The database's lacking it is
// told by the item's label and ID.
TEST(CutResolveTest, AnItemWithoutASymbolIsAPlainLineAsLongAsItLiesInPlan) {
  const cut_test::ModuleResources resources;  // the label's key
  SewerDatabase db;
  ASSERT_NE(db.get(), nullptr);
  ResbufChain unknown = SewerItem("ZKA0000-9999", {3, 0, 0},
                                  {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {10, 0, 0}, {1, 0, 0}}}, {{"_LABEL", "P"}});
  ResbufChain known = Pipe({0, 0, 0});
  for (ItemRecordset* database : {db.get(), static_cast<ItemRecordset*>(nullptr)}) {
    Pick pick({known.get(), unknown.get()});
    CutItemArray items;
    CutItemArray rest;
    items.CollectFromSelection(rest);
    ASSERT_EQ(items.OrderItems(rest), 2);
    items.ResolveItems(database);
    const CutItem& item = *items.At(0);
    ASSERT_EQ(ItemDataFirstString(item.entityData), "ZKA0000-9999");
    ASSERT_EQ(item.definitionConnectors.size(), 2u);
    EXPECT_EQ(item.definitionConnectors[0].letter, 'A');
    EXPECT_DOUBLE_EQ(item.definitionConnectors[0].point.x, 0.0);
    EXPECT_EQ(item.definitionConnectors[1].letter, 'B');
    EXPECT_DOUBLE_EQ(item.definitionConnectors[1].point.x, 10000.0) << "10 du of 1 m, in millimetres";
    EXPECT_EQ(item.bend, 0);
    const resbuf_16* line = item.definition.get();
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(ResbufEntityType(line), "LINE");
    const resbuf_16* end = ResbufFindInEntity(line, 11);
    ASSERT_NE(end, nullptr);
    EXPECT_DOUBLE_EQ(end->value.point[0], 10000.0);
    EXPECT_EQ(ItemDataFirstString(item.derivedData.get()), "ZKA0000i9999") << "its item data, marked as derived";
    if (database != nullptr) {
      EXPECT_EQ(items.UnknownItems(), std::vector<std::string>{"P (ZKA0000-9999)"});
      EXPECT_EQ(items.At(1)->definition.get()->next != nullptr, true) << "the known pipe has its catalogue symbol";
    } else {
      EXPECT_TRUE(items.UnknownItems().empty()) << "without a database no ID is missing from it";
    }
  }
}

// From the last item: between a bend and the bounce item upstream of it (and as well where there is none), an item
// whose connections lie at one point of the plan, a vertical piece, becomes a bend; every item with a length in plan
// keeps its slope, next to the bend or further up, pipe, manhole or junction alike. The current index ends on the
// item after the last bend of a run, and on 0 when the first item is no bend.
TEST(CutResolveTest, OnlyItemsWithoutALengthInPlanBecomeBends) {
  // (type, bounce code, length in plan in du, bend as resolved)
  struct Item {
    int type;
    int code;
    double length;
    int bend;
  };
  struct Row {
    const char* name;
    std::vector<Item> items;
    std::vector<int> bends;
    int currentIndex;
  } rows[] = {
      {"a drop upstream",
       {{387, 5, 3, 0}, {387, 0, 0, 0}, {387, 0, 3, 0}, {4483, 0, 1, 0}, {1411, 0, 0.4, 0}, {387, 0, 0, 0},
        {899, 0, 0.2, 1}, {387, 0, 3, 0}},
       {0, 1, 0, 0, 0, 1, 1, 0},
       0},
      {"no drop upstream",
       {{387, 0, 3, 0}, {387, 0, 0, 0}, {387, 0, 3, 0}, {4483, 0, 1, 0}, {387, 0, 0, 0}, {899, 0, 0.2, 1},
        {387, 0, 3, 0}},
       {0, 1, 0, 0, 1, 1, 0},
       0},
      {"a vertical piece first", {{387, 0, 0, 0}, {899, 0, 0.2, 1}, {387, 0, 3, 0}}, {1, 1, 0}, 2},
  };
  for (const Row& row : rows) {
    CutItemArray items;
    for (const Item& made : row.items) {
      MakeItems(items, {{made.type, made.code}});
      CutItem& item = *items.At(items.Count() - 1);
      item.bend = made.bend;
      item.connectors = {{{0, 0, 0}, {-1, 0, 0}, "150", 0, 0, 'A'},
                         {{made.length, 0, 0}, {made.length + 1, 0, 0}, "150", 0, 0, 'B'}};
    }
    items.ResolveItems(nullptr);
    std::vector<int> bends;
    for (int i = 0; i < items.Count(); ++i) bends.push_back(items.At(i)->bend);
    EXPECT_EQ(bends, row.bends) << row.name;
    for (int i = 0; i < items.Count(); ++i) {
      EXPECT_EQ(items.At(i)->slope, 2.0) << row.name << ", item " << i << ": the slope as read";
    }
    EXPECT_EQ(items.currentIndex, row.currentIndex) << row.name;
  }
}

TEST(CutResolveTest, LengthsOfItems) {
  CutItem entered;
  entered.connectors = {{{0, 0, 0}, {-1, 0, 0}, "150", 0, 0, 'A'}, {{10, 0, 0}, {11, 0, 0}, "150", 0, 0, 'B'},
                        {{4, 5, 0}, {4, 6, 0}, "100", 0, 0, 'C'}};
  entered.entryLetter = 'C';
  EXPECT_DOUBLE_EQ(entered.GetLength(false), 5.0) << "from C to the run's axis";
  EXPECT_DOUBLE_EQ(entered.GetLength(true), 0.0);
  CutItem drop;
  drop.connectors = {{{0, 0, 0}, {-1, 0, 0}, "", 0, 0, 'A'}, {{3, 4, 0}, {3.6, 4.8, 0}, "", 0, 0, 'B'}};
  drop.bounceCode = kBounceTimesLength;
  drop.bounceLength = 1.5;
  EXPECT_DOUBLE_EQ(drop.GetLength(false), 7.5);
  CutItem turning;
  turning.connectors = {{{0, 0, 0}, {-1, 0, 0}, "", 0, 0, 'A'}, {{10, 10, 0}, {10, 11, 0}, "", 0, 0, 'B'}};
  EXPECT_DOUBLE_EQ(turning.GetLength(false), 20.0) << "through the point where the two axes meet";
  CutItem open;
  open.connectors = {{{0, 0, 0}, {-1, 0, 0}, "", 0, 0, 'A'}};
  EXPECT_DOUBLE_EQ(open.GetLength(false), 0.0);
}

}  // namespace

// What the profile drawing writes back into the plan: the cut's keys taken out of an item's chain and written anew
// at the end of its item data, before another application's data.
#include <gtest/gtest.h>

#include <string>

#include "cut/borrowed_chain.h"
#include "cut/cut_drawing.h"
#include "cut/cut_item.h"
#include "info/entity_chain.h"
#include "info/item_data.h"

namespace {

ResbufChain Chain(std::initializer_list<std::pair<int, const char*>> nodes) {
  resbuf_16* head = nullptr;
  resbuf_16** tail = &head;
  for (const auto& [code, text] : nodes) {
    *tail = ResbufNewString(code, text);
    tail = &(*tail)->next;
  }
  return ResbufChain(head);
}

std::string Texts(const resbuf_16* chain) {
  std::string out;
  for (; chain != nullptr; chain = chain->next) out += std::to_string(chain->code) + ":" + chain->value.text + " ";
  return out;
}

TEST(CutDrawingTest, StripCutKeysAsATable) {
  struct Row {
    const char* name;
    ResbufChain chain;
    const char* left;
  };
  Row rows[] = {
      {"every key and its value", Chain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "_SLOPE"}, {1000, "2"},
                                         {1000, "_slope_c"}, {1000, "1"}, {1000, "_HEIGHT_START"}, {1000, "0"},
                                         {1000, "_HEIGHT_END"}, {1000, "0"}, {1000, "_FIXED_LO"}, {1000, "1"},
                                         {1000, "_Fixed_Hi"}, {1000, "0"}, {1000, "DN"}, {1000, "150"}}),
       "0:INSERT 1001:QOR_DATA 1000:DN 1000:150 "},
      {"a key of another group stays", Chain({{1, "_SLOPE"}, {1000, "_SLOPES"}, {1000, "x"}}),
       "1:_SLOPE 1000:_SLOPES 1000:x "},
      {"a key at the end without a value", Chain({{1000, "DN"}, {1000, "_SLOPE"}}), "1000:DN "},
  };
  for (Row& row : rows) EXPECT_EQ(Texts(StripCutKeys(row.chain.get()).get()), row.left) << row.name;
  EXPECT_EQ(StripCutKeys(nullptr), nullptr);
}

// The cut writes the slope it lays an item at and keeps the other as the item holds it: "_SLOPE_C" for an item entered
// through its C (its "_SLOPE" 9 stays), "_SLOPE" for one entered through its B (its "_SLOPE_C" 9 stays); the keys go
// at the end of the item data, before the data of other applications.
TEST(CutDrawingTest, AnItemGetsTheSlopeItIsLaidAtAndKeepsTheOtherBeforeOtherApplications) {
  struct Row {
    char entry;
    const char* kept;
    const char* written;
  };
  for (const Row& row : {Row{'C', "_SLOPE", "_SLOPE_C"}, Row{'B', "_SLOPE_C", "_SLOPE"}}) {
    SCOPED_TRACE(row.entry);
    ResbufChain entity = Chain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "ZKA0000-0004"}, {1000, row.kept},
                                {1000, "9"}, {1001, "OTHER"}, {1000, "kept"}});
    CutItem item;
    item.entity = entity.get();
    item.entryLetter = row.entry;
    item.slope = 4.0;
    item.readSlope = 3.0;
    item.startLevel = -0.5;
    item.endLevel = -0.25;
    item.fixedHigh = true;
    BorrowedChain written;
    ASSERT_TRUE(RewriteCutItem(item, written));
    EXPECT_EQ(Texts(written.Link()), std::string("0:INSERT 1001:QOR_DATA 1000:ZKA0000-0004 1000:") + row.kept +
                                         " 1000:9 1000:" + row.written +
                                         " 1000:4.000000 1000:_HEIGHT_START 1000:-0.500000 1000:_HEIGHT_END "
                                         "1000:-0.250000 1000:_FIXED_LO 1000:0 1000:_FIXED_HI 1000:1 1001:OTHER "
                                         "1000:kept ");
  }
  CutItem replacement;
  BorrowedChain written;
  EXPECT_FALSE(RewriteCutItem(replacement, written)) << "no entity";
  EXPECT_EQ(written.Link(), nullptr);
}

// A bend falls by its shape: the profile holds its fall in millimetres, which is no slope. Its slopes stay as its item
// data holds them (in place, their texts as they stand, none added), whatever way it is entered; only its levels are
// written anew. Each row: the bend's 73.223305 mm fall in its slope member, levels -0.1 and -0.173223.
TEST(CutDrawingTest, ABendKeepsItsSlopesAsTheyStand) {
  struct Row {
    const char* name;
    char entry;
    ResbufChain chain;
    const char* written;
  };
  Row rows[] = {
      {"a bend without a slope", 'B', Chain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "ZKA0000-0002"}}),
       "0:INSERT 1001:QOR_DATA 1000:ZKA0000-0002 1000:_HEIGHT_START 1000:-0.100000 1000:_HEIGHT_END "
       "1000:-0.173223 1000:_FIXED_LO 1000:0 1000:_FIXED_HI 1000:0 "},
      {"a bend with a slope and levels of an earlier cut", 'B',
       Chain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "ZKA0000-0002"}, {1000, "_SLOPE"}, {1000, "1,5"},
              {1000, "_HEIGHT_START"}, {1000, "7"}, {1001, "OTHER"}, {1000, "kept"}}),
       "0:INSERT 1001:QOR_DATA 1000:ZKA0000-0002 1000:_SLOPE 1000:1,5 1000:_HEIGHT_START 1000:-0.100000 "
       "1000:_HEIGHT_END 1000:-0.173223 1000:_FIXED_LO 1000:0 1000:_FIXED_HI 1000:0 1001:OTHER 1000:kept "},
      {"a junction entered through its C that turns", 'C',
       Chain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "ZKA0000-0004"}, {1000, "_SLOPE"}, {1000, "3"},
              {1000, "_SLOPE_C"}, {1000, "4"}}),
       "0:INSERT 1001:QOR_DATA 1000:ZKA0000-0004 1000:_SLOPE 1000:3 1000:_SLOPE_C 1000:4 1000:_HEIGHT_START "
       "1000:-0.100000 1000:_HEIGHT_END 1000:-0.173223 1000:_FIXED_LO 1000:0 1000:_FIXED_HI 1000:0 "},
  };
  for (Row& row : rows) {
    CutItem item;
    item.entity = row.chain.get();
    item.entryLetter = row.entry;
    item.bend = 1;
    item.slope = 73.223305;
    item.readSlope = item.slopeAtC = 2.0;
    item.startLevel = -0.1;
    item.endLevel = -0.173223;
    BorrowedChain written;
    ASSERT_TRUE(RewriteCutItem(item, written)) << row.name;
    EXPECT_EQ(Texts(written.Link()), row.written) << row.name;
  }
}

}  // namespace

/*
 * Checks which texts, items and sub-items get through the evaluation's filters, from a single mask
 * up to whole tables. The mask tests compare plain texts with one mask or a comma-separated list.
 * The item tests add what surrounds the mask: the mode that inverts it, a second column, block
 * attributes and the kinds of sub-items. The table tests take the path of a joined evaluation:
 * CopyItemsFilter fills the target from the first table, then Increment appends the next one to
 * it. They mostly use the same source for both steps, so an expected list often shows the same
 * items twice.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine_fixture.h"
#include "evaluate/mask.h"

namespace {

using namespace qor::evaluate::test;

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct MaskCase {
  const char* name;
  const char* text;
  const char* mask;
  bool matches;
};

class Mask : public testing::TestWithParam<MaskCase> {};

TEST_P(Mask, Matches) {
  EXPECT_EQ(MatchMaskList(GetParam().text, GetParam().mask, nullptr), GetParam().matches)
      << "'" << GetParam().text << "' against '" << GetParam().mask << "'";
}

// Worked example: for "12/LP" against "&N/&S", &N takes the digits 12, the slash matches itself
// and &S takes the run LP. A run may be empty only when more mask follows it: "&Nx" accepts "x",
// while "&N" refuses an empty text and "KM&N" refuses "KM". In a list, blanks around a mask are
// dropped but blanks inside it count, and a closing comma adds no empty mask.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mask,
    testing::Values(MaskCase{"digits", "VPH0000-0006", "VPH####-####", true},
                    MaskCase{"star", "VPH0000-0006", "VPH*", true},
                    MaskCase{"letter_case_counts", "VPH0000-0006", "vph*", false},
                    MaskCase{"mask_shorter_than_text", "VPH0000-0006", "VPH####", false},
                    MaskCase{"digit_run_and_sides", "12/L", "&N/&S", true},
                    MaskCase{"side_run_of_two", "12/LP", "&N/&S", true},
                    MaskCase{"not_a_side", "12/X", "&N/&S", false},
                    MaskCase{"digit_run_alone", "12", "&N", true},
                    MaskCase{"empty_text_no_run", "", "&N", false},
                    MaskCase{"run_after_prefix", "KM1", "KM&N", true},
                    MaskCase{"run_needs_a_digit_at_the_end", "KM", "KM&N", false},
                    MaskCase{"empty_run_before_more_mask", "x", "&Nx", true},
                    MaskCase{"letter_run", "abc1", "&L#", true},
                    MaskCase{"trailing_star_empty", "KM", "KM*", true},
                    MaskCase{"two_stars", "KM", "K**", true},
                    MaskCase{"question_needs_a_character", "K", "K?", false},
                    MaskCase{"point_is_no_letter_or_digit", "A-B", "A.B", true},
                    MaskCase{"point_refuses_a_letter", "AXB", "A.B", false},
                    MaskCase{"mask_matches_itself", "A.B", "A.B", true},
                    MaskCase{"at_sign", "A1", "@#", true},
                    MaskCase{"high_bytes_are_no_letters", "\x8A", "@", false},
                    MaskCase{"ampersand_before_other", "a&b", "a&b", true},
                    MaskCase{"ampersand_at_the_end", "ab&", "ab&", true},
                    MaskCase{"star_inside", "ABCD", "A*D", true},
                    MaskCase{"star_not_against_empty_rest", "AB", "AB*C", false},
                    MaskCase{"list_second_mask", "Bx", "A*,B*", true},
                    MaskCase{"list_last_mask_without_comma", "Cx", "A*,B*,C*", true},
                    MaskCase{"list_last_mask_with_comma", "Cx", "A*,B*,C*,", true},
                    MaskCase{"list_blanks_around_masks", "Bx", " A* , B* ", true},
                    MaskCase{"list_blanks_inside_a_mask_stay", "B x", "A*, B x", true},
                    MaskCase{"list_one_mask", "Ax", "A*", true},
                    MaskCase{"list_one_mask_refuses", "Bx", "A*,", false},
                    MaskCase{"list_trailing_comma_is_no_empty_mask", "", "A,", false},
                    MaskCase{"list_none_matches_empty", "", "", true},
                    MaskCase{"list_none_only_empty", "x", " , ", false}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(MaskSpeed, ManyStarsStayFast) {
  // Without the memo of the matcher this takes exponential time.
  const std::string text(99, 'a');
  // The text has no b, so the match must fail, and it can fail only after every way of sharing the
  // 99 letters among the stars is ruled out. A mask that matched early would not test the speed.
  const std::string mask = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(MatchMask(text.c_str(), mask.c_str(), nullptr));
  // The limit is wall-clock time and is looked at only after the call returns, so a matcher
  // without the memo would hang above instead of failing here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(MaskPair, WithoutThePairTextEmptyMasksStayEmpty) {
  // The pair text is a string resource; without the resource library an empty mask must not match everything.
  EXPECT_FALSE(MatchMask("x", "", ""));
  EXPECT_TRUE(MatchMask("", "", ""));
}

class ItemFilter : public testing::Test {
 protected:
  // Column IDs start at 1 because the tests pass 0 as the last argument of ItemIsFitFilter for "no
  // second column".
  enum : unsigned { kKey = 1, kSecond = 2, kLength = 3 };
  void SetUp() override {
    AddColumns(table_, {{kKey, "Key", 0, T::cellText, T::colExFilter},
                        {kSecond, "Second", 0, T::cellText, T::colExSecondFilter},
                        {kLength, "Length", 0, T::cellReal}});
  }
  CQvDatTable table_{"bubbles"};
};

TEST_F(ItemFilter, ModeInvertsButNumericAndMissingCellsNeverPass) {
  const auto bx = MakeItem({{kKey, "Bx"}});
  const auto ax = MakeItem({{kKey, "Ax"}});
  EXPECT_TRUE(ax->ItemIsFitFilter(kKey, "A*", 0, 0));
  EXPECT_FALSE(bx->ItemIsFitFilter(kKey, "A*", 0, 0));
  EXPECT_TRUE(bx->ItemIsFitFilter(kKey, "A*", 1, 0));
  EXPECT_FALSE(ax->ItemIsFitFilter(kKey, "A*", 1, 0));
  const auto real = MakeItem({{kKey, 1.0}});
  const auto none = MakeItem({});
  // Mode 1 turns a match result round, so no result of the mask could give false in both modes.
  // The refusal of a number or a missing cell must therefore not pass through the inversion.
  for (int mode : {0, 1}) {
    EXPECT_FALSE(real->ItemIsFitFilter(kKey, "*", mode, 0));
    EXPECT_FALSE(none->ItemIsFitFilter(kKey, "*", mode, 0));
  }
  // A cell that exists but has no value is not the same as a missing cell: it passes "*", where
  // the item without cells was refused.
  const auto untyped = MakeItem({{kKey, std::monostate{}}});
  EXPECT_TRUE(untyped->ItemIsFitFilter(kKey, "*", 0, 0));
  // The remark in parentheses is not part of the mask; taken literally, it would demand that "Ax"
  // end in "(steel only)".
  EXPECT_TRUE(ax->ItemIsFitFilter(kKey, "A*(steel only)", 0, 0));
}

TEST_F(ItemFilter, SideRunOfTheSecondColumnAlsoAcceptsTextsWithoutASide) {
  const auto plain = MakeItem({{kKey, "B12"}, {kSecond, "B&N/&S (sides)"}});
  const auto sided = MakeItem({{kKey, "B12/L"}, {kSecond, "B&N/&S"}});
  // B and &N use up "B12", which leaves "/&S" unmatched. The item passes only because its second
  // cell names the side run and that column's ID is given; with 0 in the next check the same item
  // is refused.
  EXPECT_TRUE(plain->ItemIsFitFilter(kKey, "B&N/&S", 0, kSecond));
  EXPECT_FALSE(plain->ItemIsFitFilter(kKey, "B&N/&S", 0, 0));
  EXPECT_TRUE(sided->ItemIsFitFilter(kKey, "B&N/&S", 0, kSecond));
}

TEST_F(ItemFilter, BlockAttributes) {
  CQvDatTable blocks("blocks");
  AddColumns(blocks, {{1, "Name", 0, T::cellText, 1}, {2, "Layer", 0, T::cellText, 13}, {3, "Attr"}});
  const auto plain = MakeItem({{1, "B"}, {2, "0"}, {9, "not a column"}});
  const auto attributed = MakeItem({{1, "B"}, {2, "0"}, {3, "value"}});
  EXPECT_TRUE(plain->ItemIsFitFilterBlockAttrib(&blocks));
  blocks.m_filterBlockAttrib = true;
  // Name and Layer carry the extended types 1 and 13 and do not count as attributes, and the value
  // under ID 9 belongs to no column of the table. Only a value under Attr, a column without an
  // extended type, lets an item through.
  EXPECT_FALSE(plain->ItemIsFitFilterBlockAttrib(&blocks));
  EXPECT_TRUE(attributed->ItemIsFitFilterBlockAttrib(&blocks));
  EXPECT_FALSE(attributed->ItemIsFitFilterBlockAttrib(nullptr));
}

// The same key means different things by evaluation type. For a ceiling it must equal the
// sub-item's kind, so 0 keeps only kind 0 and -1 keeps nothing. For lintels -1 keeps everything
// and 100 keeps that one kind. For rooms the key has no effect.
TEST(KeyFilter, LintelKeysAndCeilingKinds) {
  const auto kind2 = MakeItem({}, 2);
  EXPECT_TRUE(kind2->ItemIsFitFilterTypeEx(-1));
  EXPECT_TRUE(kind2->ItemIsFitFilterTypeEx(0));
  EXPECT_TRUE(kind2->ItemIsFitFilterTypeEx(2));
  EXPECT_FALSE(kind2->ItemIsFitFilterTypeEx(3));

  auto source = MakeItem({{1, "item"}}, 5, 3);
  for (int kind : {0, 100, 101, 102}) AddSubItem(*source, {{1, "sub"}}, kind);
  const auto kindsKept = [&](T::QvItemsEvaluateType type, int key) {
    CQvDatTableItem copy;
    // Its kind is 0, so if it outlived the copy it would show up as an extra 0 at the front of the
    // kinds.
    AddSubItem(copy, {});  // replaced
    copy.CopySubItemsFilter(*source, 0, "*", 0, type, key);
    EXPECT_EQ(copy.m_kind, 5);
    EXPECT_EQ(copy.m_group, 3);
    EXPECT_EQ(copy.GetCellCount(), 1);
    std::vector<int> kinds;
    for (const auto& sub : copy.m_subItems) kinds.push_back(sub->m_kind);
    return kinds;
  };
  EXPECT_EQ(kindsKept(T::evalCeiling9, 0), (std::vector<int>{0}));
  EXPECT_EQ(kindsKept(T::evalCeiling9, 101), (std::vector<int>{101}));
  EXPECT_EQ(kindsKept(T::evalCeiling9, -1), (std::vector<int>{}));
  EXPECT_EQ(kindsKept(T::evalLintels, -1), (std::vector<int>{0, 100, 101, 102}));
  EXPECT_EQ(kindsKept(T::evalLintels, 100), (std::vector<int>{100}));
  EXPECT_EQ(kindsKept(T::evalRooms, 100), (std::vector<int>{0, 100, 101, 102}));
}

// A lintel table of two items whose sub-items are of the three lintel kinds.
CQvDatTable LintelTable() {
  // Each item has one sub-item of kind 1, 2 and 3, in that order, so a list of kinds shows both
  // what was kept and whether the order held.
  CQvDatTable table("lintels");
  AddColumns(table, {{1, "Floor", T::colFloor}, {2, "Count", T::colCount, T::cellInt}});
  for (const char* floor : {"1NP", "2NP"}) {
    CQvDatTableItem* item = AddItem(table, {{1, floor}});
    for (int kind : {1, 2, 3}) AddSubItem(*item, {{2, kind}}, kind);
  }
  return table;
}

// The kinds run on across the items without a mark between them; an item whose sub-items were all
// filtered out adds nothing.
std::vector<int> SubKinds(const CQvDatTable& table) {
  std::vector<int> kinds;
  for (const auto& item : table.m_items) {
    for (const auto& sub : item->m_subItems) kinds.push_back(sub->m_kind);
  }
  return kinds;
}

TEST(TableFilter, LintelKeysInTheFirstAndFurtherTables) {
  const CQvDatTable source = LintelTable();
  CQvDatTable all("x");
  all.CopyItemsFilter(source, 0, "QV_LINTEL_ALL", 0, T::evalLintels, -1);
  all.Increment(&source, 0, "QV_LINTEL_ALL", 0, T::evalLintels, -1);
  // Two items of three sub-items give six kinds per step, and Increment appends its items instead
  // of merging them with equal ones, which makes twelve.
  EXPECT_EQ(SubKinds(all), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
  CQvDatTable prefab("x");
  const CQvDatTable returned = prefab.CopyItemsFilter(source, 0, "QV_LINTEL_PREFA", 0, T::evalLintels, -1);
  prefab.Increment(&source, 0, "QV_LINTEL_PREFA", 0, T::evalLintels, -1);
  // The number passed is -1, as for all lintels, yet only kind 2 stays: here the key's text
  // decides. One sub-item in each of two items, over two steps, gives four.
  EXPECT_EQ(SubKinds(prefab), (std::vector<int>{2, 2, 2, 2}));
  // The returned table is a copy taken before Increment, so it still holds the first step's two
  // sub-items.
  EXPECT_EQ(SubKinds(returned), (std::vector<int>{2, 2}));
  EXPECT_EQ(prefab.m_name, "lintels");
}

TEST(TableFilter, CeilingEvaluationKeepsItsCeilingSubItems) {
  CQvDatTable source("ceiling");
  AddColumns(source, {{1, "Floor", T::colFloor}, {2, "Board", 0, T::cellText, 111}});
  source.m_kindFilter = 101;
  CQvDatTableItem* item = AddItem(source, {{1, "1NP"}});
  for (int kind : {100, 101, 101, 102}) AddSubItem(*item, {{2, "GK"}}, kind);
  // The key of a ceiling table is its kind filter, so the joined evaluation keeps the real ceiling sub-items.
  const int key = source.GetSubItemFilterKey(T::evalCeiling7);
  CQvDatTable joined("x");
  joined.CopyItemsFilter(source, 0, source.m_lintelFilter.c_str(), 0, T::evalCeiling9, key);
  joined.Increment(&source, 0, source.m_lintelFilter.c_str(), 0, T::evalCeiling9, key);
  // Of the kinds 100, 101, 101 and 102 each step keeps the two of kind 101, so two steps give
  // four.
  EXPECT_EQ(SubKinds(joined), (std::vector<int>{101, 101, 101, 101}));
  // The lintel number of a ceiling table (its lintel key is empty) would keep none.
  CQvDatTable byLintelNumber("x");
  byLintelNumber.CopyItemsFilter(source, 0, "", 0, T::evalCeiling9,
                                 CQvDatTable::GetLintelFilterNum(source.m_lintelFilter.c_str()));
  EXPECT_EQ(SubKinds(byLintelNumber), (std::vector<int>{}));
}

TEST(TableFilter, BubblesPassTheMaskWithTheSecondColumn) {
  CQvDatTable source("bubbles");
  AddColumns(source, {{1, "Key", 0, T::cellText, T::colExFilter}, {2, "Second", 0, T::cellText, T::colExSecondFilter}});
  AddItem(source, {{1, "B1/L"}, {2, "B&N/&S"}});
  AddItem(source, {{1, "B2"}, {2, "B&N/&S"}});
  AddItem(source, {{1, "C1"}, {2, "B&N/&S"}});
  source.AddChart(std::make_unique<CQvDatChart>("chart", "", "", "", 0, 0, 0));
  CQvDatTable copy("x");
  copy.CopyItemsFilter(source, 1, "B&N/&S", 0, T::evalBubbles, -1);
  EXPECT_EQ(Texts(copy, 1), (std::vector<std::string>{"B1/L", "B2"}));
  EXPECT_EQ(copy.GetChartCount(), 1);
  // Mode 1 inverts the whole decision, the second column's leniency included. B2 passed in mode 0
  // without a side, so it stays out now and only C1 is added.
  copy.Increment(&source, 1, "B&N/&S", 1, T::evalBubbles, -1);  // mode 1: the others
  EXPECT_EQ(Texts(copy, 1), (std::vector<std::string>{"B1/L", "B2", "C1"}));
  // Charts are not subject to the mask: each step brings the source's chart along, whichever items
  // it keeps.
  EXPECT_EQ(copy.GetChartCount(), 2);
}

TEST(TableFilter, OtherTypesCopyEveryItemButAddNoneWithTheFilter) {
  CQvDatTable source("facing");
  AddColumn(source, {1, "Name"});
  AddItem(source, {{1, "a"}});
  AddItem(source, {{1, "b"}});
  CQvDatTable copy("x");
  // The mask "zzz" fits neither name, yet both items are copied, because this type does not filter
  // by mask here. With filter arguments Increment adds none, even for "*"; without them it adds
  // both, giving 4.
  copy.CopyItemsFilter(source, 1, "zzz", 0, T::evalFacing, -1);
  EXPECT_EQ(copy.GetItemCount(), 2);
  copy.Increment(&source, 1, "*", 0, T::evalFacing, -1);
  EXPECT_EQ(copy.GetItemCount(), 2);
  copy.Increment(&source);
  EXPECT_EQ(copy.GetItemCount(), 4);
  // Source and target are the same list. Only the items present at the start may be taken, since a
  // walk that followed the growing list would not end; 4 become 8.
  copy.Increment(&copy);
  EXPECT_EQ(copy.GetItemCount(), 8);
}

TEST(TableFilter, BlocksNeedAttributesInEveryTable) {
  CQvDatTable source("blocks");
  AddColumns(source, {{1, "Name", 0, T::cellText, 1}, {2, "Attr"}});
  source.m_filterBlockAttrib = true;
  AddItem(source, {{1, "B1"}});
  AddItem(source, {{1, "B2"}, {2, "v"}});
  CQvDatTable copy("x");
  copy.CopyItemsFilter(source, 1, "*", 0, T::evalBlocks, -1);
  // B1 has a value only under Name, whose extended type is 1, so it has no attribute although the
  // mask "*" would accept it.
  EXPECT_EQ(Texts(copy, 1), (std::vector<std::string>{"B2"}));
  copy.Increment(&source, 1, "*", 0, T::evalBlocks, -1);
  EXPECT_EQ(Texts(copy, 1), (std::vector<std::string>{"B2", "B2"}));
}

TEST(TableFilter, IncrementAddsMissingColumnsByTitle) {
  CQvDatTable target("t");
  AddColumns(target, {{1, "Name"}, {2, "Length", 0, T::cellReal}});
  CQvDatTable other("t");
  AddColumns(other, {{1, "Length", 0, T::cellReal}, {2, "Colour"}});
  AddItem(other, {{1, 2.0}, {2, "red"}});
  // Columns are joined by title and the cells are renumbered to suit: Length moves from ID 1 to
  // the target's 2, and Colour, whose ID 2 is taken there, becomes 3.
  ASSERT_TRUE(target.Increment(&other));
  ASSERT_EQ(target.GetColumnCount(), 3);
  const CQvDatTableColumn* colour = target.GetPtrFromStrTitle("Colour");
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetColumnID(), 3u);
  const CQvDatTableItem* item = target.GetItem(0);
  EXPECT_EQ(item->GetCellFromID(2)->GetCellReal(), 2.0);
  EXPECT_EQ(item->GetCellFromID(3)->GetCellStr(), "red");
  EXPECT_FALSE(target.Increment(nullptr));
  EXPECT_FALSE(target.AddColumnsFrom(nullptr));
  CQvDatTable more("m");
  AddColumns(more, {{1, "Name"}, {9, "New"}});
  // The answer tells whether a column was added, so repeating the call gives false. Name is
  // already there; New brings ID 9, which clashes with nothing, and so leaves 4 free for the
  // column added below.
  EXPECT_TRUE(target.AddColumnsFrom(&more));
  EXPECT_FALSE(target.AddColumnsFrom(&more));
  // Columns are added by title, as the joins match them: the same ID naming another column in another table is
  // another column, under a new ID (the first free one, 4).
  CQvDatTable keys("k");
  AddColumns(keys, {{2, "_PN"}});
  EXPECT_TRUE(target.AddColumnsFrom(&keys));
  const CQvDatTableColumn* pn = target.GetPtrFromStrTitle("_PN");
  ASSERT_NE(pn, nullptr);
  EXPECT_EQ(pn->GetColumnID(), 4u);
  EXPECT_EQ(target.GetPtrFromColumnID(2)->m_title, "Length");
}

}  // namespace

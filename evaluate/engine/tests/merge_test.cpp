/*
 * Checks by small worked tables which items count as equal and what a merged item then holds. A
 * test adds columns, whose types decide whether a cell is compared or added up, and then items. It
 * either calls a compare rule and its merge rule on two items, or runs the table's own walk, which
 * absorbs later equal items into the earlier one and removes them. The earlier item survives as
 * the same object, so pointers to it stay valid after a walk, while pointers to absorbed items do
 * not. Tolerance, rounding step and standard sizes are static members of CQvDatItemsEvaluate, and
 * the tests that change them hold a ScopedEvaluateSettings.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using namespace qor::evaluate::test;

// Generic building-services rows.

class GenericMerge : public testing::Test {
 protected:
  // Name and Kind decide equality, Count and Length are added up, and Hidden is disabled so that
  // its text has no say.
  void SetUp() override {
    AddColumns(table_, {{1, "Name"},
                        {2, "Count", T::colCount, T::cellInt},
                        {3, "Length", T::colQuantityAdded, T::cellReal},
                        {4, "Kind", 6},
                        {5, "Hidden"}});
    table_.GetPtrFromColumnID(5)->m_enabled = false;
  }
  // GoogleTest builds a new fixture for each test, so changes to the columns or items do not reach
  // the next test.
  CQvDatTable table_{"t"};
};

TEST_F(GenericMerge, RowsDifferingOnlyInQuantitiesMerge) {
  AddItem(table_, {{1, "Pipe"}, {2, 2}, {3, 1.5}, {4, "x"}, {5, "h1"}});
  AddItem(table_, {{1, "Pipe"}, {2, 3}, {3, 2.0}, {4, "x"}, {5, "h2"}});  // only a disabled column differs
  AddItem(table_, {{1, "Pipe"}, {2, 1}, {3, 1.0}, {4, "y"}, {5, "h1"}});  // the type-6 text differs
  table_.MergeItems(false);
  ASSERT_EQ(table_.GetItemCount(), 2);
  // The first two rows give 2 + 3 = 5 pieces and a length of 1.5 + 2.0 = 3.5; the third stays a
  // row of its own.
  EXPECT_EQ(table_.GetItem(0)->GetCellFromID(2)->GetCellInt(), 5);
  EXPECT_DOUBLE_EQ(table_.GetItem(0)->GetCellFromID(3)->GetCellReal(), 3.5);
  EXPECT_EQ(table_.GetItem(1)->GetCellFromID(4)->GetCellStr(), "y");
}

TEST_F(GenericMerge, TheWalkComparesLaterItemsWithTheCombinedItem) {
  // B equals A, C equals B but not A: B is merged into A, then C is compared with the combined A.
  table_.GetPtrFromColumnID(3)->m_columnType = T::colDefault;  // Length now decides equality
  // Has to be in place before the static tolerance is changed on the next line.
  ScopedEvaluateSettings settings;
  // Reals are equal within m_dwgUnits times 1e-9, here 1.0. 1.0 and 1.8 differ by 0.8 and merge;
  // 1.8 and 2.6 also differ by 0.8, but 2.6 is 1.6 away from the 1.0 that the combined item keeps.
  CQvDatItemsEvaluate::m_dwgUnits = 1000000000;  // tolerance 1.0
  AddItem(table_, {{1, "P"}, {3, 1.0}});
  AddItem(table_, {{1, "P"}, {3, 1.8}});
  AddItem(table_, {{1, "P"}, {3, 2.6}});
  table_.MergeItems(false);
  ASSERT_EQ(table_.GetItemCount(), 2);
  // A compared real is neither added nor averaged: the merged row keeps the value of its first
  // item.
  EXPECT_DOUBLE_EQ(table_.GetItem(0)->GetCellFromID(3)->GetCellReal(), 1.0);
  EXPECT_DOUBLE_EQ(table_.GetItem(1)->GetCellFromID(3)->GetCellReal(), 2.6);
}

TEST_F(GenericMerge, DirectItemsNeedBothMergeFlagsAndCanBeKeptApart) {
  CQvDatTableItem* a = AddItem(table_, {{1, "Pipe"}, {2, 1}}, CQvDatTableItem::kKindDirect);
  CQvDatTableItem* b = AddItem(table_, {{1, "Pipe"}, {2, 1}}, CQvDatTableItem::kKindDirect);
  // One flag is not enough: b still has its default, which refuses the pair.
  a->m_mergeDirect = 1;
  EXPECT_FALSE(a->CompareItem(b, &table_));
  b->m_mergeDirect = 1;
  EXPECT_TRUE(a->CompareItem(b, &table_));
  // True keeps directly entered items apart even though both flags are set. This run comes first
  // because it leaves the two items in place for the run with false, which joins them.
  table_.MergeItems(true);
  EXPECT_EQ(table_.GetItemCount(), 2);
  table_.MergeItems(false);
  EXPECT_EQ(table_.GetItemCount(), 1);
}

// The refusals matter to callers that pass whatever a lookup gave them: null, a missing table and
// the item itself give false instead of a crash or a doubled quantity.
TEST_F(GenericMerge, RulesRefuseMissingAndSelf) {
  CQvDatTableItem* a = AddItem(table_, {{1, "Pipe"}});
  EXPECT_FALSE(a->CompareItem(a, &table_));
  EXPECT_FALSE(a->CompareItem(nullptr, &table_));
  EXPECT_FALSE(a->CompareItem(a, nullptr));
  EXPECT_FALSE(a->MergeItems(a, &table_));
  // A copy with the same cells, so the group is the one thing that separates it from the original
  // in the next check.
  CQvDatTableItem other = *a;
  other.m_group = 2;
  EXPECT_FALSE(a->CompareItem(&other, &table_));
  other.m_group = 1;
  // Column 9 is not in the table, yet its text separates the items. A different number of cells
  // alone does not: the next test has an item of three cells equal to one of two, because the
  // extra cell is empty.
  other.AddCell(MakeCell({9, "extra"}));
  EXPECT_FALSE(a->CompareItem(&other, &table_));  // cell counts differ
}

// Items of one ID whose keys differ by name, in every comparison of cells: each compared column is compared, a key
// an item lacks reading as the empty text. E-5 with "_PN" 16 and E-5 with "_DN" 100 differ (the one's "_DN" and the
// other's "_PN" read as ""), whichever asks; E-5 with "_DN" "" and E-5 without "_DN" are equal and merge.
TEST(MergeCompare, AKeyAnItemLacksReadsAsTheEmptyText) {
  using Compare = bool (CQvDatTableItem::*)(const CQvDatTableItem*, const CQvDatTable*) const;
  using Merge = bool (CQvDatTableItem::*)(const CQvDatTableItem*, const CQvDatTable*);
  // One pair of compare and merge rules with the table set-up it needs: keyEx goes to the three
  // text columns, kind to the items and lintelFilter to the table.
  struct Rule {
    const char* name;
    int keyEx[3];  // extended types of the ID, "_PN" and "_DN" columns
    int kind;
    const char* lintelFilter;
    Compare compare;
    Merge merge;
  };
  // For ceiling pieces the item's kind selects the extended column types that are compared, so the
  // three kinds need different keyEx values. With types that a kind passes over, the texts 16 and
  // 100 would not decide and the first two expectations would fail.
  const Rule rules[] = {
      {"generic", {0, 0, 0}, 0, "", &CQvDatTableItem::CompareItem, &CQvDatTableItem::MergeItems},
      {"blocks and floor structures", {0, 0, 0}, 0, "", &CQvDatTableItem::CompareItemNoSub,
       &CQvDatTableItem::MergeItemsBlocks},
      {"bubbles", {0, 0, 0}, 0, "", &CQvDatTableItem::CompareItemBubbleF, &CQvDatTableItem::MergeItemsBubble},
      {"bubbles by floor", {0, 0, 0}, 0, "", &CQvDatTableItem::CompareItemBubbleFC,
       &CQvDatTableItem::MergeItemsBubbleFC},
      {"steel lintels", {0, 0, 0}, 0, "QV_LINTEL_STEEL", &CQvDatTableItem::CompareItemLintelS,
       &CQvDatTableItem::MergeItemsLintelS},
      {"other lintels", {0, 0, 0}, 0, "QV_LINTEL_PREFA", &CQvDatTableItem::CompareItemLintelS,
       &CQvDatTableItem::MergeItemsLintelS},
      {"facings", {0, 0, 0}, 0, "", &CQvDatTableItem::CompareItemFacingS, &CQvDatTableItem::MergeItemsFacingS},
      {"ceiling pieces of kind 100", {100, 101, 107}, 100, "", &CQvDatTableItem::CompareItemCeilingS,
       &CQvDatTableItem::MergeItemsCeilingS},
      {"ceiling pieces of kind 101", {100, 102, 104}, 101, "", &CQvDatTableItem::CompareItemCeilingS,
       &CQvDatTableItem::MergeItemsCeilingS},
      {"ceiling pieces of kind 102", {111, 111, 111}, 102, "", &CQvDatTableItem::CompareItemCeilingS,
       &CQvDatTableItem::MergeItemsCeilingS},
  };
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.name);
    CQvDatTable table("t");
    AddColumns(table, {{1, "ID", 0, T::cellText, rule.keyEx[0]},
                       {2, "_PN", 0, T::cellText, rule.keyEx[1]},
                       {3, "_DN", 0, T::cellText, rule.keyEx[2]},
                       {4, "Count", T::colCount, T::cellInt}});
    table.m_lintelFilter = rule.lintelFilter;
    // These items are not added to the table, which serves just to look up their columns; the
    // smart pointers own them.
    const auto pn16 = MakeItem({{1, "E-5"}, {2, "16"}, {4, 1}}, rule.kind);
    const auto dn100 = MakeItem({{1, "E-5"}, {3, "100"}, {4, 1}}, rule.kind);
    // The parentheses are needed because a call binds tighter than the member pointer operator.
    // Both directions are asked, since a rule that looked at the calling item's cells alone could
    // give two different answers.
    EXPECT_FALSE((pn16.get()->*rule.compare)(dn100.get(), &table));
    EXPECT_FALSE((dn100.get()->*rule.compare)(pn16.get(), &table));
    const auto dnEmpty = MakeItem({{1, "E-5"}, {3, ""}, {4, 1}}, rule.kind);
    const auto noDn = MakeItem({{1, "E-5"}, {4, 1}}, rule.kind);
    EXPECT_TRUE((dnEmpty.get()->*rule.compare)(noDn.get(), &table));
    EXPECT_TRUE((noDn.get()->*rule.compare)(dnEmpty.get(), &table));
    // A pair that compares equal must also be accepted by the merge rule, here by the item that
    // lacks the cell.
    EXPECT_TRUE((noDn.get()->*rule.merge)(dnEmpty.get(), &table));
  }
}

// Directly entered items.

class DirectMerge : public testing::Test {
 protected:
  void SetUp() override {
    AddColumns(table_, {{1, "Count", T::colCount, T::cellInt},
                        {2, "Length", T::colQuantityAdded, T::cellReal},
                        {3, "Size", T::colDirectSize},
                        {4, "Text", T::colDirectText}});
  }
  // Adds an item of the directly entered kind, the one CompareItem_direct accepts. The value is
  // per piece, so its total is count times value.
  CQvDatTableItem* Direct(int count, double value, const char* size, const char* text) {
    return AddItem(table_, {{1, count}, {2, value}, {3, size}, {4, text}}, CQvDatTableItem::kKindDirect);
  }
  CQvDatTable table_{"t"};
};

TEST_F(DirectMerge, CountsMultiplyTheFirstMergeOnly) {
  // Size and text are compared up to the slash, so 200x100/L and 200x100/P are equal.
  CQvDatTableItem* a = Direct(2, 1.5, "200x100/L", "A/L");
  CQvDatTableItem* b = Direct(3, 2.0, "200x100/P", "A/L");
  ASSERT_TRUE(a->CompareItem_direct(b, &table_));
  ASSERT_TRUE(a->MergeItems_direct(b, &table_));
  EXPECT_EQ(a->GetCellFromID(1)->GetCellInt(), 5);
  // The first merge turns both values into totals: 2 * 1.5 + 3 * 2.0 = 9.0.
  EXPECT_DOUBLE_EQ(a->GetCellFromID(2)->GetCellReal(), 9.0);
  // The merged row drops the part after the slash, from the text too, although both texts were the
  // same A/L.
  EXPECT_EQ(a->GetCellFromID(3)->GetCellStr(), "200x100");
  EXPECT_EQ(a->GetCellFromID(4)->GetCellStr(), "A");
  // The mark says that the quantity is now a total. Without it the next merge would multiply 9.0
  // by the combined count of 5.
  EXPECT_TRUE(a->m_merged);
  EXPECT_TRUE(b->m_merged);
  CQvDatTableItem* c = Direct(1, 4.0, "200x100", "A");
  ASSERT_TRUE(a->CompareItem_direct(c, &table_));
  ASSERT_TRUE(a->MergeItems_direct(c, &table_));
  // 9.0 is taken as it stands, and c brings 1 * 4.0, which makes 13.0.
  EXPECT_DOUBLE_EQ(a->GetCellFromID(2)->GetCellReal(), 13.0);
  EXPECT_EQ(a->GetCellFromID(1)->GetCellInt(), 6);
}

// The first, second and fourth items join: 3.0 + 6.0 + 4.0 = 13.0 with 2 + 3 + 1 = 6 pieces. The
// third is absorbed by none and so keeps its size with the /P.
TEST_F(DirectMerge, TableWalkGivesTheSameTotals) {
  Direct(2, 1.5, "200x100/L", "T");
  Direct(3, 2.0, "200x100/P", "T");
  Direct(1, 4.0, "300x100/P", "T");
  Direct(1, 4.0, "200x100", "T");
  table_.MergeItems_direct();
  ASSERT_EQ(table_.GetItemCount(), 2);
  EXPECT_DOUBLE_EQ(table_.GetItem(0)->GetCellFromID(2)->GetCellReal(), 13.0);
  EXPECT_EQ(table_.GetItem(0)->GetCellFromID(1)->GetCellInt(), 6);
  EXPECT_EQ(table_.GetItem(1)->GetCellFromID(3)->GetCellStr(), "300x100/P");
  // The item added next equals the 300x100/P row, so three remaining items prove that the walk did
  // nothing for this table kind.
  table_.m_tableKind = 1;
  Direct(1, 1.0, "300x100/P", "T");
  table_.MergeItems_direct();  // duct tables are left to their own merge
  EXPECT_EQ(table_.GetItemCount(), 3);
}

TEST_F(DirectMerge, SizeOrTextColumnIsNeeded) {
  CQvDatTable bare("t");
  AddColumns(bare, {{1, "Count", T::colCount, T::cellInt}, {2, "Name"}});
  // The two items are alike in their cells, but with neither a size nor a text column there is
  // nothing to tell direct items by, and the rule refuses.
  CQvDatTableItem* a = AddItem(bare, {{1, 1}, {2, "x"}}, CQvDatTableItem::kKindDirect);
  CQvDatTableItem* b = AddItem(bare, {{1, 1}, {2, "x"}}, CQvDatTableItem::kKindDirect);
  EXPECT_FALSE(a->CompareItem_direct(b, &bare));
  CQvDatTableItem* c = Direct(1, 1.0, "200x100/L", "A");
  CQvDatTableItem* d = Direct(1, 1.0, "200x100/L", "B");
  EXPECT_FALSE(c->CompareItem_direct(d, &table_));
  CQvDatTableItem* e = AddItem(table_, {{1, 1}, {2, 1.0}, {3, "200x100/L"}, {4, "A"}});  // not kind 387
  EXPECT_FALSE(c->CompareItem_direct(e, &table_));
}

// A size or text cell one directly entered item lacks reads as the empty text: 200x100/L without a text meets
// 200x100/P with an empty text, not 200x100/P with the text A.
TEST_F(DirectMerge, AMissingSizeOrTextReadsAsTheEmptyText) {
  // The cell is left out altogether, not set to an empty text. The sizes differ only after the
  // slash, so the text alone decides in these four checks.
  CQvDatTableItem* noText = AddItem(table_, {{1, 1}, {2, 1.0}, {3, "200x100/L"}}, CQvDatTableItem::kKindDirect);
  CQvDatTableItem* emptyText = Direct(1, 1.0, "200x100/P", "");
  CQvDatTableItem* textA = Direct(1, 1.0, "200x100/P", "A");
  EXPECT_TRUE(noText->CompareItem_direct(emptyText, &table_));
  EXPECT_TRUE(emptyText->CompareItem_direct(noText, &table_));
  EXPECT_FALSE(noText->CompareItem_direct(textA, &table_));
  EXPECT_FALSE(textA->CompareItem_direct(noText, &table_));
}

// Duct tables.

class SquareDuct : public testing::Test {
 protected:
  // Table kind 1 makes MergeItems use the rule for rectangular ducts. Base and Part are added up,
  // and Percent is worked out from them.
  void SetUp() override {
    AddColumns(table_, {{1, "Size", T::colSquareSize, T::cellReal},
                        {2, "Text", T::colDuctText},
                        {3, "Base", T::colQuantityAdded, T::cellReal},
                        {4, "Part", T::colSquarePart, T::cellReal},
                        {5, "Percent", T::colPercent, T::cellReal}});
    table_.m_tableKind = 1;
  }
  // Part and percent start at 0 because the table's merge fills them in. The kind matters there: a
  // directly entered duct adds to the base but not to the part.
  CQvDatTableItem* Duct(double size, const char* text, double base, int kind = 0) {
    return AddItem(table_, {{1, size}, {2, text}, {3, base}, {4, 0.0}, {5, 0.0}}, kind);
  }
  // Declared before the table, so it is built first and destroyed last; the tests of this fixture
  // may change the static settings freely.
  ScopedEvaluateSettings settings_;
  CQvDatTable table_{"t"};
};

TEST_F(SquareDuct, SizesAndTextsDecide) {
  // The text 0 counts as no text, so a equals b. Sizes get no such leeway: a difference of
  // 0.0000001 keeps a and c apart.
  CQvDatTableItem* a = Duct(400.0, "0", 1.0);
  CQvDatTableItem* b = Duct(400.0, "", 1.0);
  CQvDatTableItem* c = Duct(400.0000001, "", 1.0);
  EXPECT_TRUE(a->CompareItemQorPipelineSquare(b, &table_));
  EXPECT_FALSE(a->CompareItemQorPipelineSquare(c, &table_));
  // The rectangular rule also checks the table kind and refuses the pair it accepted a moment ago.
  table_.m_tableKind = 2;
  EXPECT_FALSE(a->CompareItemQorPipelineSquare(b, &table_));
}

TEST_F(SquareDuct, ShareOfTheBaseRoundedUpToTheStep) {
  // The base is 10 + 5 = 15, and the part is 10 from the first duct plus 0 from the direct one. 10
  // of 15 is 66.67 %, which the step of 5 raises to 70.
  CQvDatItemsEvaluate::m_QorVztRoundingT = 5.0;
  Duct(400.0, "", 10.0);
  Duct(400.0, "", 5.0, CQvDatTableItem::kKindDirect);  // its part is 0
  table_.MergeItems(false);
  ASSERT_EQ(table_.GetItemCount(), 1);
  const CQvDatTableItem* merged = table_.GetItem(0);
  EXPECT_DOUBLE_EQ(merged->GetCellFromID(3)->GetCellReal(), 15.0);
  EXPECT_DOUBLE_EQ(merged->GetCellFromID(4)->GetCellReal(), 10.0);
  EXPECT_DOUBLE_EQ(merged->GetCellFromID(5)->GetCellReal(), 70.0);
}

TEST_F(SquareDuct, WithoutAStepTheShareStays) {
  // A step of 0 means no rounding, so 10 of 15 stays at 66.6667 %. The parts are given by hand
  // because the pair merge is called directly, without the table's walk.
  CQvDatItemsEvaluate::m_QorVztRoundingT = 0.0;
  CQvDatTableItem* a = AddItem(table_, {{1, 400.0}, {3, 10.0}, {4, 10.0}, {5, 100.0}});
  CQvDatTableItem* b = AddItem(table_, {{1, 400.0}, {3, 5.0}, {4, 0.0}, {5, 0.0}});
  ASSERT_TRUE(a->MergeItemsQorPipelineSquare(b, &table_));
  EXPECT_NEAR(a->GetCellFromID(5)->GetCellReal(), 66.6667, 1e-4);
}

TEST_F(SquareDuct, SizesRiseToTheStandardSizes) {
  // 237 rises to the next standard size, 250. 200 is a standard size and stays, and 400 lies above
  // the largest one, 315, and stays too.
  for (UINT size : {100u, 200u, 250u, 315u}) CQvDatItemsEvaluate::m_tabQorVztFilterArray.Add(size);
  Duct(237.0, "a", 1.0);
  Duct(400.0, "b", 1.0);
  Duct(200.0, "c", 1.0);
  table_.MergeItemsQorPipelineSquare();
  ASSERT_EQ(table_.GetItemCount(), 3);
  EXPECT_EQ(table_.GetItem(0)->GetCellFromID(1)->GetCellReal(), 250.0);
  EXPECT_EQ(table_.GetItem(1)->GetCellFromID(1)->GetCellReal(), 400.0);
  EXPECT_EQ(table_.GetItem(2)->GetCellFromID(1)->GetCellReal(), 200.0);
  // A duct that merges with no other still gets its share: its part equals its base, which is 100
  // %.
  EXPECT_EQ(table_.GetItem(0)->GetCellFromID(5)->GetCellReal(), 100.0);
}

// For circular ducts a missing text is not read as the empty text: two items without the cell are
// not equal even when the rest agrees. They stay in the table and take places 0 and 1, so the
// merged row is item 2.
TEST(CircularDuct, TextCellIsRequired) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Size", T::colCircularSize, T::cellReal},
                     {2, "Text", T::colDuctText},
                     {3, "Base", T::colCircularBase, T::cellReal},
                     {4, "Part", T::colCircularPart, T::cellReal},
                     {5, "Percent", T::colPercent, T::cellReal}});
  table.m_tableKind = 2;
  // Cell 6 has no column in the table; it takes the place of the text cell, so the item still has
  // five cells.
  CQvDatTableItem* noText = AddItem(table, {{1, 100.0}, {3, 2.0}, {4, 0.0}, {5, 0.0}, {6, "x"}});
  CQvDatTableItem* other = AddItem(table, {{1, 100.0}, {3, 2.0}, {4, 0.0}, {5, 0.0}, {6, "x"}});
  EXPECT_FALSE(noText->CompareItemQorPipelineCircular(other, &table));
  AddItem(table, {{1, 100.0}, {2, "A"}, {3, 2.0}, {4, 0.0}, {5, 0.0}});
  AddItem(table, {{1, 100.0}, {2, "A"}, {3, 4.0}, {4, 0.0}, {5, 0.0}}, CQvDatTableItem::kKindDirect);
  table.MergeItems(false);
  ASSERT_EQ(table.GetItemCount(), 3);
  const CQvDatTableItem* merged = table.GetItem(2);
  // The base is 2 + 4 = 6. The direct duct adds nothing to the part, which stays at 2, and 2 of 6
  // is a third.
  EXPECT_DOUBLE_EQ(merged->GetCellFromID(3)->GetCellReal(), 6.0);
  EXPECT_DOUBLE_EQ(merged->GetCellFromID(4)->GetCellReal(), 2.0);
  EXPECT_NEAR(merged->GetCellFromID(5)->GetCellReal(), 100.0 / 3.0, 1e-9);
}

// Lintels, facings and ceilings: items, then their sub-items.

TEST(LintelMerge, SteelSubItemsCountOnePrefabricatedOnesAdd) {
  // The lintel filter decides how sub-items of one type join: the two L1 entries give 1 for steel,
  // but 2 + 3 = 5 for prefabricated lintels.
  for (const auto& [key, expected] : {std::pair{"QV_LINTEL_STEEL", 1}, std::pair{"QV_LINTEL_PREFA", 5}}) {
    CQvDatTable table("lintels");
    AddColumns(table, {{1, "Floor", T::colFloor}, {2, "Count", T::colCount, T::cellInt}, {3, "Type"}});
    table.m_lintelFilter = key;
    CQvDatTableItem* item = AddItem(table, {{1, "1NP"}});
    AddSubItem(*item, {{2, 2}, {3, "L1"}}, 1);
    AddSubItem(*item, {{2, 3}, {3, "L1"}}, 1);
    AddSubItem(*item, {{2, 3}, {3, "L2"}}, 1);
    CQvDatTableItem* other = AddItem(table, {{1, "1NP"}});
    AddSubItem(*other, {{2, 4}, {3, "L2"}}, 1);
    table.MergeItemsLintel();
    ASSERT_EQ(table.GetItemCount(), 1) << key;
    // The two items share a floor and become one. L2 occurs in both, so the sub-items left are L1
    // and L2, not three or four.
    ASSERT_EQ(item->GetSubItemCount(), 2) << key;
    EXPECT_EQ(item->GetSubItem(0)->GetCellFromID(2)->GetCellInt(), expected) << key;
  }
}

// For kind 102 the column of extended type 111 decides, the one of type 106 is added up, and a
// column without an extended type is passed over, so x and y do not matter. For kind 103 the board
// does not decide either: A and B are equal.
TEST(CeilingMerge, SubItemEqualityByKind) {
  CQvDatTable table("ceiling");
  AddColumns(table, {{1, "Board", 0, T::cellText, 111}, {2, "Area", 0, T::cellReal, 106}, {3, "Other"}});
  const auto a = MakeItem({{1, "GK"}, {2, 1.0}, {3, "x"}}, 102);
  const auto b = MakeItem({{1, "GK"}, {2, 2.0}, {3, "y"}}, 102);
  EXPECT_TRUE(a->CompareItemCeilingS(b.get(), &table));
  const auto c = MakeItem({{1, "A"}}, 103);
  const auto d = MakeItem({{1, "B"}}, 103);
  EXPECT_TRUE(c->CompareItemCeilingS(d.get(), &table));
  const auto e = MakeItem({{1, "GK"}, {2, 1.0}, {3, "x"}}, 100);
  EXPECT_FALSE(a->CompareItemCeilingS(e.get(), &table));  // kinds differ

  // The item has no cells of its own; the walk still goes into its sub-items and adds 1.5 + 2.5 =
  // 4.0.
  CQvDatTableItem* item = AddItem(table, {}, 100);
  AddSubItem(*item, {{1, "GK"}, {2, 1.5}}, 102);
  AddSubItem(*item, {{1, "GK"}, {2, 2.5}}, 102);
  table.MergeItemsCeiling();
  ASSERT_EQ(item->GetSubItemCount(), 1);
  EXPECT_DOUBLE_EQ(item->GetSubItem(0)->GetCellFromID(2)->GetCellReal(), 4.0);
}

TEST(FloorStructureMerge, SubItemsAreAbsorbedByFloorAndNoneIsLost) {
  CQvDatTable table("floors");
  AddColumns(table, {{1, "Name"}, {2, "Floor", T::colFloor}});
  CQvDatTableItem* mine = AddItem(table, {{1, "Room"}});
  // This sub-item receives the entries of the same floor, so the pointer is still valid after the
  // merge.
  CQvDatTableItem* ownA = AddSubItem(*mine, {{2, "A"}});
  AddSubItem(*ownA, {{1, "a0"}});
  CQvDatTableItem* other = AddItem(table, {{1, "Room"}});
  // The inner call adds a floor to the room and the outer one adds an entry below that floor. The
  // second room names floor A twice, and both must end under the first room's A.
  AddSubItem(*AddSubItem(*other, {{2, "A"}}), {{1, "a1"}});
  AddSubItem(*AddSubItem(*other, {{2, "A"}}), {{1, "a2"}});
  AddSubItem(*AddSubItem(*other, {{2, "B"}}), {{1, "b1"}});
  table.MergeItemsFloorStruct();
  ASSERT_EQ(table.GetItemCount(), 1);
  ASSERT_EQ(mine->GetSubItemCount(), 2);
  std::vector<std::string> underA;
  for (const auto& sub : ownA->m_subItems) underA.push_back(sub->GetCellFromID(1)->GetCellStr());
  // Entries are moved over in their order and are not merged with one another. Floor B has no
  // match in the first room and is taken over whole, with b1 below it.
  EXPECT_EQ(underA, (std::vector<std::string>{"a0", "a1", "a2"}));
  EXPECT_EQ(mine->GetSubItem(1)->GetFloorStr(&table), "B");
  EXPECT_EQ(mine->GetSubItem(1)->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "b1");
}

TEST(BubbleMerge, CountsAreSplitByFloor) {
  CQvDatTable table("bubbles");
  AddColumns(table, {{1, "Name"}, {2, "Floor", T::colFloor}, {3, "Count", T::colCount, T::cellInt}});
  // The floor column is disabled, yet its texts still give the titles of the columns made for each
  // floor.
  table.GetPtrFromColumnID(2)->m_enabled = false;
  AddItem(table, {{1, "B1"}, {2, "1. NP"}, {3, 1}});
  AddItem(table, {{1, "B1"}, {2, "2. NP"}, {3, 3}});
  AddItem(table, {{1, "B1"}, {2, "2. NP"}, {3, 1}});
  AddItem(table, {{1, "B2"}, {2, "2. NP"}, {3, 2}});
  table.MergeItemsBubble();
  // The merge itself adds these columns, one for each floor text it meets, so they can be looked
  // up by title only afterwards.
  const CQvDatTableColumn* first = table.GetPtrFromStrTitle("1. NP");
  const CQvDatTableColumn* second = table.GetPtrFromStrTitle("2. NP");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->m_columnTypeEx, T::colExFloorCount);
  EXPECT_EQ(first->m_cellType, T::cellInt);
  // B1 on two floors becomes one row; its floor counts sum up by floor.
  ASSERT_EQ(table.GetItemCount(), 2);
  const CQvDatTableItem* b1 = table.GetItem(0);
  EXPECT_EQ(b1->GetCellFromID(first->GetColumnID())->GetCellInt(), 1);
  // B1 has 3 + 1 = 4 pieces on the second floor and 1 on the first, which makes its count of 5.
  EXPECT_EQ(b1->GetCellFromID(second->GetColumnID())->GetCellInt(), 4);
  EXPECT_EQ(b1->GetCellFromID(3)->GetCellInt(), 5);
  const CQvDatTableItem* b2 = table.GetItem(1);
  // A floor without pieces holds a cell with 0, not a missing cell.
  EXPECT_EQ(b2->GetCellFromID(first->GetColumnID())->GetCellInt(), 0);
  EXPECT_EQ(b2->GetCellFromID(second->GetColumnID())->GetCellInt(), 2);
}

TEST(BubbleMerge, PerFloorCountOfOneItem) {
  CQvDatTable table("bubbles");
  AddColumns(table, {{1, "Floor", T::colFloor}, {2, "Count", T::colCount, T::cellInt},
                     {3, "1. NP", 0, T::cellInt, 15}, {4, "2. NP", 0, T::cellInt, 15}});
  // The two 9s are leftovers to be overwritten: the count of 4 goes to the column whose title
  // equals the item's floor, and the other column is set to 0.
  CQvDatTableItem* item = AddItem(table, {{1, "2. NP"}, {2, 4}, {3, 9}, {4, 9}});
  CQvDatTableItem::ColumnArray perFloor;
  perFloor.Add(table.GetPtrFromColumnID(3));
  perFloor.Add(table.GetPtrFromColumnID(4));
  item->CalculateCountFloorSep(&table, table.GetPtrFromColumnID(1), table.GetPtrFromColumnID(2), perFloor);
  EXPECT_EQ(item->GetCellFromID(3)->GetCellInt(), 0);
  EXPECT_EQ(item->GetCellFromID(4)->GetCellInt(), 4);
}

// Concrete rows are not merged even when their cells are the same, so three equal rows stay three.
TEST(ConcreteMerge, KeepsEveryRow) {
  CQvDatTable table("concrete");
  AddColumn(table, {1, "Name"});
  for (int i = 0; i < 3; ++i) AddItem(table, {{1, "same"}});
  table.MergeItems2dConcrete();
  EXPECT_EQ(table.GetItemCount(), 3);
}

TEST(BlocksMerge, NeedsAnEnabledCountColumn) {
  CQvDatTable table("blocks");
  AddColumns(table, {{1, "Name"}, {2, "Count", T::colCount, T::cellInt}});
  AddItem(table, {{1, "B"}, {2, 1}});
  AddItem(table, {{1, "B"}, {2, 2}});
  // With the count column disabled there is nowhere to add the pieces, and the merge leaves both
  // rows alone. This run comes first because the enabled one joins them: 1 + 2 = 3.
  table.GetPtrFromColumnID(2)->m_enabled = false;
  table.MergeItemsBlocks();
  EXPECT_EQ(table.GetItemCount(), 2);
  table.GetPtrFromColumnID(2)->m_enabled = true;
  table.MergeItemsBlocks();
  ASSERT_EQ(table.GetItemCount(), 1);
  EXPECT_EQ(table.GetItem(0)->GetCellFromID(2)->GetCellInt(), 3);
}

// IDs differ between the tables, so each cell goes by its title: Name from 1 to 21, Length from 2
// to 20. Cell 3 has no title match in the target and cell 9 has no column in the source, so both
// are dropped and two cells remain. Kind, group and sub-items come along.
TEST(Increment, CellsAreMatchedByColumnTitle) {
  CQvDatTable source("s");
  AddColumns(source, {{1, "Name"}, {2, "Length", 0, T::cellReal}, {3, "Only here"}});
  CQvDatTableItem* from = AddItem(source, {{1, "Pipe"}, {2, 2.5}, {3, "x"}, {9, "no column"}}, 7, 3);
  AddSubItem(*from, {{2, 1.0}});
  CQvDatTable target("t");
  AddColumns(target, {{20, "Length", 0, T::cellReal}, {21, "Name"}});
  CQvDatTableItem item;
  ASSERT_TRUE(item.Increment(&target, &source, from));
  EXPECT_EQ(item.m_kind, 7);
  EXPECT_EQ(item.m_group, 3);
  ASSERT_EQ(item.GetCellCount(), 2);
  EXPECT_EQ(item.GetCellFromID(21)->GetCellStr(), "Pipe");
  EXPECT_EQ(item.GetCellFromID(20)->GetCellReal(), 2.5);
  ASSERT_EQ(item.GetSubItemCount(), 1);
  EXPECT_EQ(item.GetSubItem(0)->GetCellFromID(20)->GetCellReal(), 1.0);
  // Without the source table there are no titles to match by, and the call reports false.
  EXPECT_FALSE(item.Increment(&target, nullptr, from));
}

// Numbers only one of two equal items has.

// Each merge that adds numbers, walking its table's items: P1 holds one added number, P2 another, P3 the first
// again. P2 is equal to P1 (the numbers it lacks or has more are no difference) and P1 takes its number; P3 is
// equal to the combined row and adds to it. Hand figures: the first number 1.5 + 1.0 = 2.5, the second 2.5 alone,
// the pieces 1 + 1 + 1 = 3 (steel lintels count 1 whatever they merge).
TEST(MergedNumbers, EveryMergeKeepsTheNumbersOnlyTheOtherItemHas) {
  using Compare = bool (CQvDatTableItem::*)(const CQvDatTableItem*, const CQvDatTable*) const;
  using Merge = bool (CQvDatTableItem::*)(const CQvDatTableItem*, const CQvDatTable*);
  // A merge rule with the column types under which it adds numbers, and the count it must reach
  // after three items.
  struct Rule {
    const char* name;
    int type;    // of the two number columns and, as extended type, of the name and count columns
    int typeEx;
    int nameEx;
    int countEx;
    int kind;
    const char* lintelFilter;
    Compare compare;
    Merge merge;
    int pieces;
  };
  // Some rules pick the numbers to add by column type, while bubbles by floor and ceilings go by
  // extended type. That is why type is 0 in those two and typeEx is set.
  const Rule rules[] = {
      {"generic, type 1", T::colQuantity, 0, 0, 0, 0, "", &CQvDatTableItem::CompareItem, &CQvDatTableItem::MergeItems,
       3},
      {"generic, type 3", T::colQuantityAdded, 0, 0, 0, 0, "", &CQvDatTableItem::CompareItem,
       &CQvDatTableItem::MergeItems, 3},
      {"bubbles", T::colQuantity, 0, 0, 0, 0, "", &CQvDatTableItem::CompareItemBubbleF,
       &CQvDatTableItem::MergeItemsBubble, 3},
      {"bubbles by floor", 0, T::colExFloorCount, 0, 0, 0, "", &CQvDatTableItem::CompareItemBubbleFC,
       &CQvDatTableItem::MergeItemsBubbleFC, 3},
      {"lintels", T::colLintelB, 0, 0, 0, 0, "QV_LINTEL_PRE", &CQvDatTableItem::CompareItemLintelS,
       &CQvDatTableItem::MergeItemsLintelS, 3},
      {"steel lintels", T::colLintelA, 0, 0, 0, 0, "QV_LINTEL_STEEL", &CQvDatTableItem::CompareItemLintelS,
       &CQvDatTableItem::MergeItemsLintelS, 1},
      {"ceilings", 0, T::colExCeiling108, T::colExCeiling100, T::colExCeiling106, 100, "",
       &CQvDatTableItem::CompareItemCeilingS, &CQvDatTableItem::MergeItemsCeilingS, 3},
  };
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.name);
    CQvDatTable table("t");
    AddColumns(table, {{1, "Name", 0, T::cellText, rule.nameEx},
                       {2, "Count", T::colCount, T::cellInt, rule.countEx},
                       {3, "First", rule.type, T::cellReal, rule.typeEx},
                       {4, "Second", rule.type, T::cellReal, rule.typeEx}});
    table.m_lintelFilter = rule.lintelFilter;
    CQvDatTableItem* p1 = AddItem(table, {{1, "P"}, {2, 1}, {3, 1.5}}, rule.kind);
    CQvDatTableItem* p2 = AddItem(table, {{1, "P"}, {2, 1}, {4, 2.5}}, rule.kind);
    CQvDatTableItem* p3 = AddItem(table, {{1, "P"}, {2, 1}, {3, 1.0}}, rule.kind);
    // The order matters: after p2, the item p1 has a Second number that p3 lacks, and the
    // comparison must still hold.
    for (CQvDatTableItem* other : {p2, p3}) {
      ASSERT_TRUE((p1->*rule.compare)(other, &table));
      ASSERT_TRUE((p1->*rule.merge)(other, &table));
    }
    // p1 had no such cell at first, so the merge must have added one; the lines below read through
    // the pointer.
    ASSERT_NE(p1->GetCellFromID(4), nullptr);
    EXPECT_DOUBLE_EQ(p1->GetCellFromID(3)->GetCellReal(), 2.5);
    EXPECT_DOUBLE_EQ(p1->GetCellFromID(4)->GetCellReal(), 2.5);
    EXPECT_EQ(p1->GetCellFromID(2)->GetCellInt(), rule.pieces);
    // Texts still decide: another name is another item.
    CQvDatTableItem* q = AddItem(table, {{1, "Q"}, {2, 1}, {4, 1.0}}, rule.kind);
    EXPECT_FALSE((p1->*rule.compare)(q, &table));
  }
}

// The table walks of the generic merge and of the blocks' and floor structures' merge, which leave the count out
// of the comparison: rows of one name whose pieces were measured differently end as one row with every number.
TEST(MergedNumbers, TheTableWalkKeepsEveryNumber) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Name"},
                     {2, "Count", T::colCount, T::cellInt},
                     {3, "Length", T::colQuantity, T::cellReal},
                     {4, "Area", T::colQuantity, T::cellReal}});
  // A line of 1, a circle of pi, a line of 2, a square of 1: 4 pieces, 3 long, pi + 1 in area.
  AddItem(table, {{1, "M"}, {2, 1}, {3, 1.0}});
  AddItem(table, {{1, "M"}, {2, 1}, {4, 3.14159}});
  AddItem(table, {{1, "M"}, {2, 1}, {3, 2.0}});
  AddItem(table, {{1, "M"}, {2, 1}, {4, 1.0}});
  // Copied before the merge, so the blocks' walk below starts from the four separate rows.
  CQvDatTable blocks = table;
  table.MergeItems(false);
  ASSERT_EQ(table.GetItemCount(), 1);
  EXPECT_EQ(table.GetItem(0)->GetCellFromID(2)->GetCellInt(), 4);
  // The lengths are 1.0 + 2.0 = 3.0 and the areas 3.14159 + 1.0 = 4.14159. Neither row that lacks
  // a number disturbs its sum.
  EXPECT_DOUBLE_EQ(table.GetItem(0)->GetCellFromID(3)->GetCellReal(), 3.0);
  EXPECT_DOUBLE_EQ(table.GetItem(0)->GetCellFromID(4)->GetCellReal(), 4.14159);
  // Blocks add their counts only; an item without a count cell is one of them all the same.
  AddItem(blocks, {{1, "M"}, {4, 2.0}});
  // The fifth row has no count cell and adds nothing, so the count stays at 4 while the row itself
  // is absorbed.
  blocks.MergeItemsBlocks();
  ASSERT_EQ(blocks.GetItemCount(), 1);
  EXPECT_EQ(blocks.GetItem(0)->GetCellFromID(2)->GetCellInt(), 4);
}

// Directly entered items: a quantity of type 3 only one of the two has is taken as its total (value times its count),
// so that the merged row's total holds every piece. P1: 2 pieces of 1.5 (3.0); P2: 3 pieces, no such quantity, a
// length of 4.0 (type 1); P3: 1 piece of 4.0. The row: 6 pieces, 3.0 + 4.0 = 7.0, the length 4.0.
TEST(MergedNumbers, DirectItemsTakeTheTotalsOnlyOneHas) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Count", T::colCount, T::cellInt},
                     {2, "Quantity", T::colQuantityAdded, T::cellReal},
                     {3, "Text", T::colDirectText},
                     {4, "Length", T::colQuantity, T::cellReal}});
  AddItem(table, {{1, 2}, {2, 1.5}, {3, "T"}}, CQvDatTableItem::kKindDirect);
  AddItem(table, {{1, 3}, {3, "T"}, {4, 4.0}}, CQvDatTableItem::kKindDirect);
  AddItem(table, {{1, 1}, {2, 4.0}, {3, "T"}}, CQvDatTableItem::kKindDirect);
  table.MergeItems_direct();
  ASSERT_EQ(table.GetItemCount(), 1);
  const CQvDatTableItem* row = table.GetItem(0);
  EXPECT_EQ(row->GetCellFromID(1)->GetCellInt(), 6);
  EXPECT_DOUBLE_EQ(row->GetCellFromID(2)->GetCellReal(), 7.0);
  ASSERT_NE(row->GetCellFromID(4), nullptr);
  // A length of type 1 is taken over as it is; multiplied by the three pieces of its item it would
  // be 12.0.
  EXPECT_DOUBLE_EQ(row->GetCellFromID(4)->GetCellReal(), 4.0);
}

// Rectangular ducts: a number of type 1 only the second duct has joins the row; the share is the row's part of its
// base: 10 of 10, 100 %.
TEST_F(SquareDuct, ANumberOnlyOneDuctHasJoinsTheRow) {
  // No rounding step, so the share is checked as it is worked out.
  CQvDatItemsEvaluate::m_QorVztRoundingT = 0.0;
  AddColumn(table_, {6, "Length", T::colQuantity, T::cellReal});
  AddItem(table_, {{1, 400.0}, {2, ""}, {3, 10.0}, {4, 0.0}, {5, 0.0}});
  // This duct has no base cell, so it adds nothing to base or part, and the row stays at 10 of 10.
  AddItem(table_, {{1, 400.0}, {2, ""}, {4, 0.0}, {5, 0.0}, {6, 2.0}});
  table_.MergeItems(false);
  ASSERT_EQ(table_.GetItemCount(), 1);
  const CQvDatTableItem* row = table_.GetItem(0);
  ASSERT_NE(row->GetCellFromID(6), nullptr);
  EXPECT_DOUBLE_EQ(row->GetCellFromID(6)->GetCellReal(), 2.0);
  EXPECT_DOUBLE_EQ(row->GetCellFromID(3)->GetCellReal(), 10.0);
  EXPECT_DOUBLE_EQ(row->GetCellFromID(5)->GetCellReal(), 100.0);
}

}  // namespace

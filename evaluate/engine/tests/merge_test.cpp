#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using namespace qor::evaluate::test;

// Generic building-services rows.

class GenericMerge : public testing::Test {
 protected:
  void SetUp() override {
    AddColumns(table_, {{1, "Name"},
                        {2, "Count", T::colCount, T::cellInt},
                        {3, "Length", T::colQuantityAdded, T::cellReal},
                        {4, "Kind", 6},
                        {5, "Hidden"}});
    table_.GetPtrFromColumnID(5)->m_enabled = false;
  }
  CQvDatTable table_{"t"};
};

TEST_F(GenericMerge, RowsDifferingOnlyInQuantitiesMerge) {
  AddItem(table_, {{1, "Pipe"}, {2, 2}, {3, 1.5}, {4, "x"}, {5, "h1"}});
  AddItem(table_, {{1, "Pipe"}, {2, 3}, {3, 2.0}, {4, "x"}, {5, "h2"}});  // only a disabled column differs
  AddItem(table_, {{1, "Pipe"}, {2, 1}, {3, 1.0}, {4, "y"}, {5, "h1"}});  // the type-6 text differs
  table_.MergeItems(false);
  ASSERT_EQ(table_.GetItemCount(), 2);
  EXPECT_EQ(table_.GetItem(0)->GetCellFromID(2)->GetCellInt(), 5);
  EXPECT_DOUBLE_EQ(table_.GetItem(0)->GetCellFromID(3)->GetCellReal(), 3.5);
  EXPECT_EQ(table_.GetItem(1)->GetCellFromID(4)->GetCellStr(), "y");
}

TEST_F(GenericMerge, TheWalkComparesLaterItemsWithTheCombinedItem) {
  // B equals A, C equals B but not A: B is merged into A, then C is compared with the combined A.
  table_.GetPtrFromColumnID(3)->m_columnType = T::colDefault;  // Length now decides equality
  ScopedEvaluateSettings settings;
  CQvDatItemsEvaluate::m_dwgUnits = 1000000000;  // tolerance 1.0
  AddItem(table_, {{1, "P"}, {3, 1.0}});
  AddItem(table_, {{1, "P"}, {3, 1.8}});
  AddItem(table_, {{1, "P"}, {3, 2.6}});
  table_.MergeItems(false);
  ASSERT_EQ(table_.GetItemCount(), 2);
  EXPECT_DOUBLE_EQ(table_.GetItem(0)->GetCellFromID(3)->GetCellReal(), 1.0);
  EXPECT_DOUBLE_EQ(table_.GetItem(1)->GetCellFromID(3)->GetCellReal(), 2.6);
}

TEST_F(GenericMerge, DirectItemsNeedBothMergeFlagsAndCanBeKeptApart) {
  CQvDatTableItem* a = AddItem(table_, {{1, "Pipe"}, {2, 1}}, CQvDatTableItem::kKindDirect);
  CQvDatTableItem* b = AddItem(table_, {{1, "Pipe"}, {2, 1}}, CQvDatTableItem::kKindDirect);
  a->m_mergeDirect = 1;
  EXPECT_FALSE(a->CompareItem(b, &table_));
  b->m_mergeDirect = 1;
  EXPECT_TRUE(a->CompareItem(b, &table_));
  table_.MergeItems(true);
  EXPECT_EQ(table_.GetItemCount(), 2);
  table_.MergeItems(false);
  EXPECT_EQ(table_.GetItemCount(), 1);
}

TEST_F(GenericMerge, RulesRefuseMissingAndSelf) {
  CQvDatTableItem* a = AddItem(table_, {{1, "Pipe"}});
  EXPECT_FALSE(a->CompareItem(a, &table_));
  EXPECT_FALSE(a->CompareItem(nullptr, &table_));
  EXPECT_FALSE(a->CompareItem(a, nullptr));
  EXPECT_FALSE(a->MergeItems(a, &table_));
  CQvDatTableItem other = *a;
  other.m_group = 2;
  EXPECT_FALSE(a->CompareItem(&other, &table_));
  other.m_group = 1;
  other.AddCell(MakeCell({9, "extra"}));
  EXPECT_FALSE(a->CompareItem(&other, &table_));  // cell counts differ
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
  CQvDatTableItem* Direct(int count, double value, const char* size, const char* text) {
    return AddItem(table_, {{1, count}, {2, value}, {3, size}, {4, text}}, CQvDatTableItem::kKindDirect);
  }
  CQvDatTable table_{"t"};
};

TEST_F(DirectMerge, CountsMultiplyTheFirstMergeOnly) {
  CQvDatTableItem* a = Direct(2, 1.5, "200x100/L", "A/L");
  CQvDatTableItem* b = Direct(3, 2.0, "200x100/P", "A/L");
  ASSERT_TRUE(a->CompareItem_direct(b, &table_));
  ASSERT_TRUE(a->MergeItems_direct(b, &table_));
  EXPECT_EQ(a->GetCellFromID(1)->GetCellInt(), 5);
  EXPECT_DOUBLE_EQ(a->GetCellFromID(2)->GetCellReal(), 9.0);
  EXPECT_EQ(a->GetCellFromID(3)->GetCellStr(), "200x100");
  EXPECT_EQ(a->GetCellFromID(4)->GetCellStr(), "A");
  EXPECT_TRUE(a->m_merged);
  EXPECT_TRUE(b->m_merged);
  CQvDatTableItem* c = Direct(1, 4.0, "200x100", "A");
  ASSERT_TRUE(a->CompareItem_direct(c, &table_));
  ASSERT_TRUE(a->MergeItems_direct(c, &table_));
  EXPECT_DOUBLE_EQ(a->GetCellFromID(2)->GetCellReal(), 13.0);
  EXPECT_EQ(a->GetCellFromID(1)->GetCellInt(), 6);
}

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
  table_.m_tableKind = 1;
  Direct(1, 1.0, "300x100/P", "T");
  table_.MergeItems_direct();  // duct tables are left to their own merge
  EXPECT_EQ(table_.GetItemCount(), 3);
}

TEST_F(DirectMerge, SizeOrTextColumnIsNeeded) {
  CQvDatTable bare("t");
  AddColumns(bare, {{1, "Count", T::colCount, T::cellInt}, {2, "Name"}});
  CQvDatTableItem* a = AddItem(bare, {{1, 1}, {2, "x"}}, CQvDatTableItem::kKindDirect);
  CQvDatTableItem* b = AddItem(bare, {{1, 1}, {2, "x"}}, CQvDatTableItem::kKindDirect);
  EXPECT_FALSE(a->CompareItem_direct(b, &bare));
  CQvDatTableItem* c = Direct(1, 1.0, "200x100/L", "A");
  CQvDatTableItem* d = Direct(1, 1.0, "200x100/L", "B");
  EXPECT_FALSE(c->CompareItem_direct(d, &table_));
  CQvDatTableItem* e = AddItem(table_, {{1, 1}, {2, 1.0}, {3, "200x100/L"}, {4, "A"}});  // not kind 387
  EXPECT_FALSE(c->CompareItem_direct(e, &table_));
}

// Duct tables.

class SquareDuct : public testing::Test {
 protected:
  void SetUp() override {
    AddColumns(table_, {{1, "Size", T::colSquareSize, T::cellReal},
                        {2, "Text", T::colDuctText},
                        {3, "Base", T::colQuantityAdded, T::cellReal},
                        {4, "Part", T::colSquarePart, T::cellReal},
                        {5, "Percent", T::colPercent, T::cellReal}});
    table_.m_tableKind = 1;
  }
  CQvDatTableItem* Duct(double size, const char* text, double base, int kind = 0) {
    return AddItem(table_, {{1, size}, {2, text}, {3, base}, {4, 0.0}, {5, 0.0}}, kind);
  }
  ScopedEvaluateSettings settings_;
  CQvDatTable table_{"t"};
};

TEST_F(SquareDuct, SizesAndTextsDecide) {
  CQvDatTableItem* a = Duct(400.0, "0", 1.0);
  CQvDatTableItem* b = Duct(400.0, "", 1.0);
  CQvDatTableItem* c = Duct(400.0000001, "", 1.0);
  EXPECT_TRUE(a->CompareItemQorPipelineSquare(b, &table_));
  EXPECT_FALSE(a->CompareItemQorPipelineSquare(c, &table_));
  table_.m_tableKind = 2;
  EXPECT_FALSE(a->CompareItemQorPipelineSquare(b, &table_));
}

TEST_F(SquareDuct, ShareOfTheBaseRoundedUpToTheStep) {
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
  CQvDatItemsEvaluate::m_QorVztRoundingT = 0.0;
  CQvDatTableItem* a = AddItem(table_, {{1, 400.0}, {3, 10.0}, {4, 10.0}, {5, 100.0}});
  CQvDatTableItem* b = AddItem(table_, {{1, 400.0}, {3, 5.0}, {4, 0.0}, {5, 0.0}});
  ASSERT_TRUE(a->MergeItemsQorPipelineSquare(b, &table_));
  EXPECT_NEAR(a->GetCellFromID(5)->GetCellReal(), 66.6667, 1e-4);
}

TEST_F(SquareDuct, SizesRiseToTheStandardSizes) {
  for (UINT size : {100u, 200u, 250u, 315u}) CQvDatItemsEvaluate::m_tabQorVztFilterArray.Add(size);
  Duct(237.0, "a", 1.0);
  Duct(400.0, "b", 1.0);
  Duct(200.0, "c", 1.0);
  table_.MergeItemsQorPipelineSquare();
  ASSERT_EQ(table_.GetItemCount(), 3);
  EXPECT_EQ(table_.GetItem(0)->GetCellFromID(1)->GetCellReal(), 250.0);
  EXPECT_EQ(table_.GetItem(1)->GetCellFromID(1)->GetCellReal(), 400.0);
  EXPECT_EQ(table_.GetItem(2)->GetCellFromID(1)->GetCellReal(), 200.0);
  EXPECT_EQ(table_.GetItem(0)->GetCellFromID(5)->GetCellReal(), 100.0);
}

TEST(CircularDuct, TextCellIsRequired) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Size", T::colCircularSize, T::cellReal},
                     {2, "Text", T::colDuctText},
                     {3, "Base", T::colCircularBase, T::cellReal},
                     {4, "Part", T::colCircularPart, T::cellReal},
                     {5, "Percent", T::colPercent, T::cellReal}});
  table.m_tableKind = 2;
  CQvDatTableItem* noText = AddItem(table, {{1, 100.0}, {3, 2.0}, {4, 0.0}, {5, 0.0}, {6, "x"}});
  CQvDatTableItem* other = AddItem(table, {{1, 100.0}, {3, 2.0}, {4, 0.0}, {5, 0.0}, {6, "x"}});
  EXPECT_FALSE(noText->CompareItemQorPipelineCircular(other, &table));
  AddItem(table, {{1, 100.0}, {2, "A"}, {3, 2.0}, {4, 0.0}, {5, 0.0}});
  AddItem(table, {{1, 100.0}, {2, "A"}, {3, 4.0}, {4, 0.0}, {5, 0.0}}, CQvDatTableItem::kKindDirect);
  table.MergeItems(false);
  ASSERT_EQ(table.GetItemCount(), 3);
  const CQvDatTableItem* merged = table.GetItem(2);
  EXPECT_DOUBLE_EQ(merged->GetCellFromID(3)->GetCellReal(), 6.0);
  EXPECT_DOUBLE_EQ(merged->GetCellFromID(4)->GetCellReal(), 2.0);
  EXPECT_NEAR(merged->GetCellFromID(5)->GetCellReal(), 100.0 / 3.0, 1e-9);
}

// Lintels, facings and ceilings: items, then their sub-items.

TEST(LintelMerge, SteelSubItemsCountOnePrefabricatedOnesAdd) {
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
    ASSERT_EQ(item->GetSubItemCount(), 2) << key;
    EXPECT_EQ(item->GetSubItem(0)->GetCellFromID(2)->GetCellInt(), expected) << key;
  }
}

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
  CQvDatTableItem* ownA = AddSubItem(*mine, {{2, "A"}});
  AddSubItem(*ownA, {{1, "a0"}});
  CQvDatTableItem* other = AddItem(table, {{1, "Room"}});
  AddSubItem(*AddSubItem(*other, {{2, "A"}}), {{1, "a1"}});
  AddSubItem(*AddSubItem(*other, {{2, "A"}}), {{1, "a2"}});
  AddSubItem(*AddSubItem(*other, {{2, "B"}}), {{1, "b1"}});
  table.MergeItemsFloorStruct();
  ASSERT_EQ(table.GetItemCount(), 1);
  ASSERT_EQ(mine->GetSubItemCount(), 2);
  std::vector<std::string> underA;
  for (const auto& sub : ownA->m_subItems) underA.push_back(sub->GetCellFromID(1)->GetCellStr());
  EXPECT_EQ(underA, (std::vector<std::string>{"a0", "a1", "a2"}));
  EXPECT_EQ(mine->GetSubItem(1)->GetFloorStr(&table), "B");
  EXPECT_EQ(mine->GetSubItem(1)->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "b1");
}

TEST(BubbleMerge, CountsAreSplitByFloor) {
  CQvDatTable table("bubbles");
  AddColumns(table, {{1, "Name"}, {2, "Floor", T::colFloor}, {3, "Count", T::colCount, T::cellInt}});
  table.GetPtrFromColumnID(2)->m_enabled = false;
  AddItem(table, {{1, "B1"}, {2, "1. NP"}, {3, 1}});
  AddItem(table, {{1, "B1"}, {2, "2. NP"}, {3, 3}});
  AddItem(table, {{1, "B1"}, {2, "2. NP"}, {3, 1}});
  AddItem(table, {{1, "B2"}, {2, "2. NP"}, {3, 2}});
  table.MergeItemsBubble();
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
  EXPECT_EQ(b1->GetCellFromID(second->GetColumnID())->GetCellInt(), 4);
  EXPECT_EQ(b1->GetCellFromID(3)->GetCellInt(), 5);
  const CQvDatTableItem* b2 = table.GetItem(1);
  EXPECT_EQ(b2->GetCellFromID(first->GetColumnID())->GetCellInt(), 0);
  EXPECT_EQ(b2->GetCellFromID(second->GetColumnID())->GetCellInt(), 2);
}

TEST(BubbleMerge, PerFloorCountOfOneItem) {
  CQvDatTable table("bubbles");
  AddColumns(table, {{1, "Floor", T::colFloor}, {2, "Count", T::colCount, T::cellInt},
                     {3, "1. NP", 0, T::cellInt, 15}, {4, "2. NP", 0, T::cellInt, 15}});
  CQvDatTableItem* item = AddItem(table, {{1, "2. NP"}, {2, 4}, {3, 9}, {4, 9}});
  CQvDatTableItem::ColumnArray perFloor;
  perFloor.Add(table.GetPtrFromColumnID(3));
  perFloor.Add(table.GetPtrFromColumnID(4));
  item->CalculateCountFloorSep(&table, table.GetPtrFromColumnID(1), table.GetPtrFromColumnID(2), perFloor);
  EXPECT_EQ(item->GetCellFromID(3)->GetCellInt(), 0);
  EXPECT_EQ(item->GetCellFromID(4)->GetCellInt(), 4);
}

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
  table.GetPtrFromColumnID(2)->m_enabled = false;
  table.MergeItemsBlocks();
  EXPECT_EQ(table.GetItemCount(), 2);
  table.GetPtrFromColumnID(2)->m_enabled = true;
  table.MergeItemsBlocks();
  ASSERT_EQ(table.GetItemCount(), 1);
  EXPECT_EQ(table.GetItem(0)->GetCellFromID(2)->GetCellInt(), 3);
}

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
  EXPECT_FALSE(item.Increment(&target, nullptr, from));
}

}  // namespace

/*
 * Builds small trees of table rows with the fixture's helpers, runs one tree operation on them and
 * checks the cells, counts and pointers afterwards. A row owns its cells and its sub-items, and
 * many of the operations checked here go down through all levels. In the braces the first value is
 * the column ID by which GetCellFromID later finds the cell, and the second is its content.
 * GetCell and GetSubItem go by position instead, so the tests use both to check order as well as
 * content.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using namespace qor::evaluate::test;

TEST(Item, NewItemDefaults) {
  CQvDatTableItem item;
  EXPECT_EQ(item.m_group, 1);
  EXPECT_EQ(item.m_kind, 0);
  EXPECT_EQ(item.GetCellCount(), 0);
  // Reading past the end or at a negative index gives null, so callers can probe without checking
  // the count first.
  EXPECT_EQ(item.GetCell(0), nullptr);
  EXPECT_EQ(item.GetCell(-1), nullptr);
  EXPECT_EQ(item.GetSubItem(0), nullptr);
  // An item without sub-items counts as one row itself, so the smallest result is 1 and not 0.
  EXPECT_EQ(item.GetAllSubItemCount(), 1);
  EXPECT_FALSE(item.isColumnAdded(0));
}

TEST(Item, AssignmentReplacesTheSubtreeWithCopies) {
  auto source = MakeItem({{1, "a"}}, 5, 2);
  AddSubItem(*source, {{2, "x"}});
  AddSubItem(*source, {{2, "y"}});
  CQvDatTableItem target;
  // Three old sub-items against two in the source show that assignment drops the previous ones
  // instead of adding to them.
  for (int i = 0; i < 3; ++i) AddSubItem(target, {{3, 1}});
  target = *source;
  ASSERT_EQ(target.GetSubItemCount(), 2);
  EXPECT_NE(target.GetSubItem(0), source->GetSubItem(0));
  EXPECT_EQ(target.GetSubItem(1)->GetCellFromID(2)->GetCellStr(), "y");
  EXPECT_EQ(target.m_kind, 5);
  EXPECT_EQ(target.m_group, 2);
  // Destroying the source proves that the target holds its own copies; shared sub-items would be
  // gone at the next read.
  source.reset();
  EXPECT_EQ(target.GetSubItem(0)->GetCellFromID(2)->GetCellStr(), "x");
}

// The source lies inside the subtree that the assignment replaces. Its content has to be copied
// before the old sub-items are released, or the copy would read freed memory. Afterwards the tree
// is read through the parent, since the child pointer belongs to the replaced subtree.
TEST(Item, AssigningASubItemToItsParentKeepsItsContent) {
  auto parent = MakeItem({{1, "parent"}});
  CQvDatTableItem* child = AddSubItem(*parent, {{1, "child"}});
  AddSubItem(*child, {{1, "grandchild"}});
  *parent = *child;
  EXPECT_EQ(parent->GetCellFromID(1)->GetCellStr(), "child");
  ASSERT_EQ(parent->GetSubItemCount(), 1);
  EXPECT_EQ(parent->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "grandchild");
}

TEST(Item, RefusedInsertionLeavesTheObjectWithTheCaller) {
  CQvDatTableItem item;
  auto cell = MakeCell({1, "x"});
  EXPECT_FALSE(item.InsertAtCell(0, std::move(cell)));  // no cell to insert before
  // std::move alone transfers nothing; the pointer is taken over when the insertion succeeds, so
  // after a refusal the caller can use the same cell again.
  ASSERT_NE(cell, nullptr);
  item.AddCell(std::move(cell));
  auto second = MakeCell({2, "y"});
  EXPECT_TRUE(item.InsertAtCell(0, std::move(second)));
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(item.GetCell(0)->GetColumnID(), 2u);
  auto sub = MakeItem({});
  EXPECT_FALSE(item.InsertAtSubItem(-1, std::move(sub)));
  EXPECT_NE(sub, nullptr);
  // An index out of range, a null cell and a switch of sub-items that do not exist change nothing,
  // so both cells are still there at the end. The cast selects the overload that takes a cell
  // pointer instead of an index.
  item.RemoveAtCell(5);
  item.RemoveAtCell(static_cast<const CQvDatTableCell*>(nullptr));
  item.SwitchSubItem(0, 1);
  EXPECT_EQ(item.GetCellCount(), 2);
}

TEST(Item, TreeQueries) {
  auto item = MakeItem({{1, "top"}});
  CQvDatTableItem* child = AddSubItem(*item, {{2, "child"}});
  CQvDatTableItem* grandchild = AddSubItem(*child, {{3, "grandchild"}});
  // Column 3 exists in the grandchild alone, so the search has to reach the deepest level.
  EXPECT_TRUE(item->isExistColumnID(3));
  EXPECT_FALSE(item->isExistColumnID(4));
  EXPECT_TRUE(item->isSubItemsExist(2));
  // The item's own cells do not count here: column 1 is in the top item but in nothing below it.
  EXPECT_FALSE(item->isSubItemsExist(1));
  // The count is of rows at the ends of the branches: this chain of three items has one end, so it
  // gives 1.
  EXPECT_EQ(item->GetAllSubItemCount(), 1);

  // Starts at a value the call does not produce, so a missing write would show. It reports on the
  // row and not on the cell: 1 when the row is in the tree, 0 when it is not, -1 for a null row.
  int found = -5;
  EXPECT_TRUE(item->isUpCellExist(2, grandchild, found));  // the parent on the path has the cell
  EXPECT_EQ(found, 1);
  EXPECT_FALSE(item->isUpCellExist(4, grandchild, found));
  EXPECT_EQ(found, 1);
  CQvDatTableItem outside;
  EXPECT_FALSE(item->isUpCellExist(2, &outside, found));
  EXPECT_EQ(found, 0);
  EXPECT_FALSE(item->isUpCellExist(2, nullptr, found));
  EXPECT_EQ(found, -1);

  CQvDatTableItem::ItemArray rows;
  CQvDatTableItem::CellArray cells;
  // The two arrays run in parallel: the cell at an index belongs to the row at the same index.
  item->GetCellAndSubItemFromID(3, rows, cells);
  ASSERT_EQ(rows.GetSize(), 1);
  EXPECT_EQ(rows[0], grandchild);
  EXPECT_EQ(cells[0], grandchild->GetCellFromID(3));
}

TEST(Item, ColumnEmptiness) {
  // Empty text or a missing cell makes a column empty. A number does not, even 0.0, and neither
  // does a cell that holds no value.
  EXPECT_TRUE(MakeItem({{1, ""}})->IsColumnEmpty(1));
  EXPECT_FALSE(MakeItem({{1, 0.0}})->IsColumnEmpty(1));
  EXPECT_FALSE(MakeItem({{1, std::monostate{}}})->IsColumnEmpty(1));
  EXPECT_TRUE(MakeItem({})->IsColumnEmpty(1));
  auto parent = MakeItem({});
  AddSubItem(*parent, {{1, ""}});
  AddSubItem(*parent, {{1, "x"}});
  // One filled sub-item is enough to make the column count as filled.
  EXPECT_FALSE(parent->IsColumnEmpty(1));
}

TEST(Item, SequenceIndexGoesDownTheTree) {
  auto item = MakeItem({});
  item->m_indexSequenceTab = 7;
  CQvDatTableItem* child = AddSubItem(*item, {});
  CQvDatTableItem* grandchild = AddSubItem(*child, {});
  // A negative index passes the item's own stored value down, here 7; any other value tested
  // replaces it on every level.
  item->SetIndexSequenceTab(-1);
  EXPECT_EQ(child->m_indexSequenceTab, 7);
  EXPECT_EQ(grandchild->m_indexSequenceTab, 7);
  item->SetIndexSequenceTab(3);
  EXPECT_EQ(grandchild->m_indexSequenceTab, 3);
}

TEST(Item, CoordinatesAreNegatedInTheWholeSubtree) {
  auto item = MakeItem({{1, 12.5}, {2, -3.0}, {3, 4.0}});
  CQvDatTableItem* sub = AddSubItem(*item, {{1, 1.0}, {2, "text"}});
  // Both arguments are column IDs. Numbers in those columns change sign, column 3 stays as it is,
  // and text is left alone.
  item->SetCoordinateMultiply(1, 2);
  EXPECT_EQ(item->GetCellFromID(1)->GetCellReal(), -12.5);
  EXPECT_EQ(item->GetCellFromID(2)->GetCellReal(), 3.0);
  EXPECT_EQ(item->GetCellFromID(3)->GetCellReal(), 4.0);
  EXPECT_EQ(sub->GetCellFromID(1)->GetCellReal(), -1.0);
  EXPECT_EQ(sub->GetCellFromID(2)->GetCellStr(), "text");
  item->SetCoordinateMultiply(3, 3);  // the same column twice: negated twice
  EXPECT_EQ(item->GetCellFromID(3)->GetCellReal(), 4.0);
}

TEST(Item, CommonUnitOfTheSubItems) {
  const auto unitOf = [](std::initializer_list<const char*> texts) {
    auto item = MakeItem({});
    for (const char* text : texts) AddSubItem(*item, {{1, text}});
    // The old content must be overwritten even when there are no sub-items to read.
    std::string unit = "junk";
    item->getUnitFromCell(1, unit);
    return unit;
  };
  EXPECT_EQ(unitOf({"1 m", "2 m", "3.5 m"}), "m");
  // Different units, or a number without one, leave no common unit and the result is empty.
  EXPECT_EQ(unitOf({"1 m", "2 kg"}), "");
  EXPECT_EQ(unitOf({"1 m", "2"}), "");
  EXPECT_EQ(unitOf({}), "");
  std::string unit;
  MakeItem({{1, 2.0}})->getUnitFromCell(1, unit);
  EXPECT_EQ(unit, "");
  MakeItem({{1, "12 a very long unit text of more than nineteen characters"}})->getUnitFromCell(1, unit);
  EXPECT_EQ(unit, "a very long unit text of more than nineteen characters");
}

TEST(Item, RemovesTheUnitAndStopsAtANumericCell) {
  auto item = MakeItem({});
  CQvDatTableItem* text = AddSubItem(*item, {{1, "12.5 m"}});
  CQvDatTableItem* real = AddSubItem(*item, {{1, 3.0}});
  // This text sits below a numeric cell, where the descent ends, so it keeps its unit.
  AddSubItem(*real, {{1, "7 m"}});
  item->removeUnitFromCell(1, " m");
  EXPECT_EQ(text->GetCellFromID(1)->GetCellStr(), "12.5");
  EXPECT_EQ(real->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "7 m");
}

TEST(Item, FlatRowsRepeatTheParentCells) {
  auto item = MakeItem({{1, "A"}, {2, "B"}});
  AddSubItem(*item, {{3, "C"}});
  AddSubItem(*item, {{3, "D"}});
  CQvDatSimpleRows rows;
  rows.emplace_back();  // emptied first
  item->generateSimpleItems(rows);
  ASSERT_EQ(rows.size(), 2u);
  std::vector<std::string> first, second;
  for (const auto& cell : rows[0]) first.push_back(cell->GetCellStr());
  for (const auto& cell : rows[1]) second.push_back(cell->GetCellStr());
  // A row starts with the cells of the sub-item, followed by those of its parent.
  EXPECT_EQ(first, (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(second, (std::vector<std::string>{"D", "A", "B"}));
  CQvDatTableItem::removeSimpleItemsArray(&rows);
  EXPECT_TRUE(rows.empty());
  CQvDatTableItem::removeSimpleItemsArray(nullptr);
}

TEST(Item, CompletesRowsForTheTableColumns) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "A"}, {2, "B", 0, T::cellReal}, {3, "C", 0, T::cellInt}});
  CQvDatTableItem* filled = AddItem(table, {{1, "a"}, {3, 4}});
  CQvDatTableItem* sparse = AddItem(table, {{1, "b"}});
  // The sparse row gains column 3, which the other row fills, but not column 2, which no row has.
  // The new cell takes its type from the column.
  sparse->GenerateAllColumnCell2(&table);
  ASSERT_EQ(sparse->GetCellCount(), 2);
  EXPECT_TRUE(sparse->GetCellFromID(3) != nullptr);
  EXPECT_EQ(sparse->GetCellFromID(3)->m_val.m_type, T::cellInt);
  filled->GenerateAllColumnCell(&table);
  ASSERT_EQ(filled->GetCellCount(), 3);
  // Missing cells are appended, not sorted in: the order becomes 1, 3, 2.
  EXPECT_EQ(filled->GetCell(2)->GetColumnID(), 2u);
  EXPECT_TRUE(filled->GetCell(2)->CellIsRealVal());
}

TEST(Item, SumOfAPerPieceColumnTimesTheCount) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Count", T::colCount, T::cellInt}, {2, "Each", T::colPerPiece, T::cellReal}});
  table.GetPtrFromColumnID(2)->m_sum = true;
  auto item = MakeItem({{1, 3}, {2, 2.5}});
  double sum = -1;
  EXPECT_TRUE(item->getSumColumn(&table, table.GetPtrFromColumnID(2), 0.0, false, sum));
  // 2.5 per piece times a count of 3 gives 7.5.
  EXPECT_DOUBLE_EQ(sum, 7.5);
  // Sub-items add their own sums; the item itself is not changed by the percentage.
  item->GetCellFromID(2)->m_lenAdditional = true;
  AddSubItem(*item, {{2, 1.0}});
  EXPECT_TRUE(item->getSumColumn(&table, table.GetPtrFromColumnID(2), 10.0, false, sum));
  // The flagged cell is raised by 10 percent to 2.75 and multiplied by 3 to 8.25. The sub-item has
  // neither flag nor count and adds its plain 1.0, which makes 9.25.
  EXPECT_DOUBLE_EQ(sum, 2.5 * 1.1 * 3 + 1.0);
  EXPECT_TRUE(item->GetCellFromID(2)->m_lenAdditional);
  // Only column 2 was marked for summing above. The refusal also resets the result to 0 instead of
  // leaving the last sum in it.
  EXPECT_FALSE(item->getSumColumn(&table, table.GetPtrFromColumnID(1), 0.0, false, sum));
  EXPECT_EQ(sum, 0.0);
}

TEST(Item, RemovingAColumnCellReachesEverySubItem) {
  auto item = MakeItem({{1, "a"}, {2, "b"}});
  CQvDatTableItem* sub = AddSubItem(*item, {{1, "c"}});
  item->removeColumnCell(1);
  EXPECT_EQ(item->GetCellFromID(1), nullptr);
  EXPECT_EQ(sub->GetCellFromID(1), nullptr);
  EXPECT_NE(item->GetCellFromID(2), nullptr);
}

TEST(Item, SummationCellsBuildUpFromTheLeaves) {
  auto item = MakeItem({});
  auto top = std::make_unique<CQvDatTableCell>(1, T::cellInt, true);
  top->m_summationColumnID = 1;
  item->AddCell(std::move(top));
  auto middle = MakeItem({});
  auto middleCell = std::make_unique<CQvDatTableCell>(1, T::cellInt, true);
  middleCell->m_summationColumnID = 1;
  middle->AddCell(std::move(middleCell));
  AddSubItem(*middle, {{1, 2}});
  AddSubItem(*middle, {{1, 3}});
  item->AddSubItem(std::move(middle));
  AddSubItem(*item, {{1, 4}});
  // The lower level has to be finished first: 2 + 3 gives 5 in the middle item, and 5 + 4 then
  // gives 9 at the top.
  item->CalculateAllSummationCells();
  EXPECT_EQ(item->GetSubItem(0)->GetCellFromID(1)->GetCellInt(), 5);
  EXPECT_EQ(item->GetCellFromID(1)->GetCellInt(), 9);
}

}  // namespace

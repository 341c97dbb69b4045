/*
 * Sums a table column in two ways and checks the numbers: generateTableSum fills a separate result
 * table with one row per group, and getSumColumn gives one total for the whole column. Control
 * starts at the column to be summed, whose own m_sum fields say what to group by, what to add
 * along with it and what to show. The fixture prepares Length for this, so a test adds rows, calls
 * the sum and reads the result's cells by column id. The last two tests build their own tables
 * because they need two count columns or a column with units.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "win/ui_script.h"

namespace {

using namespace qor::evaluate::test;

// The ids are the keys for every cell lookup. A result table keeps the ids of its source, so a
// summed length is still read with kLength.
enum : unsigned { kType = 1, kCount = 2, kLength = 3, kEach = 4, kNote = 5, kWeight = 6 };

class SumTable : public testing::Test {
 protected:
  void SetUp() override {
    // Count is the only column marked colCount here, so it is the one that multiplies the
    // per-piece column Each.
    AddColumns(table_, {{kType, "Type"},
                        {kCount, "Count", T::colCount, T::cellInt},
                        {kLength, "Length", 0, T::cellReal},
                        {kEach, "Each", T::colPerPiece, T::cellReal},
                        {kNote, "Note"},
                        {kWeight, "Weight", 0, T::cellReal}});
    // Points into table_, which keeps ownership, so it can be fetched only once the columns exist.
    length_ = table_.GetPtrFromColumnID(kLength);
    length_->m_sum = true;
    length_->m_sumGroupBy = {kType};
    length_->m_sumAdded = {kWeight};
    length_->m_sumShown = {kNote, kCount, kWeight};  // Weight twice: taken once
  }

  // Gives the first row of that type, or nullptr if no group has it. The row still belongs to
  // result and must not outlive it.
  const CQvDatTableItem* Row(const CQvDatTable& result, const char* type) {
    for (const auto& item : result.m_items) {
      if (item->GetCellFromID(kType)->GetCellStr() == type) return item.get();
    }
    return nullptr;
  }

  CQvDatTable table_{"pipes"};
  CQvDatTableColumn* length_ = nullptr;
};

// A group adds every row's numbers whichever rows have them: the first row of A has a weight and no length, the
// second a length and no weight, the third both. A: 3 pieces, 2.0 + 1.5 = 3.5 long, 3.0 + 1.0 = 4.0 heavy.
TEST_F(SumTable, AGroupAddsEveryRowsNumbersWhicheverRowsHaveThem) {
  AddItem(table_, {{kType, "A"}, {kCount, 1}, {kWeight, 3.0}});
  AddItem(table_, {{kType, "A"}, {kCount, 1}, {kLength, 2.0}});
  AddItem(table_, {{kType, "A"}, {kCount, 1}, {kLength, 1.5}, {kWeight, 1.0}});
  CQvDatTable result("sum");
  // The second argument is a percentage that lengthens only marked cells. With 0.0 the plain
  // values are added.
  ASSERT_TRUE(length_->generateTableSum(&table_, 0.0, result));
  ASSERT_EQ(result.GetItemCount(), 1);
  const CQvDatTableItem* a = Row(result, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetCellFromID(kCount)->GetCellInt(), 3);
  EXPECT_DOUBLE_EQ(a->GetCellFromID(kLength)->GetCellReal(), 3.5);
  EXPECT_DOUBLE_EQ(a->GetCellFromID(kWeight)->GetCellReal(), 4.0);
}

TEST_F(SumTable, GroupsRowsAndAddsTheirValues) {
  AddItem(table_, {{kType, "A"}, {kCount, 2}, {kLength, 1.5}, {kNote, "x"}, {kWeight, 1.0}});
  AddItem(table_, {{kType, "B"}, {kCount, 1}, {kLength, 2.0}, {kNote, "y"}, {kWeight, 2.0}});
  CQvDatTableItem* third = AddItem(table_, {{kType, "A"}, {kCount, 3}, {kLength, 2.5}, {kNote, "z"}, {kWeight, 3.0}});
  // Marks only this length for the percentage passed below: 2.5 with 10 percent becomes 2.75, so
  // group A is 1.5 + 2.75 = 4.25 long.
  third->GetCellFromID(kLength)->m_lenAdditional = true;

  CQvDatTable result("sum");
  result.m_separator = "; ";
  qor::win::ScriptedDriver driver;
  {
    // The driver records message boxes instead of showing them. It is installed just for the sum
    // and outlives this block, so its record can be read afterwards.
    qor::win::ScopedUiDriver scoped(driver);
    ASSERT_TRUE(length_->generateTableSum(&table_, 10.0, result));
  }
  EXPECT_TRUE(driver.MessageBoxes().empty()) << "no duplicate-column message";

  std::vector<unsigned> order;
  for (const auto& column : result.m_columns) order.push_back(column->GetColumnID());
  // Columns come out in the order of the source table, not in the order of the m_sum lists. Each
  // is missing because no list names it.
  EXPECT_EQ(order, (std::vector<unsigned>{kType, kCount, kLength, kNote, kWeight}));
  EXPECT_EQ(result.m_separator, "; ");
  ASSERT_EQ(result.GetItemCount(), 2);
  const CQvDatTableItem* a = Row(result, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_DOUBLE_EQ(a->GetCellFromID(kLength)->GetCellReal(), 1.5 + 2.5 * 1.1);
  EXPECT_EQ(a->GetCellFromID(kCount)->GetCellInt(), 5);
  // 1.0 + 3.0 = 4.0. If the column listed twice were also added twice, this would be 8.0. The 10
  // percent does not touch it either, although the third row is marked.
  EXPECT_DOUBLE_EQ(a->GetCellFromID(kWeight)->GetCellReal(), 4.0);
  EXPECT_EQ(a->GetCellFromID(kNote)->GetCellStr(), "");  // differing shown values are cleared
  const CQvDatTableItem* b = Row(result, "B");
  ASSERT_NE(b, nullptr);
  // B has a single row, so there is nothing its note could differ from and the text stays.
  EXPECT_EQ(b->GetCellFromID(kNote)->GetCellStr(), "y");
  // The source is not changed.
  EXPECT_TRUE(third->GetCellFromID(kLength)->m_lenAdditional);
  EXPECT_EQ(table_.GetItemCount(), 3);
}

TEST_F(SumTable, PerPieceValuesAreMultipliedByTheCount) {
  CQvDatTableColumn* each = table_.GetPtrFromColumnID(kEach);
  each->m_sum = true;
  each->m_sumGroupBy = {kType};
  AddItem(table_, {{kType, "A"}, {kCount, 2}, {kEach, 1.5}});
  // 2 * 1.5 + 3 * 2.0 = 9.0. Without the counts the sum would be 3.5.
  AddItem(table_, {{kType, "A"}, {kCount, 3}, {kEach, 2.0}});
  CQvDatTable result("sum");
  ASSERT_TRUE(each->generateTableSum(&table_, 0.0, result));
  ASSERT_EQ(result.GetItemCount(), 1);
  EXPECT_DOUBLE_EQ(result.GetItem(0)->GetCellFromID(kEach)->GetCellReal(), 9.0);
}

TEST_F(SumTable, SubItemsAreFlattenedIntoRows) {
  CQvDatTableItem* parent = AddItem(table_, {{kType, "A"}});
  // The sub-items carry a length but no type, and the parent a type but no length. Both lengths
  // still land in group A, 1.0 + 2.0 = 3.0, so a flattened row takes what it lacks from its
  // parent.
  AddSubItem(*parent, {{kLength, 1.0}});
  AddSubItem(*parent, {{kLength, 2.0}});
  AddItem(table_, {{kType, "B"}, {kLength, 4.0}});
  CQvDatTable result("sum");
  ASSERT_TRUE(length_->generateTableSum(&table_, 0.0, result));
  ASSERT_EQ(result.GetItemCount(), 2);
  EXPECT_DOUBLE_EQ(Row(result, "A")->GetCellFromID(kLength)->GetCellReal(), 3.0);
  EXPECT_DOUBLE_EQ(Row(result, "B")->GetCellFromID(kLength)->GetCellReal(), 4.0);
}

TEST_F(SumTable, QuantityColumnsTakeOnlyGroupOne) {
  length_->m_columnType = T::colQuantity;
  AddItem(table_, {{kType, "A"}, {kLength, 1.0}});
  // The trailing 2 is the group. A quantity column leaves this row out, so the sum is 1.0 and not
  // 6.0.
  AddItem(table_, {{kType, "A"}, {kLength, 5.0}}, 0, 2);
  CQvDatTable result("sum");
  ASSERT_TRUE(length_->generateTableSum(&table_, 0.0, result));
  ASSERT_EQ(result.GetItemCount(), 1);
  EXPECT_DOUBLE_EQ(result.GetItem(0)->GetCellFromID(kLength)->GetCellReal(), 1.0);
}

TEST_F(SumTable, WithoutTheSumFlagTheResultIsUntouched) {
  AddItem(table_, {{kType, "A"}, {kLength, 1.0}});
  length_->m_sum = false;
  CQvDatTable result("sum");
  // The result is filled beforehand so that a call which cleared it before looking at the flag
  // would be noticed.
  AddColumn(result, {9, "Kept"});
  AddItem(result, {{9, "kept"}});
  EXPECT_FALSE(length_->generateTableSum(&table_, 0.0, result));
  EXPECT_FALSE(length_->generateTableSum(nullptr, 0.0, result));
  EXPECT_EQ(result.GetColumnCount(), 1);
  EXPECT_EQ(result.GetItemCount(), 1);
}

// The item's sum row counts with the table's first count column, the sum table with the last one.
TEST(SumCount, ItemSumTakesTheFirstCountColumnAndTheSumTableTheLast) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Pieces", T::colCount, T::cellInt},
                     {2, "Sets", T::colCount, T::cellInt},
                     {3, "Each", T::colPerPiece, T::cellReal}});
  CQvDatTableColumn* each = table.GetPtrFromColumnID(3);
  each->m_sum = true;
  // 2 pieces * 2.0 = 4.0 for the row sum, 5 sets * 2.0 = 10.0 for the sum table.
  AddItem(table, {{1, 2}, {2, 5}, {3, 2.0}});
  double rowSum = 0.0;
  ASSERT_TRUE(each->getSumColumn(&table, 0.0, false, rowSum));
  EXPECT_DOUBLE_EQ(rowSum, 4.0);
  CQvDatTable result("sum");
  ASSERT_TRUE(each->generateTableSum(&table, 0.0, result));
  EXPECT_DOUBLE_EQ(result.GetItem(0)->GetCellFromID(3)->GetCellReal(), 10.0);
}

TEST(SumRows, DisplayUnitAndAdditionalLength) {
  CQvDatTable table("t");
  CQvDatTableColumn* length = AddColumn(table, {1, "Length", 0, T::cellReal});
  length->m_sum = true;
  length->SetColumnBaseUnit(T::unitMillimetre);
  length->AddColumnUnits(T::unitMetre);
  length->SetColumnUnit(T::unitMetre);
  CQvDatTableItem* marked = AddItem(table, {{1, 1000.0}});
  marked->GetCellFromID(1)->m_lenAdditional = true;
  AddItem(table, {{1, 500.0}});
  double sum = 0.0;
  // In millimetres, the base unit, the sum is 1000 * 1.2 + 500 = 1700. The flag true asks for the
  // display unit, so 1.7 metres come back.
  ASSERT_TRUE(length->getSumColumn(&table, 20.0, true, sum));
  EXPECT_DOUBLE_EQ(sum, 1.2 + 0.5);
  // The total replaces what the variable held. Were it added to the 1.7 from the call before,
  // 1701.7 would come out.
  ASSERT_TRUE(length->getSumColumn(&table, 20.0, false, sum));
  EXPECT_DOUBLE_EQ(sum, 1700.0);
}

}  // namespace

/*
 * Checks the columns of a table: number formatting, the choice of units, copying, sums over the
 * items, and the transfer of units and template settings. Formatting needs only a column and an
 * evaluation object for the decimal separator, while sums and unit transfer run over a table's
 * items and their sub-items. Several expectations fix rules that differ between similar methods,
 * such as which items a sum counts or which way a half is rounded.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine_fixture.h"

namespace {

using namespace qor::evaluate::test;

CQvDatItemsEvaluate Evaluation(char separator = '.') {
  CQvDatItemsEvaluate evaluate(T::evalBuildingServices, "V", "Software\\Test\\", "", "C:\\Templates\\", "", "");
  evaluate.m_decimalSeparator = separator;
  return evaluate;
}

// Halves go towards minus infinity, unlike std::round, which moves them away from zero: 2.5 gives
// 2 here and -2.5 gives -3.
TEST(Column, RoundsHalfwayDown) {
  EXPECT_EQ(CQvDatTableColumn::round(0.5), 0.0);
  EXPECT_EQ(CQvDatTableColumn::round(1.5), 1.0);
  EXPECT_EQ(CQvDatTableColumn::round(-0.5), -1.0);
  EXPECT_EQ(CQvDatTableColumn::round(2.5), 2.0);
  EXPECT_EQ(CQvDatTableColumn::round(-2.5), -3.0);
  EXPECT_EQ(CQvDatTableColumn::round(2.6), 3.0);
}

struct FormatCase {
  const char* name;
  double step;
  unsigned decimals;
  char separator;
  // True removes trailing zeros from the decimals.
  bool cut;
  double value;
  const char* expected;
};

class ColumnNumberText : public testing::TestWithParam<FormatCase> {};

TEST_P(ColumnNumberText, RoundsAndFormats) {
  const FormatCase& c = GetParam();
  CQvDatTableColumn column(1, 0);
  column.SetColumnDimRnd(c.step);
  column.SetColumnDimDec(c.decimals);
  const CQvDatItemsEvaluate evaluate = Evaluation(c.separator);
  EXPECT_EQ(column.doubleToStrAndRound(&evaluate, c.value, c.cut), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnNumberText,
    testing::Values(FormatCase{"step_halfway_goes_up", 0.5, 2, '.', false, 1.25, "1.50"},
                    FormatCase{"step_and_comma_cut", 0.5, 2, ',', true, 1.25, "1,5"},
                    FormatCase{"decimals_halfway_goes_down", 0.0, 2, '.', false, 0.125, "0.12"},
                    FormatCase{"no_decimals_no_point", 0.0, 0, '.', true, 100.0, "100"},
                    FormatCase{"other_separator_cuts_nothing", 0.0, 2, ';', true, 1.5, "1;50"},
                    FormatCase{"huge_decimal_count", 0.0, 4000000000u, '.', true, 0.5, "0.5"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(Column, NoSeparatorTextKeepsThePointAndTheZeros) {
  CQvDatTableColumn column(1, 0);
  column.SetColumnDimDec(3);
  // This variant accepts a null evaluation, since it does not need the configured separator.
  EXPECT_EQ(column.doubleToStrAndRoundNoSep(nullptr, 2.5), "2.500");
}

TEST(Column, DisplayUnitMustBeAllowed) {
  CQvDatTableColumn column(1, 0);
  column.AddColumnUnits(T::unitMillimetre);
  // The "none" unit is not stored in the list, yet it can always be chosen, as the later call
  // shows.
  column.AddColumnUnits(T::unitNone);
  EXPECT_EQ(column.GetColumnUnitsCount(), 1);
  EXPECT_TRUE(column.SetColumnUnit(T::unitMillimetre));
  // A refused unit leaves the current one in place.
  EXPECT_FALSE(column.SetColumnUnit(T::unitMetre));
  EXPECT_EQ(column.GetColumnUnit(), T::unitMillimetre);
  EXPECT_TRUE(column.SetColumnUnit(T::unitNone));
  EXPECT_EQ(column.GetColumnUnit(), T::unitNone);
  EXPECT_EQ(column.GetColumnUnits(1), T::unitNone);
  // An index past the end is ignored when removing and reads as "none" when asking.
  column.RemoveAtColumnUnits(3);
  EXPECT_EQ(column.GetColumnUnitsCount(), 1);
}

TEST(Column, AssignmentReplacesTheSubColumnsWithCopies) {
  CQvDatTableColumn source(1, 0);
  source.m_title = "source";
  source.AddSubColumn(std::make_unique<CQvDatTableColumn>(2, 0));
  source.AddSubColumn(std::make_unique<CQvDatTableColumn>(3, 0));
  source.m_sumGroupBy = {4, 5};
  CQvDatTableColumn target(9, 7);
  target.AddSubColumn(std::make_unique<CQvDatTableColumn>(8, 0));
  target = source;
  ASSERT_EQ(target.GetSubColumnCount(), 2);
  EXPECT_NE(target.GetSubColumn(0), source.GetSubColumn(0));
  EXPECT_EQ(target.GetSubColumn(1)->GetColumnID(), 3u);
  EXPECT_EQ(target.GetColumnID(), 1u);
  EXPECT_EQ(target.m_sumGroupBy, (std::vector<unsigned>{4, 5}));
  auto refused = std::make_unique<CQvDatTableColumn>(6, 0);
  // Index 2 is just past the last sub-column, and inserting does not append. On refusal the
  // pointer is not moved from, so the caller still owns the column.
  EXPECT_FALSE(target.InsertAtSubColumn(2, std::move(refused)));
  EXPECT_NE(refused, nullptr);
  EXPECT_EQ(target.GetSubColumn(2), nullptr);
}

TEST(Column, SumsLeaveOutLastItemsButIntegerSumsCountThem) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Length", 0, T::cellReal}, {2, "Pieces", 0, T::cellInt}, {3, "Name"}});
  for (unsigned id : {1u, 2u, 3u}) table.GetPtrFromColumnID(id)->m_sum = true;
  AddItem(table, {{1, 2.0}, {2, 1}});
  AddItem(table, {{1, 3.0}, {2, 2}});
  AddItem(table, {{1, 100.0}, {2, 10}}, CQvDatTableItem::kKindLast);
  double sum = 0.0;
  // The real sum is 2 + 3 = 5 without the last item's 100; the integer sum below is 1 + 2 + 10 =
  // 13 with it.
  EXPECT_TRUE(table.GetPtrFromColumnID(1)->getSumColumn(&table, 0.0, false, sum));
  EXPECT_DOUBLE_EQ(sum, 5.0);
  int count = 0;
  EXPECT_TRUE(table.GetPtrFromColumnID(2)->getSumColumnInt(&table, count));
  EXPECT_EQ(count, 13);
  // A text column cannot be summed; the output is set to 0 and does not keep the earlier 5.
  EXPECT_FALSE(table.GetPtrFromColumnID(3)->getSumColumn(&table, 0.0, false, sum));
  EXPECT_EQ(sum, 0.0);
  table.GetPtrFromColumnID(1)->m_sum = false;
  EXPECT_FALSE(table.GetPtrFromColumnID(1)->getSumColumn(&table, 0.0, false, sum));
}

TEST(Column, IntegerSumsHoldAtTheLimit) {
  CQvDatTable table("t");
  AddColumns(table, {{2, "Pieces", 0, T::cellInt}});
  table.GetPtrFromColumnID(2)->m_sum = true;
  AddItem(table, {{2, INT_MAX - 5}});
  CQvDatTableItem* parent = AddItem(table, {{2, 3}});
  // The two items alone give INT_MAX - 2, so reaching the limit also shows that sub-items are
  // counted.
  AddSubItem(*parent, {{2, INT_MAX}});
  int count = 0;
  EXPECT_TRUE(table.GetPtrFromColumnID(2)->getSumColumnInt(&table, count));
  EXPECT_EQ(count, INT_MAX) << "not wrapped round to a negative total";
}

TEST(Column, UnitFromTheCellsMovesIntoTheCaption) {
  CQvDatTable table("t");
  CQvDatTableColumn* column = AddColumn(table, {1, "Area"});
  AddItem(table, {{1, "12.5 m2"}});
  // An item without a cell in the column does not prevent the transfer, and the units of sub-items
  // are removed as well.
  CQvDatTableItem* parent = AddItem(table, {});
  AddSubItem(*parent, {{1, "3 m2"}});
  column->unitFromCellToColumn(&table);
  EXPECT_EQ(column->m_caption, "Area [m2]");
  // Only the unit goes; the blank before it stays in the cell.
  EXPECT_EQ(Texts(table, 1)[0], "12.5 ");
  EXPECT_EQ(parent->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "3 ");

  CQvDatTable plain("t");
  CQvDatTableColumn* other = AddColumn(plain, {1, "Area"});
  AddItem(plain, {{1, "12.5 m2"}});
  // One value without the unit is enough to leave the caption and all cells as they were.
  AddItem(plain, {{1, "7"}});
  other->unitFromCellToColumn(&plain);
  EXPECT_EQ(other->m_caption, "Area");
  EXPECT_EQ(Texts(plain, 1)[0], "12.5 m2");
}

TEST(Column, TemplateTakesTheFormatOnly) {
  CQvDatTableColumn column(1, 11);
  column.m_title = "Name";
  column.m_columnType = T::colCount;
  CQvDatTableColumn templ(99, 0);
  templ.m_title = "Name";
  templ.m_enabled = false;
  templ.m_caption = "Shown";
  templ.m_width = 33.0;
  templ.m_columnType = T::colFloor;
  templ.m_mergeName = "m";
  // The title decides whether the template applies. The ID, the data and the column type belong to
  // the column itself and are kept.
  column.SetFromTemplate(&templ);
  EXPECT_FALSE(column.m_enabled);
  EXPECT_EQ(column.m_caption, "Shown");
  EXPECT_EQ(column.m_width, 33.0);
  EXPECT_EQ(column.m_mergeName, "m");
  EXPECT_EQ(column.GetColumnID(), 1u);
  EXPECT_EQ(column.m_data, 11u);
  EXPECT_EQ(column.m_columnType, T::colCount);
  templ.m_title = "Other";
  templ.m_caption = "Not taken";
  column.SetFromTemplate(&templ);
  EXPECT_EQ(column.m_caption, "Shown");
}

TEST(Column, UnitInTheCaptionOnlyForRealColumns) {
  CQvDatTableColumn real(1, 0);
  real.m_caption = "L";
  real.m_cellType = T::cellReal;
  real.AddColumnUnits(T::unitSquareMetre);
  real.SetColumnUnit(T::unitSquareMetre);
  real.addUnitStrToColumn();
  EXPECT_EQ(real.m_caption, "L [|[2]");
  // This column gets the same unit and differs in its cell type, which is what keeps the caption
  // unchanged.
  CQvDatTableColumn text(2, 0);
  text.m_caption = "T";
  text.AddColumnUnits(T::unitSquareMetre);
  text.SetColumnUnit(T::unitSquareMetre);
  text.addUnitStrToColumn();
  EXPECT_EQ(text.m_caption, "T");
}

}  // namespace

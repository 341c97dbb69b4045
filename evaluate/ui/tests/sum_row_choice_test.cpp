// The sum-row list's three choices of a column: what is ticked, which rows have the added choice, and the clicks
// that move a column's ID between the edited column's three lists.
#include "evaluate/ui/sum_row_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace qor::evaluate::ui {
namespace {

using Ids = std::vector<unsigned int>;

// The three ticks of one list row, kept together with a defaulted comparison so that one EXPECT_EQ
// checks a whole row.
struct Ticks {
  bool groupBy;
  bool added;
  bool shown;
  bool operator==(const Ticks&) const = default;
};

Ticks TicksOf(const CQvDatTableColumn& edited, unsigned int id) {
  return {SumRowChoiceTicked(edited, id, SumRowChoice::kGroupBy), SumRowChoiceTicked(edited, id, SumRowChoice::kAdded),
          SumRowChoiceTicked(edited, id, SumRowChoice::kShown)};
}

// The edited column keeps an ID in at most one of its three lists, and the ticks are derived from
// that: group-by and added each imply shown. ID 9 is a bystander that must keep its place through
// every click on ID 4.
TEST(SumRowChoice, ATickMovesTheIdBetweenTheListsAndShownShowsThemAll) {
  CQvDatTableColumn edited(1, 0);
  edited.m_sumShown = {9};
  ToggleSumRowChoice(edited, 4, SumRowChoice::kGroupBy);
  EXPECT_EQ(TicksOf(edited, 4), (Ticks{true, false, true})) << "grouped by: ticked in columns 1 and 3";
  // The shown box of ID 4 is already ticked here, but only through group-by. The click therefore
  // moves the ID into the shown list and does not untick it.
  ToggleSumRowChoice(edited, 4, SumRowChoice::kShown);
  EXPECT_EQ(edited.m_sumGroupBy, Ids{});
  EXPECT_EQ(edited.m_sumShown, (Ids{9, 4})) << "appended at the end";
  EXPECT_EQ(TicksOf(edited, 4), (Ticks{false, false, true}));
  ToggleSumRowChoice(edited, 4, SumRowChoice::kAdded);
  EXPECT_EQ(edited.m_sumShown, Ids{9});
  EXPECT_EQ(edited.m_sumAdded, Ids{4});
  EXPECT_EQ(TicksOf(edited, 4), (Ticks{false, true, true}));
  // The ID already sits in the list clicked, so this click removes it without putting it in
  // another list.
  ToggleSumRowChoice(edited, 4, SumRowChoice::kAdded);
  EXPECT_EQ(TicksOf(edited, 4), (Ticks{false, false, false})) << "a second tick takes it out";
  EXPECT_EQ(TicksOf(edited, 9), (Ticks{false, false, true})) << "the other IDs stay";
}

// The added choice depends on the row's cell type: real and integer cells have it, text and
// untyped ones do not. Group-by and shown are expected for all four types.
TEST(SumRowChoice, OnlyNumberColumnsCanBeAdded) {
  struct Case {
    QvDatTableType::QvCellType cellType;
    bool added;
  };
  const Case rows[] = {{QvDatTableType::cellNone, false},
                       {QvDatTableType::cellReal, true},
                       {QvDatTableType::cellText, false},
                       {QvDatTableType::cellInt, true}};
  for (const Case& row : rows) {
    CQvDatTableColumn column(2, 0);
    column.m_cellType = row.cellType;
    EXPECT_EQ(SumRowChoiceApplies(column, SumRowChoice::kAdded), row.added) << row.cellType;
    EXPECT_TRUE(SumRowChoiceApplies(column, SumRowChoice::kGroupBy));
    EXPECT_TRUE(SumRowChoiceApplies(column, SumRowChoice::kShown));
  }
}

}  // namespace
}  // namespace qor::evaluate::ui

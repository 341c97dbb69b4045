// How one other column takes part in the sum table of an edited column, as the sum-row list shows and changes it:
// the other column's ID lies in at most one of the edited column's lists m_sumGroupBy (rows grouped by it),
// m_sumAdded (its numbers added) and m_sumShown (only shown). A tick in one list takes the ID out of the other two.
//
//   list column 1  grouped by        ticked when the ID is in m_sumGroupBy
//   list column 2  added             only for number columns (cell type real or integer): the ID in m_sumAdded
//   list column 3  shown             ticked when the ID is in any of the three lists (the sum table shows them all)
#pragma once

#include "evaluate/column.h"

namespace qor::evaluate::ui {

enum class SumRowChoice : int { kGroupBy = 1, kAdded = 2, kShown = 3 };

// Whether the choice applies to a row of that column (the added choice only to number columns).
bool SumRowChoiceApplies(const CQvDatTableColumn& row, SumRowChoice choice);
// Whether the row's box of that choice is ticked for the edited column.
bool SumRowChoiceTicked(const CQvDatTableColumn& edited, unsigned int rowId, SumRowChoice choice);
// Toggles the row's ID in the choice's list of the edited column (appended when missing, erased when present) and
// erases it from the other two lists.
void ToggleSumRowChoice(CQvDatTableColumn& edited, unsigned int rowId, SumRowChoice choice);

}  // namespace qor::evaluate::ui

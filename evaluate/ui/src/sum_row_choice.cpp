/*
 * Keeps the rows a column's sum row refers to in three lists of ids: group by, added and shown. A
 * toggle leaves an id in at most one of them. SumRowChoiceTicked, however, takes group by and
 * added as implying shown.
 */
#include "evaluate/ui/sum_row_choice.h"

#include <algorithm>
#include <vector>

namespace qor::evaluate::ui {

namespace {

using IdList = std::vector<unsigned int>;

bool Holds(const IdList& ids, unsigned int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void Erase(IdList& ids, unsigned int id) { std::erase(ids, id); }

IdList& ListOf(CQvDatTableColumn& column, SumRowChoice choice) {
  switch (choice) {
    case SumRowChoice::kGroupBy:
      return column.m_sumGroupBy;
    case SumRowChoice::kAdded:
      return column.m_sumAdded;
    case SumRowChoice::kShown:
      break;
  }
  return column.m_sumShown;
}

}  // namespace

bool SumRowChoiceApplies(const CQvDatTableColumn& row, SumRowChoice choice) {
  // Only real and integer cells can be added up.
  if (choice != SumRowChoice::kAdded) return true;
  return row.m_cellType == QvDatTableType::cellReal || row.m_cellType == QvDatTableType::cellInt;
}

bool SumRowChoiceTicked(const CQvDatTableColumn& edited, unsigned int rowId, SumRowChoice choice) {
  switch (choice) {
    case SumRowChoice::kGroupBy:
      return Holds(edited.m_sumGroupBy, rowId);
    case SumRowChoice::kAdded:
      return Holds(edited.m_sumAdded, rowId);
    case SumRowChoice::kShown:
      break;
  }
  return Holds(edited.m_sumShown, rowId) || Holds(edited.m_sumGroupBy, rowId) || Holds(edited.m_sumAdded, rowId);
}

// If row 7 is in m_sumGroupBy and kShown is toggled, 7 moves to m_sumShown: the group box clears
// while the shown box stays ticked, and a second toggle removes 7 altogether.
void ToggleSumRowChoice(CQvDatTableColumn& edited, unsigned int rowId, SumRowChoice choice) {
  IdList& own = ListOf(edited, choice);
  if (Holds(own, rowId)) {
    Erase(own, rowId);
  } else {
    own.push_back(rowId);
  }
  for (SumRowChoice other : {SumRowChoice::kGroupBy, SumRowChoice::kAdded, SumRowChoice::kShown}) {
    if (other != choice) Erase(ListOf(edited, other), rowId);
  }
}

}  // namespace qor::evaluate::ui

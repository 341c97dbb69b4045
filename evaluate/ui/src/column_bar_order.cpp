/*
 * Shows a table's enabled columns as buttons in a bar and writes the user's button order back to
 * the columns. A button's number is its column's place among those shown, so both directions must
 * skip the same columns: pass the same leadersOnly to each and leave the columns unchanged
 * between.
 */
#include "evaluate/ui/column_bar_order.h"

namespace qor::evaluate::ui {

namespace {
constexpr int kMergeFollowerOrder = 9000;
constexpr int kDisabledOrder = 10000;
}  // namespace

bool IsMergeFollower(const CQvDatTable& table, const CQvDatTableColumn& column) {
  return table.m_mergeByLeader && column.m_mergeLeaderID != 0 && column.m_mergeLeaderID != column.m_columnID;
}

void FillColumnBar(CColumnOrderBar& bar, CQvDatTable& table, bool leadersOnly) {
  table.checkColumnsOrder();
  bar.Clear();
  CStringArray captions;
  CUIntArray ids;
  for (const auto& column : table.m_columns) {
    if (!column->m_enabled || (leadersOnly && IsMergeFollower(table, *column))) continue;
    ids.Add(static_cast<UINT>(captions.GetSize()));
    captions.Add(column->m_caption.c_str());
  }
  bar.SetCaptions(captions);
  bar.Fill(ids);
}

void ApplyColumnBarOrder(CColumnOrderBar& bar, CQvDatTable& table, bool leadersOnly) {
  CUIntArray order;
  bar.GetOrder(order);
  UINT button = 0;
  // With columns A, B (disabled) and C, the buttons are A = 0 and C = 1; a bar order of 1, 0 gives
  // C order 0, A order 1 and B 10001.
  for (int i = 0; i < table.GetColumnCount(); ++i) {
    CQvDatTableColumn& column = *table.GetColumn(i);
    if (leadersOnly && IsMergeFollower(table, column)) {
      column.m_order = kMergeFollowerOrder + i;
    } else if (!column.m_enabled) {
      column.m_order = kDisabledOrder + i;
    } else {
      for (INT_PTR place = 0; place < order.GetSize(); ++place) {
        if (order[place] == button) column.m_order = static_cast<int>(place);
      }
      ++button;
    }
  }
  table.checkColumnsOrder();
  FillColumnBar(bar, table, leadersOnly);
}

}  // namespace qor::evaluate::ui

// The column-order bar of a table's dialogs and pages, filled from the table and its order read back:
// the enabled columns in table order get the buttons 0, 1, 2, ... with their captions; with `leadersOnly`, the
// hidden members of merged groups (merge followers) get none. After a drop the shown columns take their places on
// the bar, merge followers 9000 and disabled columns 10000 plus their table index, so that both end up behind every
// shown column.
#pragma once

#include "evaluate/table.h"
#include "evaluate/ui/column_order_bar.h"

namespace qor::evaluate::ui {

// A column hidden in its merged group: the table joins columns by leader and the column's leader is another.
bool IsMergeFollower(const CQvDatTable& table, const CQvDatTableColumn& column);
// Renumbers the table's column orders, then refills the bar.
void FillColumnBar(CColumnOrderBar& bar, CQvDatTable& table, bool leadersOnly);
// Takes the bar's order into the table's column orders, renumbers them and refills the bar.
void ApplyColumnBarOrder(CColumnOrderBar& bar, CQvDatTable& table, bool leadersOnly);

}  // namespace qor::evaluate::ui

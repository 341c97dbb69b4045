// The list of the sum-row dialog: one row per other column of a table (not the edited column itself, not disabled
// columns, not columns that are never joined), in table order, each row's item data the column's pointer, with three
// check boxes that say how that column takes part in the edited column's sum table (sum_row_choice.h):
//   list column 0 the row column's caption    1 grouped by    2 added (number columns only)    3 shown
// A click in a box's 24 pixels toggles it in the edited column's lists. The table and the column are the dialog's
// (in the dialog a working copy of the column).
#pragma once

#include "evaluate/column.h"
#include "evaluate/table.h"
#include "mfc/image_list.h"
#include "mfc/list_ctrl.h"
#include "mfc/message_map.h"

namespace qor::evaluate::ui {

class CSumRowList : public CListCtrl {
 public:
  CSumRowList();

  CQvDatTable* m_table = nullptr;         // borrowed
  CQvDatTableColumn* m_column = nullptr;  // borrowed: the edited column

  // Full-row selection and grid lines, 16-pixel rows, the four list columns and the rows; nothing without a table
  // and a column.
  void FillRows();
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  CImageList rowHeight_;
  CImageList icons_;
};

}  // namespace qor::evaluate::ui

// The column grid of the table-definition dialog: one row per column of a table (the dialog inserts them, each
// row's item data the column's pointer), ten grid columns that show and edit the column's settings in place:
//   0 shown (box) and title    1 caption    2 group name    3 merge name (text columns only)    4 width set (box)
//   and width    5 unit    6 decimals, 7 rounding step, 8 sum (box) and its sum-row button (real columns only)
//   9 alignment
// A click in a cell's 24-pixel box toggles its flag; a click elsewhere in a cell opens its editor
// (grid_cell_editor.h); a click while an editor is open only ends that edit. The grid changes the columns directly.
// It tells its parent:
//   kGridChanged   (0x8033, posted)  a value changed (a box toggled, an edit committed, the sum-row dialog's OK)
//   kGridDeleteKey (0x8034, sent)    the Delete key was pressed
//   kGridMouseUp   (0x8032, posted)  the left mouse button was released
// The table and the evaluation are the dialog's; the grid draws and reacts only when both are set. The owner ends an
// open edit with commit (m_editor.EndEdit(true)) before it reads the table.
#pragma once

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "evaluate/ui/grid_cell_editor.h"
#include "mfc/image_list.h"
#include "mfc/list_ctrl.h"
#include "mfc/message_map.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

constexpr UINT kGridMouseUp = 0x8032;
constexpr UINT kGridChanged = 0x8033;
constexpr UINT kGridDeleteKey = 0x8034;

class CColumnGrid : public CListCtrl {
 public:
  // The images of the icon list the grid draws.
  static constexpr int kImageSumButton = 4;

  // No table, no evaluation, no editor; the image lists filled from the current resource source.
  CColumnGrid();
  ~CColumnGrid() override;

  CQvDatTable* m_table = nullptr;           // borrowed
  CQvDatItemsEvaluate* m_evaluate = nullptr;  // borrowed
  CString m_registryPath;                   // the evaluation's, handed to the sum-row dialog
  GridCellEditor m_editor;
  int m_gridColumns = 0;

  // Full-row selection and grid lines, 16-pixel rows and the ten grid columns.
  void InitColumns();
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnEditEnded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEditCancelled(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);

  DECLARE_MESSAGE_MAP()

 private:
  bool Ready() const { return m_table != nullptr && m_evaluate != nullptr; }
  void CellClick(int row, int gridColumn, CPoint point);
  void Toggle(bool& flag);
  // Runs the sum-row dialog on the column; true when it ended with OK.
  bool RunSumRowDialog(CQvDatTableColumn& column);
  void RedrawNow();

  CImageList rowHeight_;
  CImageList icons_;
};

}  // namespace qor::evaluate::ui

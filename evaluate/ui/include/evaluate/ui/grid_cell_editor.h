// The in-place editor of one cell of the column grid: an edit field or a drop-down list over the cell, made for one
// edit and destroyed after it. The kind of an editor is the grid column it edits:
//   1 caption (edit: backslash n stands for a line break)   2 group name, 3 merge name (drop-down with typing)
//   4 width (edit)    5 unit (drop-down list of the column's units)    6 decimals (drop-down list of 0 to 0.000000000)
//   7 rounding step (edit)    9 alignment (drop-down list)
// The width and the rounding step are numbers as the pages' number boxes take them (number_box.h): a decimal comma
// is read, and a text that is no number is refused with a message naming the cell; the column keeps its value.
// The editors tell the grid with their messages (enter_combo.h, enter_edit.h); the grid then ends the edit.
#pragma once

#include <memory>

#include "evaluate/column.h"
#include "evaluate/ui/enter_combo.h"
#include "evaluate/ui/enter_edit.h"
#include "mfc/geometry.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

class CColumnGrid;

// The grid columns, which are the editor kinds too.
enum GridColumn : int {
  kGridShown = 0,
  kGridCaption = 1,
  kGridGroup = 2,
  kGridMerge = 3,
  kGridWidth = 4,
  kGridUnit = 5,
  kGridDecimals = 6,
  kGridRounding = 7,
  kGridSum = 8,
  kGridAlignment = 9,
  kGridColumnCount = 10,
};

// The control ID of an editor window.
constexpr UINT kEditorId = 14000;

class GridCellEditor {
 public:
  GridCellEditor() = default;
  GridCellEditor(const GridCellEditor&) = delete;
  GridCellEditor& operator=(const GridCellEditor&) = delete;
  virtual ~GridCellEditor();

  bool IsEditing() const { return combo_ != nullptr || edit_ != nullptr; }
  // Opens the editor of `kind` over the cell (grid client coordinates) of `column`, a column of the grid's table,
  // and gives it the focus. Nothing without a grid or column or with a negative kind; no unit editor for a column
  // without a display unit.
  void BeginEdit(CColumnGrid* grid, CQvDatTableColumn* column, const CRect& cell, int kind);
  // Ends the edit, storing the value in the column when `commit` is set; the focus returns to the grid.
  void EndEdit(bool commit);

  int Kind() const { return kind_; }
  CEnterCombo* Combo() const { return combo_.get(); }
  CEnterEdit* Edit() const { return edit_.get(); }

 private:
  void OpenCombo(int kind);
  void OpenEdit(int kind);
  void CommitCombo();
  // Stores the edit's text; for the width and the rounding a number (a decimal comma taken) or nothing: the message
  // that refuses the text, which EndEdit shows once the editor is gone (the column keeps its value).
  CString CommitEdit();
  void Close();

  CColumnGrid* grid_ = nullptr;        // borrowed: the editors' parent
  CQvDatTableColumn* column_ = nullptr;  // borrowed: the column edited, null when not editing
  CRect cell_;
  int kind_ = -1;
  std::unique_ptr<CEnterCombo> combo_;
  std::unique_ptr<CEnterEdit> edit_;
};

}  // namespace qor::evaluate::ui

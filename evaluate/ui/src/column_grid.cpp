/*
 * Shows table columns as rows of an owner-drawn list and lets the user edit them in place. Each
 * row carries a pointer to its CQvDatTableColumn as item data; DrawItem paints the cells straight
 * from that object and clicks change the same object. A left click goes through CellClick, which
 * toggles a flag, opens the cell editor or runs the sum row dialog, and the editor's messages come
 * back to OnEditEnded or OnEditCancelled. Changes are announced to the parent by a posted
 * kGridChanged, which it handles once the current handler has returned. InitColumns sets
 * m_gridColumns, the bound for both painting and hit testing.
 */
#include "evaluate/ui/column_grid.h"

#include <string>

#include "evaluate/number_text.h"
#include "evaluate/ui/sum_row_dlg.h"
#include "grid_texts.h"
#include "list_cells.h"
#include "mfc/dc.h"
#include "win/gdi.h"
#include "win/message_box.h"
#include "win/window.h"

namespace qor::evaluate::ui {

namespace {

struct GridColumnHeading {
  UINT heading;  // resource string
  int width;     // pixels
};
constexpr GridColumnHeading kGridHeadings[kGridColumnCount] = {
    {100, 150}, {101, 150}, {113, 150}, {114, 150}, {102, 80}, {103, 55}, {110, 75}, {111, 55}, {104, 50}, {39, 70},
};

// Resource string: the information that only text columns merge.
constexpr UINT kStringOnlyTextMerges = 78;

constexpr COLORREF kSelectedRow = RGB(200, 200, 254);
constexpr COLORREF kSelectedUserRow = RGB(200, 255, 200);

bool IsReal(const CQvDatTableColumn& column) { return column.m_cellType == QvDatTableType::cellReal; }

// What grid column 0 shows: the title, "." before a user column's, "* " before a column merged into another.
CString TitleShown(const CQvDatTableColumn& column) {
  CString text = column.m_title.c_str();
  // A leader ID of 0 or the column's own ID gives no mark. The star goes on before the dot, so a
  // merged user column "Area" reads ".* Area".
  if (column.m_mergeLeaderID != 0 && column.m_mergeLeaderID != column.m_columnID) text = "* " + text;
  if (column.m_columnType == QvDatTableType::colUser) text = "." + text;
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CColumnGrid, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_MESSAGE(kComboEntered, &CColumnGrid::OnEditEnded)
  ON_MESSAGE(kEditEntered, &CColumnGrid::OnEditEnded)
  ON_MESSAGE(kComboCancelled, &CColumnGrid::OnEditCancelled)
  ON_MESSAGE(kEditCancelled, &CColumnGrid::OnEditCancelled)
  ON_NOTIFY_REFLECT(NM_CLICK, &CColumnGrid::OnClick)
END_MESSAGE_MAP()

CColumnGrid::CColumnGrid() {
  MakeCellImages(rowHeight_, icons_, {kIconOff, kIconOn, kIconOffGreyed, kIconOnGreyed, kIconSumButton});
}

CColumnGrid::~CColumnGrid() = default;

void CColumnGrid::InitColumns() {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // A report list takes its row height from its small image list, so rowHeight_ is there for its
  // size; the icons in the cells are painted from icons_ in DrawItem.
  SetImageList(&rowHeight_, LVSIL_SMALL);
  for (int column = 0; column < kGridColumnCount; ++column) {
    CString heading;
    heading.LoadString(kGridHeadings[column].heading);
    InsertColumn(column, heading, LVCFMT_LEFT, kGridHeadings[column].width);
  }
  m_gridColumns = kGridColumnCount;
}

void CColumnGrid::DrawItem(LPDRAWITEMSTRUCT item) {
  const auto* column = reinterpret_cast<const CQvDatTableColumn*>(item->itemData);
  // A row whose item data has not been set yet is left unpainted.
  if (!Ready() || column == nullptr) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  const CRect row(item->rcItem);
  if ((item->itemState & ODS_SELECTED) != 0) {
    dc->FillSolidRect(&row, column->m_columnType == QvDatTableType::colUser ? kSelectedUserRow : kSelectedRow);
  }
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF background = GetBkColor();
  const bool real = IsReal(*column);
  // The cell starts with no width at the row's left edge, and each pass begins where the last one
  // ended: with widths 150 and 150 the second cell runs from left + 150 to left + 300.
  CRect cell(row.left, row.top, row.left, row.bottom);
  for (int grid = 0; grid < m_gridColumns; ++grid) {
    cell.left = cell.right;
    cell.right = cell.left + GetColumnWidth(grid);
    const UINT vertical = grid <= kGridWidth ? DT_VCENTER : DT_TOP;
    auto text = [&](const CString& shown, int inset) { DrawCellText(*dc, shown, cell, inset, vertical); };
    auto box = [&](bool on) {
      DrawListIcon(*dc, icons_, on ? kImageOn : kImageOff, CPoint(cell.left + kCellInset, cell.top), background);
    };
    switch (grid) {
      case kGridShown:
        box(column->m_enabled);
        text(TitleShown(*column), kBoxWidth);
        break;
      case kGridCaption:
        text(Escaped(column->m_caption), kCellInset);
        break;
      case kGridGroup:
        text(column->m_groupName.c_str(), kCellInset);
        break;
      case kGridMerge:
        text(column->m_mergeName.c_str(), kCellInset);
        break;
      case kGridWidth:
        box(column->m_widthSet);
        // The number appears only while the width is set, inset by kBoxWidth so that it does not
        // cover the tick box.
        if (column->m_widthSet) text(DoubleToText(column->m_width), kBoxWidth);
        break;
      case kGridUnit:
        text(UnitText(column->m_columnUnit, false), kCellInset);
        break;
      case kGridDecimals:
        if (real) text(ZeroWithDecimals(static_cast<int>(column->m_columnDimDec)), kCellInset);
        break;
      case kGridRounding:
        if (real) text(RoundingStepText(column->m_columnDimRnd), kCellInset);
        break;
      case kGridSum:
        // Decimals, rounding and sum apply to real columns only; CellClick makes the same test, so
        // a cell left blank here does not react to a click either.
        if (!real) break;
        box(column->m_sum);
        if (column->m_sum) {
          DrawListIcon(*dc, icons_, kImageSumButton, CPoint(cell.left + kBoxWidth, cell.top), background);
        }
        break;
      case kGridAlignment:
        text(AlignmentText(column->m_alignment), kCellInset);
        break;
      default:
        break;
    }
  }
  dc->SetBkMode(oldMode);
}

void CColumnGrid::OnLButtonDown(UINT nFlags, CPoint point) {
  // The list handles the click first, so that the selection read below is already the row just
  // clicked.
  CListCtrl::OnLButtonDown(nFlags, point);
  if (m_editor.IsEditing()) {
    // A click during an edit only commits it. The clicked cell does not react, and a second click
    // is needed to act on it.
    m_editor.EndEdit(true);
    CWnd* parent = GetParent();
    if (parent != nullptr) parent->PostMessage(kGridChanged);
    return;
  }
  const int row = GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  const int grid = ListColumnAt(*this, point.x, m_gridColumns);
  if (grid < 0) return;
  CellClick(row, grid, point);
  RedrawNow();
}

void CColumnGrid::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd* parent = GetParent();
  if (parent != nullptr) parent->PostMessage(kGridMouseUp);
  CListCtrl::OnLButtonUp(nFlags, point);
}

void CColumnGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CWnd* parent = GetParent();
  // The delete key is sent, not posted: the parent has finished with it before the list handles
  // the key and repaints.
  if (nChar == VK_DELETE && parent != nullptr) parent->SendMessage(kGridDeleteKey);
  CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
  RedrawNow();
}

LRESULT CColumnGrid::OnEditEnded(WPARAM, LPARAM) {
  // The editor's messages are posted, so one can arrive after a mouse click has already ended the
  // edit. The test keeps it from committing and announcing the change a second time.
  if (m_editor.IsEditing()) {
    m_editor.EndEdit(true);
    CWnd* parent = GetParent();
    if (parent != nullptr) parent->PostMessage(kGridChanged);
  }
  return 1;
}

LRESULT CColumnGrid::OnEditCancelled(WPARAM, LPARAM) {
  // A cancelled edit changes nothing, so the parent is not told.
  if (m_editor.IsEditing()) m_editor.EndEdit(false);
  return 1;
}

void CColumnGrid::OnClick(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CColumnGrid::CellClick(int row, int grid, CPoint point) {
  auto* column = reinterpret_cast<CQvDatTableColumn*>(GetItemData(row));
  if (!Ready() || column == nullptr) return;
  CRect cell;
  // For subitem 0 LVIR_BOUNDS gives the whole row, so rightOfBox says nothing about the first
  // cell; that column tests only the box.
  if (!GetSubItemRect(row, grid, LVIR_BOUNDS, cell)) return;
  const bool real = IsReal(*column);
  const bool inBox = InBox(cell, point);
  const bool rightOfBox = point.x >= cell.left + kBoxWidth && point.x < cell.right;
  switch (grid) {
    case kGridShown:
      if (inBox) Toggle(column->m_enabled);
      break;
    case kGridCaption:
    case kGridGroup:
    case kGridUnit:
    case kGridAlignment:
      m_editor.BeginEdit(this, column, cell, grid);
      break;
    case kGridDecimals:
    case kGridRounding:
      if (real) m_editor.BeginEdit(this, column, cell, grid);
      break;
    case kGridMerge:
      if (column->m_cellType == QvDatTableType::cellText) {
        m_editor.BeginEdit(this, column, cell, grid);
      } else {
        CString information;
        information.LoadString(kStringOnlyTextMerges);
        MessageBox(information, m_evaluate->m_messageTitle.c_str(), MB_OK | MB_ICONINFORMATION);
      }
      break;
    case kGridWidth:
      if (inBox) {
        Toggle(column->m_widthSet);
      } else if (column->m_widthSet && rightOfBox) {
        // The editor covers only the part right of the box, so the box stays visible and can still
        // be clicked to unset the width.
        m_editor.BeginEdit(this, column, CRect(cell.left + kBoxWidth, cell.top, cell.right, cell.bottom), grid);
      }
      break;
    case kGridSum:
      if (!real) break;
      if (inBox) {
        Toggle(column->m_sum);
      } else if (column->m_sum && point.x < cell.left + kBoxWidth + kIconSize) {
        if (RunSumRowDialog(*column)) {
          CWnd* parent = GetParent();
          if (parent != nullptr) parent->PostMessage(kGridChanged);
        }
      }
      break;
    default:
      break;
  }
}

// The flag is a member of the column object itself, so the repaint already shows the new state,
// while the parent hears of it later through the posted message.
void CColumnGrid::Toggle(bool& flag) {
  flag = !flag;
  RedrawNow();
  CWnd* parent = GetParent();
  if (parent != nullptr) parent->PostMessage(kGridChanged);
}

// The dialog gets the column by pointer. Only a return of true makes CellClick announce a change.
bool CColumnGrid::RunSumRowDialog(CQvDatTableColumn& column) {
  CSumRowDlg dialog(this);
  dialog.m_registryPath = m_registryPath;
  dialog.m_table = m_table;
  dialog.m_column = &column;
  return dialog.DoModal() == IDOK;
}

// RDW_UPDATENOW paints before the call returns instead of waiting for the next WM_PAINT.
void CColumnGrid::RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

}  // namespace qor::evaluate::ui

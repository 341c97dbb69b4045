/*
 * Lists the columns of a table as rows, each with up to three boxes for the choices in a sum row.
 * FillRows stores a column pointer in each item, DrawItem paints caption and boxes from it, and
 * OnLButtonDown toggles the box that was hit. The ticks live in m_column, read and changed through
 * the sum row choice functions. The item pointers are not owned, so the table's columns must
 * outlive the rows.
 */
#include "evaluate/ui/sum_row_list.h"

#include "evaluate/ui/sum_row_choice.h"
#include "grid_texts.h"
#include "list_cells.h"
#include "mfc/dc.h"
#include "win/gdi.h"

namespace qor::evaluate::ui {

namespace {

constexpr int kListColumnCount = 4;
struct ListColumnHeading {
  UINT heading;  // resource string
  int width;     // pixels
};
// Headings 1 to 3 must stand in the order of the SumRowChoice values, because ChoiceOf casts the
// column index directly.
constexpr ListColumnHeading kListHeadings[kListColumnCount] = {{106, 120}, {107, 90}, {109, 80}, {108, 80}};

// The choice of a list column 1 to 3.
SumRowChoice ChoiceOf(int listColumn) { return static_cast<SumRowChoice>(listColumn); }

}  // namespace

BEGIN_MESSAGE_MAP(CSumRowList, CListCtrl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CSumRowList::CSumRowList() { MakeCellImages(rowHeight_, icons_, {kIconOff, kIconOn}); }

void CSumRowList::FillRows() {
  if (m_table == nullptr || m_column == nullptr) return;
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // In report view the small image list sets the row height.
  SetImageList(&rowHeight_, LVSIL_SMALL);
  for (int column = 0; column < kListColumnCount; ++column) {
    CString heading;
    heading.LoadString(kListHeadings[column].heading);
    InsertColumn(column, heading, LVCFMT_LEFT, kListHeadings[column].width);
  }
  for (int i = 0; i < m_table->GetColumnCount(); ++i) {
    CQvDatTableColumn* row = m_table->GetColumn(i);
    // The edited column itself gets no row, nor do disabled ones or those of type colNeverJoined.
    if (row == nullptr || row->m_columnID == m_column->m_columnID || !row->m_enabled ||
        row->m_columnType == QvDatTableType::colNeverJoined) {
      continue;
    }
    const int index = InsertItem(GetItemCount(), Escaped(row->m_caption));
    if (index >= 0) SetItemData(index, reinterpret_cast<DWORD_PTR>(row));
  }
}

void CSumRowList::DrawItem(LPDRAWITEMSTRUCT item) {
  const auto* row = reinterpret_cast<const CQvDatTableColumn*>(item->itemData);
  if (m_table == nullptr || m_column == nullptr || row == nullptr) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF background = GetBkColor();
  // Starts with zero width at the left edge; with widths 120 and 90, column 1 covers left + 120 to
  // left + 210.
  CRect cell(item->rcItem.left, item->rcItem.top, item->rcItem.left, item->rcItem.bottom);
  for (int column = 0; column < kListColumnCount; ++column) {
    cell.left = cell.right;
    cell.right = cell.left + GetColumnWidth(column);
    if (column == 0) {
      DrawCellText(*dc, Escaped(row->m_caption), cell, kCellInset, DT_VCENTER);
      continue;
    }
    const SumRowChoice choice = ChoiceOf(column);
    if (!SumRowChoiceApplies(*row, choice)) continue;
    const bool on = SumRowChoiceTicked(*m_column, row->m_columnID, choice);
    DrawListIcon(*dc, icons_, on ? kImageOn : kImageOff, CPoint(cell.left + kCellInset, cell.top), background);
  }
  dc->SetBkMode(oldMode);
}

void CSumRowList::OnLButtonDown(UINT nFlags, CPoint point) {
  // The base class first moves the selection to the clicked row, which is then read below.
  CListCtrl::OnLButtonDown(nFlags, point);
  const int index = GetNextItem(-1, LVNI_SELECTED);
  if (index < 0 || m_table == nullptr || m_column == nullptr) return;
  const auto* row = reinterpret_cast<const CQvDatTableColumn*>(GetItemData(index));
  const int column = ListColumnAt(*this, point.x, kListColumnCount);
  if (row == nullptr || column < 1) return;
  CRect cell;
  if (!GetSubItemRect(index, column, LVIR_BOUNDS, cell) || !InBox(cell, point)) return;
  const SumRowChoice choice = ChoiceOf(column);
  if (!SumRowChoiceApplies(*row, choice)) return;
  ToggleSumRowChoice(*m_column, row->m_columnID, choice);
  // One click can change several boxes of the row, so the whole list is redrawn at once.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace qor::evaluate::ui

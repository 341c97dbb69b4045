/*
 * Builds the images for list cells, finds the column or check box under a point, and draws a
 * cell's icon and text.
 */
#include "list_cells.h"

#include "mfc/app.h"
#include "win/control_scrollbar.h"
#include "win/gdi.h"
#include "win/imagelist.h"
#include "win/resource.h"

namespace qor::evaluate::ui {

void MakeCellImages(CImageList& rowHeight, CImageList& icons, std::initializer_list<UINT> iconIds) {
  rowHeight.Create(1, kIconSize, ILC_COLOR, 0, 1);
  icons.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, static_cast<int>(iconIds.size()), 1);
  HINSTANCE resources = AfxGetResourceHandle();
  // The position in iconIds becomes the image index, so callers must keep their order in step with
  // kImageOff and kImageOn.
  for (UINT id : iconIds) icons.Add(::LoadIconA(resources, MAKEINTRESOURCEA(id)));
}

int ListColumnAt(const CListCtrl& list, int x, int columns) {
  // With a scroll position of 30 and widths 50 and 60, the right edges are 20 and 80, so x = 25
  // lies in column 1.
  int right = -::GetScrollPos(list.m_hWnd, SB_HORZ);
  for (int column = 0; column < columns; ++column) {
    right += list.GetColumnWidth(column);
    if (right > x) return column;
  }
  return -1;
}

bool InBox(const CRect& cell, CPoint point) {
  return point.x >= cell.left && point.x < cell.left + kBoxWidth && point.y >= cell.top && point.y < cell.bottom;
}

void DrawListIcon(CDC& dc, CImageList& icons, int image, CPoint at, COLORREF background) {
  icons.DrawEx(&dc, image, at, CSize(kIconSize, kIconSize), background, CLR_DEFAULT, ILD_TRANSPARENT);
}

void DrawCellText(CDC& dc, const CString& text, const CRect& cell, int inset, UINT vertical) {
  CRect place = cell;
  place.left += inset;
  dc.DrawText(text, &place, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | vertical);
}

}  // namespace qor::evaluate::ui

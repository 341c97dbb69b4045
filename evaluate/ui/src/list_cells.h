// What the column grid and the sum-row list share: rows 16 pixels high, check boxes drawn as icons in a 24-pixel box
// at a cell's left with the cell's text beside them, and the list column under a point.
#pragma once

#include <initializer_list>

#include "mfc/dc.h"
#include "mfc/geometry.h"
#include "mfc/image_list.h"
#include "mfc/list_ctrl.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

// The box at a cell's left that a click toggles, and where icons and texts sit in a cell.
constexpr int kBoxWidth = 24;
constexpr int kCellInset = 4;
constexpr int kIconSize = 16;

// The check-box icons of the resource library, and their images in the lists MakeCellImages fills.
constexpr UINT kIconOff = 14006;
constexpr UINT kIconOn = 14007;
constexpr UINT kIconOffGreyed = 14008;
constexpr UINT kIconOnGreyed = 14009;
constexpr UINT kIconSumButton = 14010;
constexpr int kImageOff = 0;
constexpr int kImageOn = 1;

// `rowHeight`: an empty list of 1 x 16 images, which as a list's small image list makes its rows 16 pixels high;
// `icons`: 16 x 16 masked images of the icons of the current resource source, in the order given.
void MakeCellImages(CImageList& rowHeight, CImageList& icons, std::initializer_list<UINT> iconIds);

// The list column, among the first `columns`, whose span holds the client x, the columns lying side by side from
// minus the horizontal scroll position; -1 when x lies past them.
int ListColumnAt(const CListCtrl& list, int x, int columns);

// Whether the client point lies in the check box of the cell.
bool InBox(const CRect& cell, CPoint point);

// An image of `icons`, 16 x 16, transparent over the list's background colour.
void DrawListIcon(CDC& dc, CImageList& icons, int image, CPoint at, COLORREF background);
// A text on one line from `inset` pixels right of the cell's left, without prefixes, cut with an ellipsis;
// `vertical` is DT_VCENTER or DT_TOP.
void DrawCellText(CDC& dc, const CString& text, const CRect& cell, int inset, UINT vertical);

}  // namespace qor::evaluate::ui

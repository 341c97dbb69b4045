/*
 * Repaints the whole button on each draw request; the face is filled first because the icon shifts
 * between states and DrawFocusRect inverts pixels, so old ones must go.
 */
#include "icon_button.h"

#include "mfc/dc.h"
#include "win/gdi.h"

IMPLEMENT_DYNAMIC(IconButton, CButton)

void IconButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rect(lpDrawItemStruct->rcItem);
  dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  const bool pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  const int offset = pressed ? 2 : 1;
  if (HICON icon = GetIcon(); icon != nullptr) dc->DrawIcon(rect.left + offset, rect.top + offset, icon);
  if (pressed || (lpDrawItemStruct->itemState & ODS_FOCUS)) dc->DrawFocusRect(&rect);
}

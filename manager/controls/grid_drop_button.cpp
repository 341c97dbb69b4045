/*
 * Puts an owner-drawn button with a bitmap at the right end of a grid cell. Create loads the
 * bitmap, makes the window and returns the width it takes up, or 0 when it fails; DrawItem then
 * paints from that bitmap. The object owns the bitmap until the window is destroyed or the object
 * ends.
 */
#include "grid_drop_button.h"

#include <algorithm>

#include "mfc/app.h"
#include "mfc/dc.h"
#include "win/gdi.h"
#include "win/metrics.h"
#include "win/resource.h"

IMPLEMENT_DYNAMIC(GridDropButton, CButton)

BEGIN_MESSAGE_MAP(GridDropButton, CButton)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

GridDropButton::~GridDropButton() { FreeBitmap(); }

void GridDropButton::FreeBitmap() {
  if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
  // Cleared so that the destructor, coming after OnDestroy, does not delete it twice.
  m_bitmap = nullptr;
}

int GridDropButton::Create(CWnd* grid, UINT nBitmapID, const RECT& cell, UINT nID) {
  if (grid == nullptr || m_hWnd != nullptr) return 0;
  FreeBitmap();
  LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(nBitmapID));
  // The system's own bitmaps are tried first, so an ID found there wins over the module's
  // resource.
  HANDLE image = ::LoadImageA(nullptr, name, IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
  if (image == nullptr) image = ::LoadImageA(AfxGetResourceHandle(), name, IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
  if (image == nullptr) return 0;
  m_bitmap = static_cast<HBITMAP>(image);
  BITMAP info{};
  if (::GetObjectA(m_bitmap, sizeof info, &info) == 0) {
    FreeBitmap();
    return 0;
  }
  m_bitmapWidth = info.bmWidth;
  m_bitmapHeight = info.bmHeight;
  // A cell narrower than the scroll bar's thumb limits the button: thumb 17 in a cell 10 wide
  // gives 10.
  const int width = std::min(::GetSystemMetrics(SM_CXHTHUMB), static_cast<int>(cell.right - cell.left));
  const CRect rect(cell.right - width, cell.top, cell.right, cell.bottom);
  if (!CButton::Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, grid, nID)) {
    FreeBitmap();
    return 0;
  }
  return width;
}

void GridDropButton::OnDestroy() {
  CButton::OnDestroy();
  FreeBitmap();
}

void GridDropButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rect(lpDrawItemStruct->rcItem);
  const bool pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  if (m_bitmap != nullptr) {
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
      HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(m_bitmap));
      // The added 1 rounds a half up: a bitmap 8 wide in 0 to 17 starts at 5, or at 6 when
      // pressed.
      int x = (rect.left + rect.right - m_bitmapWidth + 1) / 2;
      int y = (rect.top + rect.bottom - m_bitmapHeight + 1) / 2;
      if (pressed) ++x, ++y;
      dc->BitBlt(x, y, m_bitmapWidth, m_bitmapHeight, &memory, 0, 0, SRCCOPY);
      // A bitmap still selected into a device context cannot be deleted, so FreeBitmap relies on
      // this.
      memory.SelectObject(old);
    }
  }
  CRect inner = rect;
  inner.DeflateRect(1, 1);
  const COLORREF light = ::GetSysColor(COLOR_3DLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW);
  // Pressing swaps the two colours of both frames, which makes the button look sunken.
  dc->Draw3dRect(&inner, pressed ? shadow : light, pressed ? light : shadow);
  dc->Draw3dRect(&rect, pressed ? dark : highlight, pressed ? highlight : dark);
}

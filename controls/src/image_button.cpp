/*
 * A button that shows a bitmap resource centred in a 3D frame. Create loads the bitmap and notes
 * its size, DrawItem paints from these, and OnClicked passes clicks to the parent as a posted
 * command.
 */
#include "controls/image_button.h"

#include "mfc/module_state.h"
#include "mfc/dc.h"
#include "win/gdi_objects.h"
#include "win/resource.h"

IMPLEMENT_DYNAMIC(CImageButton, CButton)

BEGIN_MESSAGE_MAP(CImageButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &CImageButton::OnClicked)
END_MESSAGE_MAP()

BOOL CImageButton::Create(UINT nBitmapID, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  bitmap_.DeleteObject();
  // Without a module, the number is looked up among the system's own bitmaps; the program's
  // resources come second.
  HANDLE image = LoadImageA(nullptr, MAKEINTRESOURCEA(nBitmapID), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
  if (image == nullptr) {
    image = LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
  }
  if (image == nullptr) return FALSE;
  bitmap_.Attach(static_cast<HBITMAP>(image));
  BITMAP info{};
  bitmap_.GetBitmap(&info);
  bitmapWidth_ = info.bmWidth;
  bitmapHeight_ = info.bmHeight;
  if (!CButton::Create(nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, pParentWnd, nID)) {
    bitmap_.DeleteObject();
    return FALSE;
  }
  return TRUE;
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct == nullptr || lpDrawItemStruct->CtlType != ODT_BUTTON) return;
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect item(lpDrawItemStruct->rcItem);
  // A pressed button shifts its picture by one pixel and swaps the frame's colours. A bitmap 16
  // wide on a button 40 wide starts at 12, or at 13 when pressed.
  int pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) ? 1 : 0;
  if (bitmap_.GetSafeHandle() != nullptr) {
    CDC source;
    if (source.CreateCompatibleDC(dc)) {
      CBitmap* previous = source.SelectObject(&bitmap_);
      int x = item.left + (item.Width() - bitmapWidth_) / 2 + pressed;
      int y = item.top + (item.Height() - bitmapHeight_) / 2 + pressed;
      dc->BitBlt(x, y, bitmapWidth_, bitmapHeight_, &source, 0, 0, SRCCOPY);
      // The bitmap is needed for the next painting, so it is released from the device context
      // before that is destroyed.
      source.SelectObject(previous);
    }
  }
  COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT);
  COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  dc->Draw3dRect(&item, pressed ? dark : light, pressed ? light : dark);
}

void CImageButton::OnClicked() {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  // Posting lets the button finish its own click handling before the parent acts.
  parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(parent->m_hWnd));
}

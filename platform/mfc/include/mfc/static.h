// CStatic: the framework's object for a static control (win/control_static.h): texts, icons, bitmaps, frames and
// owner-drawn statics (SS_OWNERDRAW, drawn by DrawItem as CButton's owner-drawn buttons are).
#pragma once

#include "mfc/wnd.h"
#include "win/control_static.h"
#include "win/types.h"

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  CStatic() = default;

  // A child static control ("STATIC") with the SS_ and WS_ styles given.
  virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
  using CWnd::Create;

  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

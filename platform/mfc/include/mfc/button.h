// CButton: the framework's object for a button control (win/control_button.h): push buttons, check boxes, radio
// buttons, group boxes and owner-drawn buttons.
//
// An owner-drawn button (BS_OWNERDRAW) bound to a CButton draws itself: the WM_DRAWITEM its parent gets is
// reflected to the button object's DrawItem (the parent's CWnd::OnDrawItem does so), whose CDC is
// CDC::FromHandle(lpDrawItemStruct->hDC). The framework's DrawItem draws nothing.
#pragma once

#include "mfc/wnd.h"
#include "win/control_button.h"
#include "win/types.h"

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  CButton() = default;

  // A child button control ("BUTTON") with the BS_ and WS_ styles given.
  virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  UINT GetState() const;
  void SetState(BOOL bHighlight);
  int GetCheck() const;
  void SetCheck(int nCheck);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // WM_DRAWITEM goes to DrawItem; everything else as CWnd's.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

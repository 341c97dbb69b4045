// CScrollBar: the framework's object for a scroll bar control (win/control_scrollbar.h); each member calls the
// scroll-bar function of the window layer with SB_CTL.
//
// CScrollBar adds no data to CWnd. ON_WM_HSCROLL / ON_WM_VSCROLL hand the control as CScrollBar::FromHandle
// answers it: the object bound to it, whatever its class (a spin button's CSpinButtonCtrl, say: compare it with
// the control, call the members of its own class), else a temporary CScrollBar of the calling thread (the same one
// for the same handle until AfxDeleteTempMaps; never delete it, never keep it past the message being handled).
#pragma once

#include "mfc/wnd.h"
#include "win/control_scrollbar.h"
#include "win/types.h"

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)

 public:
  CScrollBar() = default;

  // A child scroll bar ("SCROLLBAR") with the SBS_ and WS_ styles given.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  static CScrollBar* FromHandle(HWND hWnd);
  static void DeleteTempMap();

  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  int GetScrollPos() const;
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
  void ShowScrollBar(BOOL bShow = TRUE);
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
};

// PopupListWnd: the borderless pop-up that hosts a grid's drop list while it is open, so the list can reach beyond
// the grid. It reports to its grid with WM_NOTIFY (control id 2) and a PopupNotify:
//   -999  the pop-up lost activation (WM_ACTIVATE inactive, WM_ACTIVATEAPP off) or was closed (WM_CLOSE)
//   -998  Enter went down in the list (the key is consumed)
//   -997  Esc went down in the list (the key is consumed)
//   512, 513, 514, 516, 517  the mouse moved, the left or right button went down or up over the list (the message
//         then goes on to the list), with the cursor in the list's client coordinates
// WM_NOTIFY and WM_COMMAND posted to the list are sent on to the grid too. Nothing is reported while no list is
// hosted.
//
// Ownership: the grid and the hosted list are borrowed.
#pragma once

#include "mfc/message_map.h"
#include "mfc/wnd.h"

// What the pop-up tells its grid.
struct PopupNotify {
  NMHDR hdr;  // the pop-up's window, id 2, the code
  int x;
  int y;
};

constexpr UINT kPopupListId = 2;
constexpr int kPopupDeactivated = -999;
constexpr int kPopupEnter = -998;
constexpr int kPopupEscape = -997;

class PopupListWnd : public CWnd {
  DECLARE_DYNAMIC(PopupListWnd)

 public:
  PopupListWnd() = default;

  // Makes the hidden pop-up (WS_POPUP and WS_CHILD, no size), owned through its parent, the grid's window.
  BOOL Create(CWnd* grid, LPVOID lpParam);
  using CWnd::Create;

  // Hands back the hosted list (a child of the grid again, hidden, 0 by 0), then shows `list` in the pop-up at its
  // screen place as the top-most window, or hides the pop-up for none.
  void SetList(CWnd* list);
  CWnd* GetList() const { return m_pList; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void Report(int code, int x, int y);

  CWnd* m_pGrid = nullptr;  // borrowed
  CWnd* m_pList = nullptr;  // borrowed
};

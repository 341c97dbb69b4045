// The frame's control bars: showing and hiding them, and the status line's prompts (see mfc/frame_wnd.h).
#include "mfc/control_bar.h"
#include "mfc/frame_wnd.h"
#include "mfc/rebar.h"
#include "mfc/status_bar.h"
#include "win/menu.h"

// Gives null both when no window has this ID and when the window that has it is not a control bar.
CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  return dynamic_cast<CControlBar*>(GetDescendantWindow(static_cast<int>(nID), TRUE));
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr) return;
  // A bar inside a rebar is shown or hidden through its band, since hiding just the window would
  // leave the band standing. BandOf's result below 0, like a parent that is no rebar, leads to the
  // plain ShowWindow.
  auto* rebar = dynamic_cast<CReBar*>(pBar->GetParent());
  const int band = rebar != nullptr ? rebar->BandOf(pBar) : -1;
  if (band >= 0) {
    rebar->ShowBand(band, bShow);
  } else {
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  // With bDelay the caller must call RecalcLayout itself, which lets it switch several bars for
  // one layout.
  if (!bDelay) RecalcLayout();
}

// SendMessage returns only after the handler has run, so lpszText need not outlive this call.
void CFrameWnd::SetMessageText(LPCTSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText)); }

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  auto* status = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
  if (status == nullptr) return 0;
  CString text;
  if (wParam != 0) {
    text.LoadString(static_cast<UINT>(wParam));
    // Only the first line of the resource is the prompt: "Open a file\nOpen" shows "Open a file".
    const int lineBreak = text.Find('\n');
    if (lineBreak >= 0) text = text.Left(lineBreak);
  } else if (lParam != 0) {
    text = reinterpret_cast<LPCTSTR>(lParam);
  }
  status->SetPaneText(0, text);
  return 0;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  // Windows signals a closed menu by flags 0xFFFF together with a null menu handle; both must be
  // tested.
  if (nFlags == 0xFFFF && hSysMenu == nullptr) {
    SetMessageText(AFX_IDS_IDLEMESSAGE);  // the menu closed
  } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)) != 0) {
    SetMessageText("");
  } else {
    SetMessageText(nItemID);
  }
}

// Control bars and the frame's layout of them (see mfc/control_bar.h).
#include "mfc/control_bar.h"

#include <algorithm>
#include <climits>

#include "mfc/frame_wnd.h"
#include "win/window.h"

// Gives a bar its size, passes what its child controls send up to the owning frame, and lets a
// window lay out its bars. SplitStyle keeps the CBRS_ bits in m_dwStyle, where RepositionBars
// later reads them to dock a bar at the top or bottom. Commands, notifications and idle updates
// find the frame through GetParentFrame.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::~CControlBar() = default;

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  CRect rect;
  GetWindowRect(&rect);
  // SHRT_MAX stands for "as wide as there is room"; RepositionBars uses only the height and takes
  // the width from the client area.
  return CSize(bStretch ? SHRT_MAX : rect.Width(), rect.Height());
}

BOOL CControlBar::IsVisible() const { return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0; }

CFrameWnd* CControlBar::GetParentFrame() const {
  for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
  }
  return nullptr;
}

DWORD CControlBar::SplitStyle(DWORD dwStyle) {
  m_dwStyle = dwStyle & CBRS_ALL;
  return dwStyle & ~CBRS_ALL;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  CFrameWnd* frame = GetParentFrame();
  if (frame == nullptr) return FALSE;
  // The frame's answer is dropped: the TRUE below says that the command was passed on, not that it
  // was handled.
  frame->SendMessage(WM_COMMAND, wParam, lParam);
  return TRUE;
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
  CFrameWnd* frame = GetParentFrame();
  if (frame == nullptr) return FALSE;
  *pResult = frame->SendMessage(WM_NOTIFY, wParam, lParam);
  return TRUE;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!IsVisible()) return 0;
  if (CFrameWnd* frame = GetParentFrame()) OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
  return 0;
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver) {
  if (m_hWnd == nullptr) return;
  CRect rest;
  GetClientRect(&rest);
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const auto id = static_cast<UINT>(::GetDlgCtrlID(child));
    auto* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
    // A bar skipped here takes no space, so the leftover pane grows into the room of a hidden bar.
    if (bar == nullptr || id < nIDFirst || id > nIDLast || id == nIDLeftOver || !bar->IsVisible()) continue;
    const CSize size = bar->CalcFixedLayout(TRUE, TRUE);
    // Keeps a bar within the room still left; once that is used up, further bars get height 0.
    const int height = std::clamp(static_cast<int>(size.cy), 0, std::max(rest.Height(), 0));
    // Child order decides who docks outermost. In a client area 300 high, a top bar of 28 and a
    // bottom bar of 20 leave the rest from 28 to 280.
    if (bar->m_dwStyle & CBRS_ALIGN_BOTTOM) {
      bar->MoveWindow(rest.left, rest.bottom - height, rest.Width(), height);
      rest.bottom -= height;
    } else if (bar->m_dwStyle & CBRS_ALIGN_TOP) {
      bar->MoveWindow(rest.left, rest.top, rest.Width(), height);
      rest.top += height;
    }
  }
  if (CWnd* pane = GetDlgItem(static_cast<int>(nIDLeftOver))) pane->MoveWindow(&rest);
}

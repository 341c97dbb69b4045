/*
 * Lends a grid's list window a top-level window of its own and turns what happens there into
 * notifications for the grid. Create comes first, because it stores the grid that reports go to
 * and that a list is handed back to. SetList then swaps the hosted list, while the activation and
 * close handlers and the message filter pass their events to Report.
 */
#include "popup_list_wnd.h"

#include "win/messages.h"
#include "win/window.h"

IMPLEMENT_DYNAMIC(PopupListWnd, CWnd)

BEGIN_MESSAGE_MAP(PopupListWnd, CWnd)
  ON_WM_ACTIVATE()
  ON_WM_ACTIVATEAPP()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL PopupListWnd::Create(CWnd* grid, LPVOID lpParam) {
  if (grid == nullptr || grid->m_hWnd == nullptr) return FALSE;
  m_pGrid = grid;
  LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_BYTEALIGNCLIENT);
  return CreateEx(0, windowClass, "", WS_POPUP | WS_CHILD, 0, 0, 0, 0, grid->m_hWnd, nullptr, lpParam);
}

void PopupListWnd::SetList(CWnd* list) {
  // The old list leaves before the new one is taken. SWP_NOMOVE makes the zero position ignored,
  // so the zeros only shrink it.
  if (m_pList != nullptr && m_pList->m_hWnd != nullptr) {
    m_pList->SetParent(m_pGrid);
    m_pList->ShowWindow(SW_HIDE);
    m_pList->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_pList = list;
  if (m_hWnd == nullptr) return;
  if (list == nullptr) {
    ShowWindow(SW_HIDE);
    return;
  }
  // Read before SetParent, while the list still stands at its place in the grid. The rectangle is
  // in screen coordinates: a list at 300,200 sized 120 by 80 gives the pop-up that place and size,
  // and the list then moves to 0,0 inside it, covering the same pixels.
  CRect rect;
  list->GetWindowRect(&rect);
  SetWindowPos(&wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
  list->SetParent(this);
  list->SetOwner(this);
  list->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void PopupListWnd::Report(int code, int x, int y) {
  if (m_pGrid == nullptr || m_pList == nullptr || m_pGrid->m_hWnd == nullptr) return;
  PopupNotify notify{};
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = kPopupListId;
  notify.hdr.code = static_cast<UINT>(code);
  notify.x = x;
  notify.y = y;
  // SendMessage returns only after the grid has handled the notification, so the structure can
  // live on the stack.
  m_pGrid->SendMessage(WM_NOTIFY, kPopupListId, reinterpret_cast<LPARAM>(&notify));
}

void PopupListWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE) Report(kPopupDeactivated, 0, 0);
}

void PopupListWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CWnd::OnActivateApp(bActive, dwThreadID);
  if (!bActive) Report(kPopupDeactivated, 0, 0);
}

// The base handler is not called, as its default handling would destroy the window; the grid is
// told instead.
void PopupListWnd::OnClose() { Report(kPopupDeactivated, 0, 0); }

BOOL PopupListWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_pGrid != nullptr && m_pList != nullptr && m_pList->m_hWnd != nullptr) {
    switch (pMsg->message) {
      case WM_NOTIFY:
      case WM_COMMAND:
        m_pGrid->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        break;
      case WM_KEYDOWN:
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) {
          Report(pMsg->wParam == VK_RETURN ? kPopupEnter : kPopupEscape, 0, 0);
          return TRUE;
        }
        break;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP: {
        POINT at{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
        // Mouse coordinates are relative to the window the message is addressed to, so those for
        // another window are converted to the list's.
        if (pMsg->hwnd != m_pList->m_hWnd) ::MapWindowPoints(pMsg->hwnd, m_pList->m_hWnd, &at, 1);
        Report(static_cast<int>(pMsg->message), at.x, at.y);
        break;
      }
      default:
        break;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

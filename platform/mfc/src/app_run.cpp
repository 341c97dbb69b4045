// The application's message loop, idle processing and wait cursor.
#include "mfc/app.h"
#include "mfc/dc.h"
#include "mfc/framework_ids.h"
#include "mfc/gdi_object.h"
#include "mfc/image_list.h"
#include "mfc/menu.h"
#include "mfc/scroll_bar.h"
#include "mfc/wnd.h"
#include "win/message_queue.h"
#include "win/ui_driver.h"
#include "control_temps.h"

namespace {

constexpr UINT kSystemTimer = 0x0118;  // WM_SYSTIMER: the caret's blink

}  // namespace

int CWinApp::Run() {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    MSG msg{};
    while (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    // The UI driver acts one step at a time, with idle processing between its steps as between a person's actions.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && qor::win::CurrentUiDriver().Idle(nullptr)) {
      idle = true;
      idleCount = 0;
      continue;
    }
    // With nothing queued the window layer asks the UI driver; with nothing left to do it answers WM_QUIT.
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      CloseMainWindow();
      return ExitInstance();
    }
    qor::win::PumpOne(msg);
    if (IsIdleMessage(&msg)) {
      idle = true;
      idleCount = 0;
    }
  }
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
  // A repaint or a system timer tick changes no command state; idle processing after it would only invalidate
  // the bars again and so never let the loop rest.
  return pMsg->message != WM_PAINT && pMsg->message != kSystemTimer;
}

void CWinApp::CloseMainWindow() {
  if (m_pMainWnd == nullptr) return;
  HWND main = m_pMainWnd->GetSafeHwnd();
  if (main == nullptr || !::IsWindow(main)) return;
  ::SendMessageA(main, WM_CLOSE, 0, 0);
  if (::IsWindow(main)) ::DestroyWindow(main);
  // The window's end posts WM_QUIT for the loop that has already ended.
  MSG quit{};
  ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

BOOL CWinApp::OnIdle(LONG lCount) {
  if (lCount == 0 && m_pMainWnd != nullptr && ::IsWindow(m_pMainWnd->GetSafeHwnd())) {
    // Command states (a frame's menu items) are brought up to date while nothing else is to be done.
    m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
  if (lCount == 0) AfxDeleteTempMaps();
  return FALSE;
}

void CWinApp::DoWaitCursor(int nCode) {
  m_nWaitCursorCount += nCode;
  if (m_nWaitCursorCount < 0) m_nWaitCursorCount = 0;
}

void AfxDeleteTempMaps() {
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CImageList::DeleteTempMap();
  CMenu::DeleteTempMap();
  CScrollBar::DeleteTempMap();
  qor::mfc::DeleteControlTempMaps();
}

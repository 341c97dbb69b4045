// The framework's own message handlers of CWnd: the default processing, the reflection of controls'
// notifications, and the end of a window.
#include "mfc/app.h"
#include "mfc/dc.h"
#include "mfc/message_map.h"
#include "mfc/wnd.h"
#include "wnd_internal.h"

using namespace qor::mfc;

// Handles the messages that CWnd itself answers and supplies the fallback body for the other
// handlers. Messages a control sends to its parent are first offered, through ReflectToChild or
// ReflectLastMsg, to the object bound to that control; when there is none or it declines,
// Default() passes the message on. Default() takes its message from the thread's state, not from
// the handler's arguments, so these handlers only work while AfxWndProc is delivering a message.
// WM_NCDESTROY ends the tie between object and window. The handlers absent from the map run when a
// derived class maps them or calls them from an override.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
  ON_WM_CTLCOLOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PARENTNOTIFY()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

// ---- reflection ----

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // For a menu, hwndItem holds a menu handle rather than a window, so owner-drawn menu items are
  // not looked up as controls.
  if (lpDrawItemStruct->CtlType != ODT_MENU &&
      ReflectToChild(lpDrawItemStruct->hwndItem, WM_DRAWITEM, static_cast<WPARAM>(nIDCtl),
                     reinterpret_cast<LPARAM>(lpDrawItemStruct), nullptr))
    return;
  Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct->CtlType != ODT_MENU) {
    // Unlike the draw, compare and delete structures, this one carries no window handle, so the
    // control is found by its identifier among the direct children. Menu items have no such
    // control and go straight to Default().
    HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID));
    if (control != nullptr && ReflectToChild(control, WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl),
                                             reinterpret_cast<LPARAM>(lpMeasureItemStruct), nullptr))
      return;
  }
  Default();
}

int CWnd::OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
  LRESULT result = 0;
  // The control's answer is the sort order itself, so it is fetched through `result`; an answer of
  // 0 (equal) still counts as handled because the BOOL decides, not the value.
  if (ReflectToChild(lpCompareItemStruct->hwndItem, WM_COMPAREITEM, static_cast<WPARAM>(nIDCtl),
                     reinterpret_cast<LPARAM>(lpCompareItemStruct), &result))
    return static_cast<int>(result);
  return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
  if (ReflectToChild(lpDeleteItemStruct->hwndItem, WM_DELETEITEM, static_cast<WPARAM>(nIDCtl),
                     reinterpret_cast<LPARAM>(lpDeleteItemStruct), nullptr))
    return;
  Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // A window can be asked for its own background colour, as a dialog is; that request is not a
  // control's and skips reflection.
  if (pWnd != nullptr && pWnd->m_hWnd != m_hWnd) {
    LRESULT brush = 0;
    // Rebuilds the message number from the control type, since the seven WM_CTLCOLOR messages are
    // consecutive: CTLCOLOR_EDIT is 1, giving 0x0133, WM_CTLCOLOREDIT. The sum has to stay within
    // 0x0132 to 0x0138, or ReflectChildNotify refuses it.
    if (ReflectToChild(pWnd->m_hWnd, 0x0132 /* WM_CTLCOLORMSGBOX */ + nCtlColor,
                       reinterpret_cast<WPARAM>(pDC ? pDC->m_hDC : nullptr), reinterpret_cast<LPARAM>(pWnd->m_hWnd),
                       &brush))
      return reinterpret_cast<HBRUSH>(brush);
  }
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // CScrollBar adds no data to CWnd: its object is a CWnd.
  HWND bar = pScrollBar != nullptr ? reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd : nullptr;
  // A null bar means the window's own scroll bar moved, which has no object to reflect to.
  // Otherwise wParam is packed again from its two halves, 16 bits each: code 5 at position 300
  // becomes 0x012C0005.
  if (bar != nullptr && ReflectToChild(bar, WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(nSBCode), static_cast<WORD>(nPos)),
                                       reinterpret_cast<LPARAM>(bar), nullptr))
    return;
  Default();
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  HWND bar = pScrollBar != nullptr ? reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd : nullptr;
  // The same path as OnHScroll, with the vertical message number, so a control can map the two
  // directions separately.
  if (bar != nullptr && ReflectToChild(bar, WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(nSBCode), static_cast<WORD>(nPos)),
                                       reinterpret_cast<LPARAM>(bar), nullptr))
    return;
  Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
  // Only for creation and destruction does lParam hold the child's handle; for mouse events it
  // holds coordinates. ReflectLastMsg resends the thread's current message, so the child receives
  // the original wParam whole.
  if ((message == WM_CREATE || message == WM_DESTROY) && ReflectLastMsg(reinterpret_cast<HWND>(lParam))) return;
  Default();
}

// ---- the end of a window ----

void CWnd::OnNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // Cleared before anything else runs, so that no code called below finds a main window that is
    // being destroyed.
    app->m_pMainWnd = nullptr;
    // The executable's main window ends the thread's loop; a shared object's does not end its host's.
    if (CWndInternals::ModuleState(*this) == AfxGetAppModuleState()) PostQuitMessage(0);
  }
  // Must come before Detach(): the default processing finds the window's own procedure through
  // m_hWnd, and that procedure needs this last message to release what it holds.
  Default();
  Detach();
  // Must stay last, because an override may delete the object here; no member may be touched
  // afterwards.
  PostNcDestroy();
}

// ---- the default processing ----

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The result decides whether creation goes on: FALSE makes the system abandon the window.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
// The system's default procedure validates the update region; an override that neither paints
// through BeginPaint nor calls this keeps receiving WM_PAINT.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
// The system's default answer to WM_CLOSE is to destroy the window, so an override that skips this
// call keeps it open.
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
// The system's default procedure sends WM_SIZE and WM_MOVE from here, so an override that skips
// this call also silences OnSize and OnMove.
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnNcPaint() { Default(); }

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

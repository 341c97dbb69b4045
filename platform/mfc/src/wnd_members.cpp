// CWnd's thin members over the window layer: the tree, text, state, position, painting, focus, timers.
#include <deque>
#include <vector>

#include "mfc/app.h"
#include "mfc/dc.h"
#include "mfc/gdi_object.h"
#include "mfc/menu.h"
#include "mfc/wnd.h"
#include "win/gdi_window.h"
#include "win/screen.h"
#include "wnd_internal.h"

namespace {

// Forwards CWnd's calls to the window functions of the same purpose, passing m_hWnd, and adds
// logic of its own for searching the tree, changing styles, reading text and centring. Window
// handles that come back go through FromHandle, which yields the bound object, a temporary one of
// the calling thread, or null for a null handle; a temporary one lasts only until DeleteTempMap
// and must not be kept. Going the other way, HandleOf turns an optional object into a handle, so
// that a null pointer reaches the system as a null handle with whatever meaning the function gives
// it.
HWND HandleOf(const CWnd* wnd) { return wnd != nullptr ? wnd->m_hWnd : nullptr; }

// Callback for EnumChildWindows; `param` carries the address of the caller's vector, which must
// live until the enumeration ends.
BOOL CollectChild(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  // FALSE would stop the enumeration at this window.
  return TRUE;
}

// The direct children of a window, in z-order.
std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  // Collected into a list before use, so callers can run code that reorders or destroys windows
  // without losing their place in the sibling chain.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

}  // namespace

// ---- messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

// Returns before the message is handled, so whatever wParam or lParam points to must outlive this
// call.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

// Works on a list of handles taken beforehand: windows that a handler creates during the loop are
// not visited, and those it destroys are skipped.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const {
  std::vector<HWND> targets;
  if (bDeep) {
    // The enumeration also descends into children of children, while ChildrenOf stops at the first
    // level.
    EnumChildWindows(m_hWnd, &CollectChild, reinterpret_cast<LPARAM>(&targets));
  } else {
    targets = ChildrenOf(m_hWnd);
  }
  for (HWND target : targets) {
    // An earlier target's handler may have destroyed this one.
    if (!::IsWindow(target)) continue;
    if (bOnlyPerm) {
      if (CWnd* wnd = FromHandlePermanent(target)) {
        // The object is called directly, without AfxWndProc, which would otherwise make its module
        // state current.
        AFX_MANAGE_STATE(CWndInternals::ModuleState(*wnd));
        wnd->WindowProc(message, wParam, lParam);
      }
    } else {
      ::SendMessageA(target, message, wParam, lParam);
    }
  }
}

// ---- the tree ----

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

// A null new parent turns the window into a child of the desktop. The result is the previous
// parent.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, HandleOf(pWndNewParent))); }

CWnd* CWnd::GetOwner() const {
  // An owner given to SetOwner wins. Without one, the system's owner is used, and for a child
  // window, which has none, the parent.
  if (owner_ != nullptr) return FromHandle(owner_);
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  return FromHandle(owner != nullptr ? owner : ::GetParent(m_hWnd));
}

// Keeps the handle, not the object, so a temporary CWnd may be passed. The system's own notion of
// the owner is unchanged, and null brings back GetOwner's fallback.
void CWnd::SetOwner(CWnd* pOwnerWnd) { owner_ = HandleOf(pOwnerWnd); }

// GA_ROOT follows parents and not owners, so an owned dialog gets itself and not the frame that
// owns it.
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(GetAncestor(m_hWnd, GA_ROOT)); }

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }

BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd); }

// Sees direct children only; GetDescendantWindow searches deeper.
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

// Yields the bare handle, without creating a temporary object; null is stored when there is no
// such child.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }

// Searches breadth first, so a match nearer to this window is met before one deeper in another
// branch. With bOnlyPerm, a match counts only if an object is bound to it.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  std::deque<HWND> pending(1, m_hWnd);
  while (!pending.empty()) {
    HWND parent = pending.front();
    pending.pop_front();
    for (HWND child : ChildrenOf(parent)) {
      if (::GetDlgCtrlID(child) == nID) {
        // A child of the same identifier as its parent comes first: a splitter's first pane before the splitter.
        HWND found = child;
        // Follows the chain of equal identifiers to its end: with A, B inside A and C inside B all
        // numbered nID, `found` moves from A to B to C.
        for (bool deeper = true; deeper;) {
          deeper = false;
          for (HWND inner : ChildrenOf(found)) {
            if (::GetDlgCtrlID(inner) == nID) {
              found = inner;
              deeper = true;
              break;
            }
          }
        }
        CWnd* wnd = bOnlyPerm ? FromHandlePermanent(found) : FromHandle(found);
        // Only bOnlyPerm can lead here, since FromHandle gives an object for any real handle. The
        // innermost window has none bound, so the outer one of the chain is tried.
        if (wnd == nullptr && found != child) wnd = bOnlyPerm ? FromHandlePermanent(child) : FromHandle(child);
        if (wnd != nullptr) return wnd;
      }
      // Queued even when it matched without a bound object, so windows between the two ends of a
      // chain still get their turn.
      pending.push_back(child);
    }
  }
  return nullptr;
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int nID) { return ::SetDlgCtrlID(m_hWnd, nID); }

// A null pWndCtl is allowed and starts the search without a current control.
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, HandleOf(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, HandleOf(pWndCtl), bPrevious));
}

// Either string may be null, which matches any class or any title.
CWnd* CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) {
  return FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
}

// ---- text ----

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  int length = ::GetWindowTextLengthA(m_hWnd);
  // The count passed includes the terminating null, hence length + 1, while GetBufferSetLength is
  // given the length without it.
  int copied = ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(length), length + 1);
  // The reported length may exceed the real one; the string is cut to what was copied. With a
  // length of 10 and 8 characters copied, it ends up 8 long.
  rString.ReleaseBuffer(copied);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so that a missing item leaves an empty string and not the caller's old text.
  rString.Empty();
  HWND item = ::GetDlgItem(m_hWnd, nID);
  if (item == nullptr) return 0;
  FromHandle(item)->GetWindowText(rString);
  return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }

// Zero is both a valid value and the answer on failure; only lpTrans tells them apart.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }

UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

// Clears every other button in the identifier range, so the identifiers of a group must be
// consecutive.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    // Identifiers in the range may have no control and are passed over. Any nonzero state counts,
    // and the lowest such identifier wins: with 100 to 102 and 101 checked, the answer is 101.
    if (::GetDlgItem(m_hWnd, id) != nullptr && ::IsDlgButtonChecked(m_hWnd, id) != 0) return id;
  }
  // Nothing in the range is checked; a button whose identifier is 0 could not be told from this.
  return 0;
}

// ---- state, style ----

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
// The result is the earlier state, nonzero if the window was disabled, and not a sign of success.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

namespace {

BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongA(hwnd, index));
  // Removal comes first, so a bit in both masks ends up set: 0x50 with 0x10 removed and 0x01 added
  // gives 0x41.
  DWORD changed = (style & ~remove) | add;
  // FALSE means nothing changed, and then `flags` has no effect either.
  if (changed == style) return FALSE;
  ::SetWindowLongA(hwnd, index, static_cast<LONG>(changed));
  // The system caches frame data, so a style that alters the frame shows only after a call with
  // SWP_FRAMECHANGED in `flags`. The fixed flags keep position, size, order and activation as they
  // are.
  if (flags != 0)
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// The window only refers to the font, so the CFont must outlive its use there. A null pFont
// selects the system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->m_hObject : nullptr),
                 bRedraw);
}

// Null means the window draws with the system font, not that the call failed.
CFont* CWnd::GetFont() const {
  auto font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  return font != nullptr ? CFont::FromHandle(font) : nullptr;
}

// Returns the previous icon, which is not destroyed here; neither is the new one taken over.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                                reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
  return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// Turning drawing on again does not repaint what changed meanwhile; the caller invalidates the
// window for that.
void CWnd::SetRedraw(BOOL bRedraw) { ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0); }

void CWnd::DragAcceptFiles(BOOL bAccept) {
  // One of the two masks is always 0: accepting only adds the bit, refusing only removes it.
  ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}

BOOL CWnd::SetWindowContextHelpId(DWORD dwContextHelpId) {
  return ::SetWindowContextHelpId(m_hWnd, dwContextHelpId);
}

DWORD CWnd::GetWindowContextHelpId() const { return ::GetWindowContextHelpId(m_hWnd); }

// ---- position and size ----

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  // Converts edges to a size: {10, 20, 110, 70} becomes position 10, 20 with width 100 and height
  // 50.
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// A null pWndInsertAfter equals HWND_TOP, so it raises the window unless nFlags contains
// SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, HandleOf(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

// Grows the client rectangle in place to the window rectangle that would surround it. A menu bar's
// height is not included.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD exStyle = GetExStyle();
  // Leaves the sunken client edge out of the calculation for this adjustment type.
  if (nAdjustType == adjustBorder) exStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

// A RECT is laid out as two POINTs, so both corners are mapped as an array of two; the null target
// stands for the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// A null pwndTo maps to screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, HandleOf(pwndTo), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, HandleOf(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD style = GetStyle();
  HWND center = HandleOf(pAlternateOwner);
  // Without an alternate, a child is centred on its parent and another window on its owner.
  if (center == nullptr) center = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  RECT area = qor::win::WorkArea();
  // Stays the target for a window that has neither owner nor alternate.
  RECT target = area;
  if (center != nullptr) {
    // A child's position counts from its parent's client area, a top-level window's from the
    // screen, so each needs a rectangle in its own coordinates.
    if (style & WS_CHILD) {
      ::GetClientRect(center, &target);
    } else {
      ::GetWindowRect(center, &target);
    }
  }
  RECT own;
  ::GetWindowRect(m_hWnd, &own);
  int width = own.right - own.left;
  int height = own.bottom - own.top;
  // The middle of the target less half the size: a target from 100 to 500 and a width of 200 give
  // 300 - 100 = 200.
  int x = (target.left + target.right) / 2 - width / 2;
  int y = (target.top + target.bottom) / 2 - height / 2;
  if (!(style & WS_CHILD)) {
    // A top-level window stays within the work area.
    if (x + width > area.right) x = area.right - width;
    // Checked after the right edge, so that a window wider than the area keeps its left side
    // visible: with an area of 0 to 1000 and a width of 1200, x goes to -200 and then to 0.
    if (x < area.left) x = area.left;
    if (y + height > area.bottom) y = area.bottom - height;
    // The same order for the height keeps the title bar reachable.
    if (y < area.top) y = area.top;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// ---- painting ----

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
// Paints at once, before returning, but only if some part of the window is invalid.
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}

// Each context obtained here or from GetWindowDC has to be given back with ReleaseDC.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
// Meant for WM_PAINT only and to be paired with EndPaint; it validates the update region, which
// ends the stream of paint messages.
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }

// ---- focus, activation, capture ----

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
// Covers the calling thread's windows only and is null when another thread has the focus.
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// ---- timers, message boxes ----

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  // With a null lpfnTimer the ticks arrive as WM_TIMER messages at this window; otherwise the
  // function is called instead.
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  // A null caption would make the system show its own "Error" title, so the application's name
  // replaces it.
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption != nullptr ? lpszCaption : AfxGetAppName(), nType);
}

// ---- the menu bar ----

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

// With bRevert set, the system menu is reset to its standard form and the result is null.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

// Null removes the menu bar. The menu replaced is not destroyed, so it stays the caller's to free.
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr); }

// The default window procedure.
#include <algorithm>

#include "control_colors.h"
#include "user_controls.h"
#include "user_internal.h"
#include "user_position.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/input.h"
#include "win/metrics.h"
#include "win/rect.h"

using namespace qor::win::user;

namespace {

// Gives the fallback behaviour for messages a window procedure passes on. DefWindowProcA looks the
// window up, answers control colour messages first, and switches on the rest. Many answers start a
// further message to the same window, so its own procedure sees each step and may stop it: Alt+F4
// becomes WM_SYSCOMMAND at the root window, then WM_CLOSE, then DestroyWindow, and a finished
// position change becomes WM_MOVE and WM_SIZE. Other messages climb from a child to its parent.
// The nested sends run foreign handlers, which may destroy the window before control comes back
// here.
LRESULT HitTest(const Window& w, POINT screen) {
  RECT window = WindowRectOnScreen(w);
  if (!PtInRect(&window, screen)) return HTNOWHERE;
  POINT origin = ClientOriginOnScreen(w);
  RECT client{origin.x, origin.y, origin.x + (w.client.right - w.client.left),
              origin.y + (w.client.bottom - w.client.top)};
  if (PtInRect(&client, screen)) return HTCLIENT;
  // Scroll bars lie just outside the client area. With client.right at 300 and a bar 17 wide, x
  // from 300 to 316 is the bar. The corner where two bars meet matches neither test and falls
  // through to the frame tests.
  if ((w.style & WS_VSCROLL) && screen.y >= client.top && screen.y < client.bottom && screen.x >= client.right &&
      screen.x < client.right + GetSystemMetrics(SM_CXVSCROLL))
    return HTVSCROLL;
  if ((w.style & WS_HSCROLL) && screen.x >= client.left && screen.x < client.right && screen.y >= client.bottom &&
      screen.y < client.bottom + GetSystemMetrics(SM_CYHSCROLL))
    return HTHSCROLL;
  RECT frame = FrameInsets(w.style, w.exStyle, false, false);
  // WS_CAPTION is made of two style bits, so a plain non-zero test would also accept a window that
  // only has a border. The limit leaves out the menu bar, which is tested on its own further down.
  if ((w.style & WS_CAPTION) == WS_CAPTION && screen.y < window.top + frame.top && screen.y >= window.top) {
    int border = (w.style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
    if (screen.y >= window.top + border) return HTCAPTION;
  }
  if (HasMenuBar(w) && screen.y < client.top) return HTMENU;
  if (w.style & WS_THICKFRAME) {
    bool left = screen.x < client.left, right = screen.x >= client.right;
    bool top = screen.y < window.top + GetSystemMetrics(SM_CYFRAME), bottom = screen.y >= client.bottom;
    // Corners come before edges because a corner point satisfies both: one that is `top` and
    // `left` would otherwise be reported as HTLEFT and size in one direction only.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  return HTBORDER;
}

void ClampByMinMax(HWND hwnd, WINDOWPOS* pos) {
  MINMAXINFO info{};
  RECT work = qor::win::WorkArea();
  info.ptMaxSize = {work.right - work.left, work.bottom - work.top};
  info.ptMaxPosition = {work.left, work.top};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  // The defaults are filled in first so that the window procedure need only change the fields it
  // cares about. Of the answer, only the two track sizes are used here.
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // std::clamp requires its lower bound not to exceed the upper one, so the upper is raised if
  // needed. With a minimum of 200 and a maximum of 150, the range becomes 200 to 200 and the
  // minimum wins.
  pos->cx = std::clamp<int>(pos->cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  pos->cy = std::clamp<int>(pos->cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

// Returns 0 for a window that is not a child, which callers read as no answer. If the parent's
// procedure passes the message on to DefWindowProcA as well, it climbs another level.
LRESULT ToParent(const Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!w.IsChild()) return 0;
  return SendMessageA(w.parent, message, wParam, lParam);
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  if (IsCtlColorMessage(message)) {
    return reinterpret_cast<LRESULT>(DefaultControlColors(message, reinterpret_cast<HDC>(wParam)));
  }
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // lpszName may hold a small resource number instead of a pointer, and copying from that
      // would read an invalid address.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // The meaning of lParam depends on wParam: a whole NCCALCSIZE_PARAMS when it is non-zero,
      // else a single RECT. Either way the window rectangle is turned into the client rectangle in
      // place.
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      RECT insets = FrameInsets(w->style, w->exStyle, HasMenuBar(*w), true);
      r->left += insets.left;
      r->top += insets.top;
      // Keeps a tiny window from getting a negative client width. From left 0 and right 6 with
      // insets of 4, left becomes 4 and right would be 2, so right is held at 4.
      r->right = std::max(r->left, r->right - insets.right);
      r->bottom = std::max(r->top, r->bottom - insets.bottom);
      return 0;
    }
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      return TRUE;
    case WM_GETTEXT: return CopyOut(w->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_NCHITTEST: return HitTest(*w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // Limits apply to windows with a sizing border and to overlapped ones; a plain popup or
      // child keeps the exact size asked for. A minimized window is left out, since the minimum
      // track size would enlarge it.
      if (pos && !(pos->flags & SWP_NOSIZE) &&
          ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD))) && !(w->style & WS_MINIMIZE))
        ClampByMinMax(hwnd, pos);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & SWP_NOCLIENTMOVE)) {
        // WM_MOVE reports the client corner, not the window corner: rect.left 100 with client.left
        // 4 gives 104.
        SendMessageA(hwnd, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                                static_cast<WORD>(w->rect.top + w->client.top)));
      }
      // The WM_MOVE handler may have destroyed the window, so it is looked up again before
      // WM_SIZE.
      if (!(pos->flags & SWP_NOCLIENTSIZE) && Find(hwnd)) {
        WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
        LPARAM size = kind == SIZE_MINIMIZED
                          ? 0
                          : MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                                       static_cast<WORD>(w->client.bottom - w->client.top));
        SendMessageA(hwnd, WM_SIZE, kind, size);
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_MOUSEACTIVATE:
      if (w->IsChild()) {
        // The parent is asked first, and any non-zero answer is final. The MA_ codes start at 1,
        // so 0 can stand for no opinion.
        if (LRESULT r = ToParent(*w, message, wParam, lParam)) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      if (w->IsChild() && ToParent(*w, message, wParam, lParam)) return TRUE;
      return SetDefaultCursor(reinterpret_cast<HWND>(wParam), static_cast<short>(LOWORD(lParam)), HIWORD(lParam))
                 ? TRUE
                 : FALSE;
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP: WindowScrollBarMouse(hwnd, message, wParam, lParam); return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU: return ToParent(*w, message, wParam, lParam);
    case WM_HELP:
      if (w->IsChild()) return ToParent(*w, message, wParam, lParam);
      if (w->owner) return SendMessageA(w->owner, message, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      // GetKeyState is negative while a key is down, so these tests demand that Shift and Control
      // are up.
      if (wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = GetDlgCtrlID(hwnd);
        info.hItemHandle = hwnd;
        info.dwContextId = w->helpId;
        info.MousePos = CursorPos();
        SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      }
      return 0;
    case WM_SYSKEYDOWN:
      // 0x2000 in the high word is bit 29 of lParam, which KeyLParam sets while Alt is held.
      if (wParam == VK_F4 && (HIWORD(lParam) & 0x2000)) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        if (!CloseBoxDisabled(top)) SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are reserved for the system and must be masked off: 0xF032
      // becomes 0xF030, SC_MAXIMIZE.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_PAINT: {
      // The empty begin and end pair validates the update area; without it WM_PAINT would keep
      // coming back.
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      // The class background fills what may be drawn (BeginPaint clipped the device context to the update area).
      if (!w->cls->background) return 0;
      auto dc = reinterpret_cast<HDC>(wParam);
      RECT area{};
      if (dc && GetClipBox(dc, &area) != ERROR) FillRect(dc, &area, w->cls->background);
      return 1;
    }
    case WM_SETREDRAW:
      // Only the style bit changes: nothing is shown, hidden or repainted here, so the caller must
      // invalidate afterwards. While the bit is off, ActivateOtherWindow also passes this window
      // over.
      if (wParam) {
        w->style |= WS_VISIBLE;
      } else {
        w->style &= ~WS_VISIBLE;
      }
      return 0;
    case WM_GETICON:
      if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(w->iconBig);
      if (wParam == ICON_SMALL) return reinterpret_cast<LRESULT>(w->iconSmall);
      return reinterpret_cast<LRESULT>(w->iconSmall ? w->iconSmall : w->iconBig);
    case WM_SETICON: {
      // Any value other than ICON_BIG addresses the small icon. The previous handle is returned
      // and not destroyed here.
      HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_CANCELMODE:
      if (Current().capture == hwnd) ReleaseCapture();
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_NOTIFYFORMAT: return 1;  // NFR_ANSI
    case WM_VKEYTOITEM:
    // -1 leaves the keystroke to the list box's own default handling.
    case WM_CHARTOITEM: return -1;
    default: return 0;
  }
}

// Window positions and sizes: SetWindowPos and its relatives, the client area, coordinate mapping and finding the
// window under a point.
#include <algorithm>
#include <memory>

#include "user_child_style.h"
#include "user_internal.h"
#include "user_position.h"
#include "win/gdi_window.h"
#include "win/metrics.h"
#include "win/rect.h"

namespace qor::win::user {
namespace {

// Moves, sizes, shows and hides windows, and converts between window, client and screen
// coordinates. Placement requests go through PlaceWindow, which asks the window with
// WM_WINDOWPOSCHANGING, relinks it in the z-order, writes its rectangle, lets RecalcClient derive
// the client area through WM_NCCALCSIZE and reports with WM_WINDOWPOSCHANGED. A window's rect is
// relative to its parent's client area and its client rect to its own top left corner, so the
// screen functions add both offsets along the parent chain. Handlers may destroy the window, so
// PlaceWindow looks the handle up again before it goes on.
RECT ScreenRect() {
  ScreenSettings screen = GetScreenSettings();
  return {0, 0, screen.width, screen.height};
}

}  // namespace

// Gives the thickness taken from each side as positive amounts, not as a rectangle. One base frame
// is chosen, thick before dialog before plain border, and the edge styles add to it. With a frame
// of 4 and a caption of 19, left, right and bottom are 4 and top is 23.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu, bool scrollBars) {
  int frame = 0;
  if (style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) frame += GetSystemMetrics(SM_CXBORDER);
  RECT insets{frame, frame, frame, frame};
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
  // nonzero test would give a caption to a window that only has a border.
  if ((style & WS_CAPTION) == WS_CAPTION)
    insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (menu) insets.top += GetSystemMetrics(SM_CYMENU);
  if (scrollBars) {
    if (style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  }
  return insets;
}

// Answers WM_NCCALCSIZE by shrinking the window rectangle in place to the client rectangle. A
// nonzero wParam means lParam points to NCCALCSIZE_PARAMS, otherwise to a single RECT. Menu and
// scroll bars are not subtracted here.
LRESULT FrameOnlyClientSize(const Window& w, WPARAM wParam, LPARAM lParam) {
  RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  if (!r) return 0;
  const RECT insets = FrameInsets(w.style, w.exStyle, false, false);
  r->left += insets.left;
  r->top += insets.top;
  // A window smaller than its frame gets an empty client area, not an inverted one: 0 to 5 with
  // insets of 4 gives left 4 and right max(4, 1) = 4.
  r->right = std::max(r->left, r->right - insets.right);
  r->bottom = std::max(r->top, r->bottom - insets.bottom);
  return 0;
}

// On a window without the child style a nonzero id counts as a menu; on a child the id says
// nothing about one.
bool HasMenuBar(const Window& w) { return !IsChildStyle(w.style) && w.id != 0; }

// Expects w->rect to hold the new rectangle already. With pos the long form of WM_NCCALCSIZE is
// sent, without it the form with one RECT.
void RecalcClient(const WindowPtr& w, WINDOWPOS* pos) {
  RECT client{};
  if (pos) {
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = w->rect;
    params.rgrc[1] = w->rect;
    params.rgrc[2] = w->client;
    // The stored client rect is relative to the window, while the message works in the coordinates
    // of w->rect.
    OffsetRect(&params.rgrc[2], w->rect.left, w->rect.top);
    params.lppos = pos;
    Send(w->handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    client = params.rgrc[0];
  } else {
    client = w->rect;
    Send(w->handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  }
  // Back to window-relative: a window at 100 whose handler answers 104 gets a client left of 4.
  OffsetRect(&client, -w->rect.left, -w->rect.top);
  // The handler may return anything, so the client area is forced inside the window. Left and top
  // go first because they are the lower bounds for right and bottom.
  client.left = std::clamp<LONG>(client.left, 0, w->Width());
  client.top = std::clamp<LONG>(client.top, 0, w->Height());
  client.right = std::clamp<LONG>(client.right, client.left, w->Width());
  client.bottom = std::clamp<LONG>(client.bottom, client.top, w->Height());
  w->client = client;
  qor::win::ResizeWindowDC(w->handle, client.right - client.left, client.bottom - client.top);
}

// Adds the window's own offsets, then those of each ancestor. A client area at (4, 23) in a
// top-level window at (100, 100) starts at (104, 123); a frameless child at (10, 5) in it starts
// at (114, 128).
POINT ClientOriginOnScreen(const Window& w) {
  std::lock_guard lock(TableMutex());
  POINT origin{w.rect.left + w.client.left, w.rect.top + w.client.top};
  WindowPtr parent = w.parent ? Find(w.parent) : nullptr;
  while (parent) {
    origin.x += parent->rect.left + parent->client.left;
    origin.y += parent->rect.top + parent->client.top;
    parent = parent->parent ? Find(parent->parent) : nullptr;
  }
  return origin;
}

RECT WindowRectOnScreen(const Window& w) {
  // ClientOriginOnScreen takes this lock again on the same thread, so TableMutex has to be
  // recursive.
  std::lock_guard lock(TableMutex());
  RECT r = w.rect;
  if (w.parent) {
    if (WindowPtr parent = Find(w.parent)) {
      POINT origin = ClientOriginOnScreen(*parent);
      OffsetRect(&r, origin.x, origin.y);
    }
  }
  return r;
}

// The window's own WS_VISIBLE bit is not enough: one hidden ancestor makes it invisible.
bool IsVisibleWindow(const Window& window) {
  std::lock_guard lock(TableMutex());
  if (!(window.style & WS_VISIBLE)) return false;
  WindowPtr parent = window.parent ? Find(window.parent) : nullptr;
  while (parent) {
    if (!(parent->style & WS_VISIBLE)) return false;
    parent = parent->parent ? Find(parent->parent) : nullptr;
  }
  return true;
}

// Common path of SetWindowPos and ShowWindow; the latter may also pass kStateChanged. Returns
// FALSE when the handle is unknown or the window is destroyed before WM_WINDOWPOSCHANGED is sent.
BOOL PlaceWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  // The ignored arguments are replaced by the current values, so handlers see a true position and
  // the rectangle can be written below without looking at the flags.
  if (flags & SWP_NOMOVE) {
    pos.x = w->rect.left;
    pos.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = w->Width();
    pos.cy = w->Height();
  }
  pos.cx = std::max(pos.cx, 0);
  pos.cy = std::max(pos.cy, 0);
  bool visible = (w->style & WS_VISIBLE) != 0;
  // Showing a visible window or hiding a hidden one changes nothing, so the flag is dropped and
  // the redraw and activation steps below do not act on it.
  if (visible) pos.flags &= ~SWP_SHOWWINDOW;
  if (!visible) pos.flags &= ~SWP_HIDEWINDOW;
  if (pos.x == w->rect.left && pos.y == w->rect.top) pos.flags |= SWP_NOMOVE;
  // An unchanged size normally counts as SWP_NOSIZE, but a state change must keep its size step.
  if (pos.cx == w->Width() && pos.cy == w->Height() && !(pos.flags & kStateChanged)) pos.flags |= SWP_NOSIZE;
  if (w->IsChild()) pos.flags |= SWP_NOACTIVATE;

  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!Find(hwnd)) return FALSE;
    // The handler may have edited pos, so the comparison with the current rectangle is made again.
    if (pos.x == w->rect.left && pos.y == w->rect.top) pos.flags |= SWP_NOMOVE;
    if (pos.cx == w->Width() && pos.cy == w->Height() && !(pos.flags & kStateChanged)) pos.flags |= SWP_NOSIZE;
  }

  if (!(pos.flags & SWP_NOZORDER) && pos.hwndInsertAfter != hwnd) {
    std::lock_guard lock(TableMutex());
    Link(*w, pos.hwndInsertAfter);
  }
  // The old client area is kept before the rectangle changes, as the moved and sized tests below
  // compare against it.
  RECT oldClient = w->client;
  POINT oldClientOrigin{w->rect.left + oldClient.left, w->rect.top + oldClient.top};
  w->rect = {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  // normalRect follows the window only in its normal state; while minimised or maximised it keeps
  // the rectangle to restore to.
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;
  if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
    RecalcClient(w, &pos);
    if (!Find(hwnd)) return FALSE;
  }
  // Size and origin are compared apart. A window moved from x 10 to x 50 at the same size gets
  // SWP_NOCLIENTSIZE but not SWP_NOCLIENTMOVE.
  bool clientSized = (w->client.right - w->client.left != oldClient.right - oldClient.left) ||
                     (w->client.bottom - w->client.top != oldClient.bottom - oldClient.top);
  bool clientMoved = (w->rect.left + w->client.left != oldClientOrigin.x) ||
                     (w->rect.top + w->client.top != oldClientOrigin.y);
  if (!clientSized && !(pos.flags & kStateChanged)) pos.flags |= SWP_NOCLIENTSIZE;
  if (!clientMoved) pos.flags |= SWP_NOCLIENTMOVE;

  if (pos.flags & SWP_SHOWWINDOW) {
    w->style |= WS_VISIBLE;
    if (!(pos.flags & SWP_NOREDRAW)) InvalidateWindow(w, nullptr, true, true);
  } else if (pos.flags & SWP_HIDEWINDOW) {
    w->style &= ~WS_VISIBLE;
    ValidateWhole(*w);
  } else if (clientSized && !(pos.flags & SWP_NOREDRAW)) {
    InvalidateWindow(w, nullptr, true, false);
  }

  // Hiding the active window passes activation on to another one. Otherwise activation is the
  // default for top-level windows unless the flags forbid it.
  if (pos.flags & SWP_HIDEWINDOW) {
    if (Current().active == hwnd) ActivateOtherWindow(hwnd);
  } else if (!(pos.flags & SWP_NOACTIVATE) && !w->IsChild()) {
    SetActiveWindow(hwnd);
  }
  if (!Find(hwnd)) return FALSE;

  // The internal bit must not reach window code; the missing SWP_NOCLIENTSIZE still carries the
  // state change.
  pos.flags &= ~kStateChanged;
  Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

}  // namespace qor::win::user

using namespace qor::win::user;

// Strips the bit used for kStateChanged, so a caller's flags cannot pass for a minimise, maximise
// or restore.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return PlaceWindow(hwnd, insertAfter, x, y, cx, cy, flags & ~kStateChanged);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace {
struct DeferredPositions {
  std::vector<WINDOWPOS> positions;
};
}  // namespace

struct HDWP__ : DeferredPositions {};

// The caller owns the returned batch until EndDeferWindowPos, or a DeferWindowPos that fails on
// its window, frees it. The count only reserves room; more entries may follow.
HDWP BeginDeferWindowPos(int numWindows) {
  if (numWindows < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto info = std::make_unique<HDWP__>();
  info->positions.reserve(static_cast<size_t>(numWindows));
  return info.release();
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!info) return nullptr;
  if (!Require(hwnd)) {
    delete info;  // the handle is given up on failure, as the system does
    return nullptr;
  }
  info->positions.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
  return info;
}

// Frees the batch whatever happens. The entries are applied one after another in the order added,
// each with its own messages, and a failed one does not stop the rest.
BOOL EndDeferWindowPos(HDWP info) {
  if (!info) return FALSE;
  std::unique_ptr<HDWP__> owned(info);
  BOOL ok = TRUE;
  for (const WINDOWPOS& p : owned->positions) {
    if (!SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags)) ok = FALSE;
  }
  return ok;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (IsDesktop(hwnd)) {
    *rect = ScreenRect();
    return TRUE;
  }
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  *rect = WindowRectOnScreen(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (IsDesktop(hwnd)) {
    *rect = ScreenRect();
    return TRUE;
  }
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

// Grows a client rectangle by the insets that FrameOnlyClientSize takes off, plus the menu if
// asked. With insets of 4, a span of 0 to 200 becomes -4 to 204. Scroll bars are left out, so the
// caller must add them.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  RECT insets = FrameInsets(style, exStyle, menu != FALSE, false);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

namespace {

// Null and the desktop both stand for the screen, with origin (0, 0); ok tells that answer from a
// failed lookup.
POINT OriginOf(HWND hwnd, bool* ok) {
  *ok = true;
  if (!hwnd || IsDesktop(hwnd)) return {0, 0};
  WindowPtr w = Require(hwnd);
  if (!w) {
    *ok = false;
    return {0, 0};
  }
  return ClientOriginOnScreen(*w);
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  bool ok = false;
  POINT origin = OriginOf(hwnd, &ok);
  if (!ok || !point) return FALSE;
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  bool ok = false;
  POINT origin = OriginOf(hwnd, &ok);
  if (!ok || !point) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Goes through screen coordinates: with origins (100, 50) and (30, 20) the offset is (70, 30), so
// (5, 5) becomes (75, 35). Null points still return the offset.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  bool okFrom = false;
  bool okTo = false;
  POINT a = OriginOf(from, &okFrom);
  POINT b = OriginOf(to, &okTo);
  if (!okFrom || !okTo) return 0;
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Equal origins return 0 just as a failure does; the cleared error lets the caller tell them
  // apart.
  SetLastError(0);
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

namespace {

// The deepest window under `screen` inside `parent` (which contains the point), or the parent itself. A child's
// own children are tried before the child is asked (WM_NCHITTEST), so a window that lets the mouse through where it
// has no child of its own (HTTRANSPARENT: a tab control's display area) still passes it to those children.
HWND DescendFromPoint(HWND parent, POINT screen) {
  for (HWND child : ChildrenOf(parent)) {
    WindowPtr c = Find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT r = WindowRectOnScreen(*c);
    if (!PtInRect(&r, screen)) continue;
    // A disabled child gives the point to its parent; siblings lower in the order are not tried.
    if (c->style & WS_DISABLED) return parent;
    const HWND deeper = DescendFromPoint(child, screen);
    if (deeper != child) return deeper;
    // Only windows of this thread are asked; a child of another thread is taken as hit without a
    // message.
    if (OnCurrentThread(*c) &&
        Send(child, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))) ==
            HTTRANSPARENT)
      continue;
    return child;
  }
  return parent;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  for (HWND top : TopLevelWindows()) {
    WindowPtr w = Find(top);
    if (!w || w->messageOnly || !(w->style & WS_VISIBLE)) continue;
    RECT r = WindowRectOnScreen(*w);
    if (!PtInRect(&r, point)) continue;
    // A disabled top-level window is itself the answer, and its children are not searched.
    if (w->style & WS_DISABLED) return top;
    return DescendFromPoint(top, point);
  }
  return nullptr;
}

// Looks at direct children only. The point is in the parent's client coordinates, as are the child
// rects, so nothing is converted. Outside the client area the result is null; inside it but on no
// child, the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  WindowPtr p = Require(parent);
  if (!p) return nullptr;
  RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PtInRect(&client, point)) return nullptr;
  for (HWND child : ChildrenOf(parent)) {
    WindowPtr c = Find(child);
    if (!c) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(&c->rect, point)) return child;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  WindowPtr w = Require(hwnd);
  if (!w || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = 0;
  placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  placement->rcNormalPosition = w->normalRect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  WindowPtr w = Require(hwnd);
  if (!w || !placement) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  // While minimised or maximised only the restore rectangle is stored; ShowWindow applies it when
  // the window returns to normal.
  if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    w->normalRect = r;
  } else {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!Find(hwnd)) return FALSE;
  ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  return TRUE;
}

// Update areas, WM_PAINT, WM_ERASEBKGND and the painting brackets over the windows' own device contexts.
#include "control_colors.h"
#include "user_internal.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/rect.h"

namespace qor::win::user {
namespace {

// `client` is relative to the window's corner, while painting counts from 0: (4, 27, 204, 127)
// gives (0, 0, 200, 100).
RECT ClientBounds(const Window& w) { return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}; }

// internalPaint asks for WM_PAINT even with an empty update area.
bool NeedsPaint(const Window& w) { return !IsRectEmpty(&w.update) || w.internalPaint; }

// An explicit flag decides, with RDW_ALLCHILDREN ahead of RDW_NOCHILDREN. Without either, a parent
// that clips its children leaves them out.
bool IncludesChildren(const Window& w, UINT flags) {
  if (flags & RDW_ALLCHILDREN) return true;
  if (flags & RDW_NOCHILDREN) return false;
  return !(w.style & WS_CLIPCHILDREN);
}

// The update area is a single rectangle, so it is cleared whole or not at all. With (0, 0, 100,
// 100) pending, validating only the upper half changes nothing. internalPaint is left as it is.
void ValidateArea(const WindowPtr& w, const RECT* clientRect, bool children) {
  if (!clientRect) {
    SetRectEmpty(&w->update);
    w->erase = false;
  } else {
    RECT overlap{};
    IntersectRect(&overlap, &w->update, clientRect);
    if (EqualRect(&overlap, &w->update)) {
      SetRectEmpty(&w->update);
      w->erase = false;
    }
  }
  if (!children) return;
  for (HWND child : ChildrenOf(w->handle)) {
    WindowPtr c = Find(child);
    if (!c) continue;
    if (!clientRect) {
      ValidateArea(c, nullptr, true);
      continue;
    }
    RECT inChild = *clientRect;
    // From the parent's client coordinates to the child's: for a child at (10, 20) whose client
    // starts at (2, 2), the point (50, 60) becomes (38, 38).
    OffsetRect(&inChild, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
    ValidateArea(c, &inChild, true);
  }
}

// Searches depth first, a parent before its children. A hidden window or one of another thread
// rules out its whole subtree, but one that merely fails the filter does not.
HWND FindIn(HWND hwnd, HWND filter) {
  WindowPtr w = Find(hwnd);
  if (!w || !(w->style & WS_VISIBLE) || !OnCurrentThread(*w)) return nullptr;
  if (NeedsPaint(*w) && IsFilterMatch(filter, hwnd)) return hwnd;
  for (HWND child : ChildrenOf(hwnd)) {
    if (HWND found = FindIn(child, filter)) return found;
  }
  return nullptr;
}

void UpdateNow(HWND hwnd, bool children) {
  WindowPtr w = Find(hwnd);
  if (!w || !IsVisibleWindow(*w)) return;
  // Sent directly, past the queue. The handler may destroy windows, so the children are listed
  // afterwards and each is looked up again.
  if (NeedsPaint(*w)) SendMessageA(hwnd, WM_PAINT, 0, 0);
  if (!children) return;
  for (HWND child : ChildrenOf(hwnd)) UpdateNow(child, true);
}

// Narrows the clipping of a window's device context to an area of its client (device coordinates).
void ClipTo(HDC dc, const RECT& area) {
  POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
  // IntersectClipRect expects logical coordinates, and the context may have a mapping of its own.
  DPtoLP(dc, corners, 2);
  IntersectClipRect(dc, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

// WM_ERASEBKGND with the window's device context clipped to the update area.
void EraseNow(const WindowPtr& w) {
  HWND hwnd = w->handle;
  HDC dc = GetDC(hwnd);
  int saved = dc ? SaveDC(dc) : 0;
  if (dc) ClipTo(dc, w->update);
  // Cleared before the send, so a BeginPaint inside the handler does not erase again and a new
  // request made there is kept.
  w->erase = false;
  SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // The handler may have destroyed the window, and then there is no state left to restore.
  if (saved && IsWindow(hwnd)) RestoreDC(dc, saved);
}

// The order of the steps matters: the areas are settled first, and erasing and painting come last,
// so that they see the final state.
BOOL Redraw(HWND hwnd, const RECT* update, UINT flags) {
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  bool children = IncludesChildren(*w, flags);
  if (flags & RDW_INVALIDATE) InvalidateWindow(w, update, (flags & RDW_ERASE) != 0, children);
  if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  if (flags & RDW_VALIDATE) ValidateArea(w, update, children);
  if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  if (flags & RDW_NOERASE) w->erase = false;
  if (flags & RDW_ERASENOW && w->erase) EraseNow(w);
  if (flags & RDW_UPDATENOW) UpdateNow(hwnd, children);
  return TRUE;
}

}  // namespace

// A window that is not visible collects nothing. The area is cut to the client and joined as a
// bounding rectangle: (0, 0, 10, 10) and (90, 90, 100, 100) become (0, 0, 100, 100).
void InvalidateWindow(const WindowPtr& w, const RECT* clientRect, bool erase, bool children) {
  if (!IsVisibleWindow(*w)) return;
  RECT bounds = ClientBounds(*w);
  RECT area = bounds;
  if (clientRect && !IntersectRect(&area, &bounds, clientRect)) return;
  if (IsRectEmpty(&area)) return;
  UnionRect(&w->update, &w->update, &area);
  if (erase) w->erase = true;
  if (!children) return;
  for (HWND child : ChildrenOf(w->handle)) {
    WindowPtr c = Find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT inChild = area;
    OffsetRect(&inChild, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
    InvalidateWindow(c, &inChild, erase, true);
  }
}

HWND FindWindowToPaint(HWND filter) {
  for (HWND top : TopLevelWindows()) {
    if (HWND found = FindIn(top, filter)) return found;
  }
  return nullptr;
}

// Also drops internalPaint, which ValidateArea keeps.
void ValidateWhole(Window& w) {
  SetRectEmpty(&w.update);
  w.erase = false;
  w.internalPaint = false;
}

HBRUSH ControlColors(HWND control, UINT ctlColorMessage, HDC dc) {
  WindowPtr w = Find(control);
  // A child control asks its parent; a top-level window asks itself. If the answer is null, the
  // defaults set the colours and supply the brush.
  HWND target = w && w->IsChild() ? w->parent : control;
  auto answer = reinterpret_cast<HBRUSH>(
      SendMessageA(target, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  return answer ? answer : DefaultControlColors(ctlColorMessage, dc);
}

bool PaintControlBackground(HWND control, UINT ctlColorMessage, HDC dc) {
  HBRUSH brush = ControlColors(control, ctlColorMessage, dc);
  RECT client{};
  // The colour handler may have destroyed the control; false tells the caller to stop painting.
  if (!Find(control) || !GetClientRect(control, &client)) return false;
  if (brush) FillRect(dc, &client, brush);
  return true;
}

// Sets the text and background colours in the context besides returning the brush. The brush
// belongs to the system and must not be deleted.
HBRUSH DefaultControlColors(UINT ctlColorMessage, HDC dc) {
  if (ctlColorMessage == WM_CTLCOLORSCROLLBAR) {
    SetTextColor(dc, GetSysColor(COLOR_3DFACE));
    SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
    return GetSysColorBrush(COLOR_SCROLLBAR);
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  if (ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  SetBkColor(dc, GetSysColor(COLOR_3DFACE));
  return GetSysColorBrush(COLOR_3DFACE);
}

}  // namespace qor::win::user

using namespace qor::win::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  UINT flags = RDW_INVALIDATE | (erase ? RDW_ERASE : 0u);
  if (!hwnd) {
    // A null window means every top-level window with its children; the rectangle is ignored,
    // having no window to be relative to.
    for (HWND top : TopLevelWindows()) Redraw(top, nullptr, flags | RDW_ALLCHILDREN);
    return TRUE;
  }
  return Redraw(hwnd, rect, flags);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!hwnd) return TRUE;
  // Children keep their own pending areas.
  return Redraw(hwnd, rect, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags) {
  if (!hwnd || IsDesktop(hwnd)) {
    for (HWND top : TopLevelWindows()) {
      WindowPtr w = Find(top);
      // Windows of other threads are left alone.
      if (w && OnCurrentThread(*w)) Redraw(top, nullptr, flags);
    }
    return TRUE;
  }
  return Redraw(hwnd, update, flags);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!Require(hwnd)) return FALSE;
  UpdateNow(hwnd, true);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  // Copied before erasing, because the WM_ERASEBKGND handler may change the update area.
  if (rect) *rect = w->update;
  if (erase && w->erase) EraseNow(w);
  return IsRectEmpty(&w->update) ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowPtr w = Require(hwnd);
  if (!w) return nullptr;
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *paint = PAINTSTRUCT{};
  HDC dc = GetDC(hwnd);
  paint->hdc = dc;
  // Must be read before ValidateWhole empties the area.
  paint->rcPaint = w->update;
  // A nonzero paintSave means an earlier BeginPaint is still open; its saved state must not be
  // overwritten.
  if (dc && w->paintSave == 0) {
    w->paintSave = SaveDC(dc);
    ClipTo(dc, w->update);
  }
  if (w->erase) {
    w->erase = false;
    // fErase is true when the handler did not erase, which leaves the background to the caller.
    paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  }
  // Looked up again because the erase handler may have destroyed the window.
  if (WindowPtr still = Find(hwnd)) ValidateWhole(*still);
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  WindowPtr w = Find(hwnd);
  if (!w || !paint) return TRUE;
  // Undoes the clipping and whatever else the caller changed in the context since BeginPaint.
  if (paint->hdc && w->paintSave > 0) RestoreDC(paint->hdc, w->paintSave);
  w->paintSave = 0;
  return TRUE;
}

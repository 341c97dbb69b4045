// Update areas, WM_PAINT and the device contexts the GDI layer supplies.
#include "user_internal.h"
#include "win/paint.h"
#include "win/rect.h"

namespace qor::win {
namespace {
GdiBridge& Bridge() {
  static GdiBridge bridge;
  return bridge;
}
}  // namespace

GdiBridge SetGdiBridge(GdiBridge bridge) {
  GdiBridge previous = std::move(Bridge());
  Bridge() = std::move(bridge);
  return previous;
}

const GdiBridge& CurrentGdiBridge() { return Bridge(); }

}  // namespace qor::win

namespace qor::win::user {
namespace {

RECT ClientBounds(const Window& w) { return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}; }

bool NeedsPaint(const Window& w) { return !IsRectEmpty(&w.update) || w.internalPaint; }

bool IncludesChildren(const Window& w, UINT flags) {
  if (flags & RDW_ALLCHILDREN) return true;
  if (flags & RDW_NOCHILDREN) return false;
  return !(w.style & WS_CLIPCHILDREN);
}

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
    OffsetRect(&inChild, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
    ValidateArea(c, &inChild, true);
  }
}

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
  if (NeedsPaint(*w)) SendMessageA(hwnd, WM_PAINT, 0, 0);
  if (!children) return;
  for (HWND child : ChildrenOf(hwnd)) UpdateNow(child, true);
}

BOOL Redraw(HWND hwnd, const RECT* update, UINT flags) {
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  bool children = IncludesChildren(*w, flags);
  if (flags & RDW_INVALIDATE) InvalidateWindow(w, update, (flags & RDW_ERASE) != 0, children);
  if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  if (flags & RDW_VALIDATE) ValidateArea(w, update, children);
  if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  if (flags & RDW_NOERASE) w->erase = false;
  if (flags & RDW_ERASENOW && w->erase) {
    HDC dc = GetDC(hwnd);
    w->erase = false;
    SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(hwnd, dc);
  }
  if (flags & RDW_UPDATENOW) UpdateNow(hwnd, children);
  return TRUE;
}

}  // namespace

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

void ValidateWhole(Window& w) {
  SetRectEmpty(&w.update);
  w.erase = false;
  w.internalPaint = false;
}

}  // namespace qor::win::user

using namespace qor::win::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  UINT flags = RDW_INVALIDATE | (erase ? RDW_ERASE : 0u);
  if (!hwnd) {
    for (HWND top : TopLevelWindows()) Redraw(top, nullptr, flags | RDW_ALLCHILDREN);
    return TRUE;
  }
  return Redraw(hwnd, rect, flags);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!hwnd) return TRUE;
  return Redraw(hwnd, rect, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags) {
  if (!hwnd || IsDesktop(hwnd)) {
    for (HWND top : TopLevelWindows()) {
      WindowPtr w = Find(top);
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
  if (rect) *rect = w->update;
  if (erase && w->erase) {
    HDC dc = GetDC(hwnd);
    w->erase = false;
    SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(hwnd, dc);
  }
  return IsRectEmpty(&w->update) ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowPtr w = Require(hwnd);
  if (!w || !paint) return nullptr;
  *paint = PAINTSTRUCT{};
  HDC dc = GetDC(hwnd);
  paint->hdc = dc;
  paint->rcPaint = w->update;
  if (w->erase) {
    w->erase = false;
    paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  }
  if (WindowPtr still = Find(hwnd)) ValidateWhole(*still);
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  const qor::win::GdiBridge& bridge = qor::win::CurrentGdiBridge();
  if (hwnd && !IsDesktop(hwnd) && !Require(hwnd)) return nullptr;
  return bridge.acquireDc ? bridge.acquireDc(IsDesktop(hwnd) ? nullptr : hwnd, false) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
  const qor::win::GdiBridge& bridge = qor::win::CurrentGdiBridge();
  if (hwnd && !IsDesktop(hwnd) && !Require(hwnd)) return nullptr;
  return bridge.acquireDc ? bridge.acquireDc(IsDesktop(hwnd) ? nullptr : hwnd, true) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  const qor::win::GdiBridge& bridge = qor::win::CurrentGdiBridge();
  if (!dc) return 0;
  return bridge.releaseDc ? bridge.releaseDc(hwnd, dc) : 1;
}

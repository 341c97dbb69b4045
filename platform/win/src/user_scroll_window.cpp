// ScrollWindow and ScrollWindowEx: the children, the update area and the uncovered strip of a scrolled window.
#include <algorithm>

#include "user_internal.h"
#include "win/rect.h"
#include "win/scroll_window.h"

namespace qor::win::user {
namespace {

RECT Intersection(const RECT& a, const RECT& b) {
  RECT r{};
  if (!IntersectRect(&r, &a, &b)) SetRectEmpty(&r);
  return r;
}

RECT Bounds(const RECT& a, const RECT& b) {
  RECT r{};
  UnionRect(&r, &a, &b);
  return r;
}

// The part of the area that the contents leave when they move by dx, dy, as its bounding rectangle.
RECT UncoveredStrip(const RECT& area, int dx, int dy) {
  RECT horizontal{};
  RECT vertical{};
  if (dx > 0) horizontal = {area.left, area.top, std::min(area.left + dx, area.right), area.bottom};
  if (dx < 0) horizontal = {std::max(area.right + dx, area.left), area.top, area.right, area.bottom};
  if (dy > 0) vertical = {area.left, area.top, area.right, std::min(area.top + dy, area.bottom)};
  if (dy < 0) vertical = {area.left, std::max(area.bottom + dy, area.top), area.right, area.bottom};
  return Bounds(horizontal, vertical);
}

// The update area after the contents of the area moved: what lay inside moves along (within the clip); the rest
// stays where it was.
RECT MovedUpdate(const RECT& update, const RECT& area, const RECT& clip, int dx, int dy) {
  if (IsRectEmpty(&update)) return update;
  RECT inside = Intersection(update, area);
  RECT outside = EqualRect(&inside, &update) ? RECT{} : update;
  OffsetRect(&inside, dx, dy);
  return Bounds(outside, Intersection(inside, clip));
}

}  // namespace
}  // namespace qor::win::user

using namespace qor::win::user;

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
                   LPRECT updateRect, UINT flags) {
  WindowPtr w = Require(hwnd);
  if (!w) return ERROR;
  const RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  const RECT area = scrollRect != nullptr ? Intersection(*scrollRect, client) : client;
  const RECT clip = clipRect != nullptr ? Intersection(*clipRect, client) : client;

  if (flags & SW_SCROLLCHILDREN) {
    for (HWND child : ChildrenOf(hwnd)) {
      WindowPtr c = Find(child);
      if (!c) continue;
      RECT meets{};
      if (scrollRect != nullptr && !IntersectRect(&meets, &c->rect, &area)) continue;
      SetWindowPos(child, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  w->update = MovedUpdate(w->update, area, clip, dx, dy);

  const RECT strip = Intersection(UncoveredStrip(area, dx, dy), clip);
  if ((flags & SW_INVALIDATE) && !IsRectEmpty(&strip)) InvalidateRect(hwnd, &strip, (flags & SW_ERASE) != 0);
  if (updateRect != nullptr) *updateRect = strip;
  if (updateRegion != nullptr) SetRectRgn(updateRegion, strip.left, strip.top, strip.right, strip.bottom);
  return IsRectEmpty(&strip) ? NULLREGION : SIMPLEREGION;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
  const UINT flags = SW_INVALIDATE | SW_ERASE | (scrollRect == nullptr ? SW_SCROLLCHILDREN : 0u);
  return ScrollWindowEx(hwnd, dx, dy, scrollRect, clipRect, nullptr, nullptr, flags) != ERROR ? TRUE : FALSE;
}

/*
 * Scrolls the contents of a window that is smaller than they are, and forwards a property page's
 * messages to that scroller. A new full size or a resize goes through Update, which refits both
 * axes and their bars. Bar and wheel messages end in Step, which relies on the page sizes and
 * positions the last Update stored. Both paths move the contents by the difference between old and
 * new position, so bar, stored position and contents have to change together.
 */
#include "route/page_scroller.h"

#include <algorithm>
#include <cstdlib>

#include "win/control_scrollbar.h"
#include "win/metrics.h"
#include "win/scroll_window.h"

namespace {

// One axis of PageScroller::Update: the new page and position, and how far the contents move.
int FitAxis(HWND window, int bar, int full, int client, std::int32_t& page, std::int32_t& position) {
  SCROLLINFO current{};
  current.cbSize = sizeof current;
  current.fMask = SIF_POS;
  if (!GetScrollInfo(window, bar, &current)) current.nPos = 0;
  int maximum = 0;
  // If everything fits, the new position is 0 and the contents move back by the whole old one.
  int distance = current.nPos;
  if (client < full) {
    // Keeps the position in proportion to the page: at position 100, a page growing from 200 to
    // 300 gives 150. The product is taken in 64 bits so that it cannot overflow.
    if (page > 0 && position > 0) position = static_cast<std::int32_t>(static_cast<long long>(position) * client / page);
    page = client;
    position = std::clamp(position, 0, full - client);
    // The furthest position a bar reaches is nMax - nPage + 1, so full 1000 and client 300 give
    // 999 - 300 + 1 = 700, the same limit as the clamp's.
    maximum = full - 1;
    distance = current.nPos - position;
  } else {
    // Page 0 tells Step that nothing scrolls, and the empty range set below hides the bar.
    page = 0;
    position = 0;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = maximum;
  info.nPage = static_cast<UINT>(page);
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
  return distance;
}

}  // namespace

void PageScroller::SetFullSize(int width, int height) {
  FullWidth = width;
  FullHeight = height;
  if (Window != nullptr && Window->m_hWnd != nullptr) Update();
}

void PageScroller::Update() {
  if (Window == nullptr || Window->m_hWnd == nullptr) return;
  const HWND hwnd = Window->m_hWnd;
  CRect client;
  Window->GetClientRect(&client);
  const DWORD style = Window->GetStyle();
  // GetClientRect leaves out visible bars. Their thickness is added back, so the fit does not
  // depend on which bars are showing.
  if (style & WS_VSCROLL) client.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
  const int dx = FitAxis(hwnd, SB_HORZ, FullWidth, client.Width(), PageWidth, ScrollX);
  const int dy = FitAxis(hwnd, SB_VERT, FullHeight, client.Height(), PageHeight, ScrollY);
  if (dx != 0 || dy != 0) ScrollWindow(hwnd, dx, dy, nullptr, nullptr);
}

void PageScroller::Step(int bar, UINT code, CScrollBar* scrollBar) {
  if (Window == nullptr || Window->m_hWnd == nullptr) return;
  const bool horizontal = bar == SB_HORZ;
  const std::int32_t page = horizontal ? PageWidth : PageHeight;
  const std::int32_t full = horizontal ? FullWidth : FullHeight;
  std::int32_t& position = horizontal ? ScrollX : ScrollY;
  int step = 0;
  // The horizontal codes have the same values as the vertical ones (SB_LINELEFT equals SB_LINEUP),
  // so one switch serves both axes.
  switch (code) {
    case SB_LINEUP:
      step = -kLineStep;
      break;
    case SB_LINEDOWN:
      step = kLineStep;
      break;
    case SB_PAGEUP:
      step = -page;
      break;
    case SB_PAGEDOWN:
      step = page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // Expressed as a step from the current position, so that a drag passes through the same
      // clamp as the other codes.
      step = GetTrackPos(bar, scrollBar) - position;
      break;
    default:
      return;
  }
  // A page that fits has nothing to scroll.
  const int last = page > 0 ? std::max(full - page, 0) : 0;
  // With full 1000 and page 300, a page down from 600 aims at 900, is held at 700 and moves the
  // contents by only 100.
  const int target = std::clamp(position + step, 0, last);
  step = target - position;
  if (step == 0) return;
  position = target;
  SetScrollPos(Window->m_hWnd, bar, position, TRUE);
  if (horizontal) {
    // The contents move against the position: scrolling right shifts them left.
    ScrollWindow(Window->m_hWnd, -step, 0, nullptr, nullptr);
  } else {
    ScrollWindow(Window->m_hWnd, 0, -step, nullptr, nullptr);
  }
}

// The message's own position is ignored because it carries only 16 bits; Step asks the bar for the
// full value.
void PageScroller::OnHScroll(UINT code, UINT, CScrollBar* bar) { Step(SB_HORZ, code, bar); }

void PageScroller::OnVScroll(UINT code, UINT, CScrollBar* bar) { Step(SB_VERT, code, bar); }

bool PageScroller::OnMouseWheel(UINT, short delta, CPoint) {
  if (Window == nullptr || Window->m_hWnd == nullptr) return false;
  int minimum = 0;
  int maximum = 0;
  GetScrollRange(Window->m_hWnd, SB_VERT, &minimum, &maximum);
  // Update leaves an empty range when the height fits, so the wheel is then reported as not
  // handled.
  if (minimum == maximum) return false;
  UINT lines = 0;
  if (!SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 0;
  const bool down = delta <= 0;
  if (lines == WHEEL_PAGESCROLL) {
    Step(SB_VERT, down ? SB_PAGEDOWN : SB_PAGEUP, nullptr);
    return true;
  }
  // Three lines per notch make one line step, so a delta of 240 gives 3 * 2 / 3 = 2. Partial
  // notches and a failed settings query still give one step.
  const int steps = std::max(static_cast<int>(lines) * (std::abs(delta) / 120) / 3, 1);
  for (int i = 0; i < steps; ++i) Step(SB_VERT, down ? SB_LINEDOWN : SB_LINEUP, nullptr);
  return true;
}

int PageScroller::GetTrackPos(int bar, CScrollBar* scrollBar) const {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  // Messages from the window's own bars come with a null control; a separate scroll bar control is
  // queried through its own handle.
  if (scrollBar != nullptr && scrollBar->m_hWnd != nullptr) {
    GetScrollInfo(scrollBar->m_hWnd, SB_CTL, &info);
  } else if (Window != nullptr && Window->m_hWnd != nullptr) {
    GetScrollInfo(Window->m_hWnd, bar, &info);
  }
  return info.nTrackPos;
}

IMPLEMENT_DYNAMIC(RouteScrolledPage, CPropertyPage)

BEGIN_MESSAGE_MAP(RouteScrolledPage, CPropertyPage)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_SIZE()
  ON_WM_MOUSEACTIVATE()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

void RouteScrolledPage::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  Scroller.OnHScroll(nSBCode, nPos, pScrollBar);
  CPropertyPage::OnHScroll(nSBCode, nPos, pScrollBar);
}

void RouteScrolledPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  Scroller.OnVScroll(nSBCode, nPos, pScrollBar);
  CPropertyPage::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL RouteScrolledPage::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  return Scroller.OnMouseWheel(nFlags, zDelta, pt) ? TRUE : FALSE;
}

void RouteScrolledPage::OnSize(UINT nType, int cx, int cy) {
  CPropertyPage::OnSize(nType, cx, cy);
  Scroller.Update();
}

int RouteScrolledPage::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  const int answer = CPropertyPage::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // Wheel messages go to the window with the focus, so a click on the page lets the wheel scroll
  // it.
  SetFocus();
  return answer;
}

void RouteScrolledPage::OnNcDestroy() {
  CPropertyPage::OnNcDestroy();
  Scroller.Detach();
}

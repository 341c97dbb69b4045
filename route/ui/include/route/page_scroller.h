// Scrolling a dialog page whose tab area is smaller than the page: the page's own scroll bars show the part that
// fits, and the page's contents (its controls) move with them.
//
// The page owns a PageScroller (its `Scroller`), attaches itself, and gives the full size it was made with
// (SetFullSize, first thing in its initialisation). RouteScrolledPage is such a page with the handlers the route
// dialog's pages share.
//
// Positions: on each axis the position stays within 0 .. full size - page size. A line step is 60 pixels, a page
// step the visible extent; one wheel notch scrolls the system's wheel lines / 3 line steps (at least one), or one
// page with the page-per-notch setting.
#pragma once

#include <cstdint>

#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/scroll_bar.h"
#include "mfc/wnd.h"

struct PageScroller {
  static constexpr int kLineStep = 60;

  void Attach(CWnd* window) { Window = window; }
  void Detach() { Window = nullptr; }
  // Keeps the full size and brings the bars up to date when the page's window exists.
  void SetFullSize(int width, int height);
  // Fits the bars to the page's client area (as if no bar were shown): an axis whose visible extent is smaller
  // than the full size gets a bar whose page is that extent (the position scaled to the new page, then limited);
  // one that fits loses its bar and scrolls back to 0. The contents move by what the positions changed.
  void Update();
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  // False without a window or a vertical range; otherwise scrolls and answers true.
  bool OnMouseWheel(UINT flags, short delta, CPoint point);
  // The track position of the scroll bar control given, else of the page's own bar.
  int GetTrackPos(int bar, CScrollBar* scrollBar) const;

  CWnd* Window = nullptr;  // borrowed: the page, while it is attached
  std::int32_t PageWidth = 0;
  std::int32_t PageHeight = 0;
  std::int32_t FullWidth = 0;
  std::int32_t FullHeight = 0;
  std::int32_t ScrollX = 0;
  std::int32_t ScrollY = 0;

 private:
  void Step(int bar, UINT code, CScrollBar* scrollBar);
};

// A property page that scrolls with its PageScroller: the scroll requests go to the scroller, then to the default
// handling; the wheel is the scroller's; a new size updates the bars; a click gives the page the focus (so the wheel
// reaches it); the page detaches when its window goes.
class RouteScrolledPage : public CPropertyPage {
  DECLARE_DYNAMIC(RouteScrolledPage)

 public:
  explicit RouteScrolledPage(UINT templateId) : CPropertyPage(templateId) { Scroller.Attach(this); }

  PageScroller Scroller;

 protected:
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnNcDestroy();
  DECLARE_MESSAGE_MAP()
};

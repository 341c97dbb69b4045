// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL) and the scroll bar functions of both kinds.
#include "control_scrollbar_model.h"
#include "user_controls.h"
#include "win/input.h"
#include "win/metrics.h"
#include "win/rect.h"

namespace qor::win::user {
namespace {

// Keeps up to two scroll bars per window and serves the public scroll bar functions. With SB_CTL a
// function passes the request to the control as a message; otherwise it works on the ScrollBarData
// stored here, which is created on first use. A changed range or page can show, hide or disable
// the bar, which changes the window's style and its frame. Mouse messages on the frame go through
// the shared press, drag and release functions, which notify the window itself.
struct WindowScrollBars : WindowExtension {
  ScrollBarData bars[2];  // SB_HORZ, SB_VERT
  bool used[2] = {false, false};  // set up by a call, whatever the style
  bool autoDisabled[2] = {false, false};
};

DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

WindowScrollBars& BarsOf(Window& w) {
  if (!w.scrollBars) w.scrollBars = std::make_unique<WindowScrollBars>();
  return static_cast<WindowScrollBars&>(*w.scrollBars);
}

// The style alone is enough, and so is an earlier setup: a bar that was hidden because nothing
// needs scrolling can still be read. This check creates no storage.
bool HasBar(const Window& w, int bar) {
  if (w.style & StyleOf(bar)) return true;
  return w.scrollBars && static_cast<const WindowScrollBars&>(*w.scrollBars).used[bar];
}

// The bar number is used as an array index, so callers must have ruled out anything but SB_HORZ
// and SB_VERT. Marking the bar as used is what lets the getters find it after its style bit is
// gone.
ScrollBarData& BarOf(Window& w, int bar) {
  WindowScrollBars& bars = BarsOf(w);
  bars.used[bar] = true;
  return bars.bars[bar];
}

// Shows or hides one of the window's bars; the client area follows.
void ShowBar(HWND hwnd, int bar, bool show) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  DWORD bit = StyleOf(bar);
  // Nothing to do when the style already matches; this spares a frame change on each range update.
  if (((w->style & bit) != 0) == show) return;
  BarsOf(*w);
  w->style = show ? (w->style | bit) : (w->style & ~bit);
  // SWP_FRAMECHANGED has the frame worked out again, so the client area gives up or regains the
  // bar's strip. The other flags leave size, place, order and activation alone.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// After the range or page changed: shown when scrolling is needed; otherwise hidden, or disabled with
// SIF_DISABLENOSCROLL.
void UpdateVisibility(HWND hwnd, int bar, bool disableNoScroll) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  WindowScrollBars& bars = BarsOf(*w);
  ScrollBarData& data = bars.bars[bar];
  if (ScrollingNeeded(data)) {
    // Only a disable made by this function is lifted; one set through EnableScrollBar stays.
    if (bars.autoDisabled[bar]) data.disabled = ESB_ENABLE_BOTH;
    bars.autoDisabled[bar] = false;
    ShowBar(hwnd, bar, true);
  } else if (disableNoScroll) {
    data.disabled = ESB_DISABLE_BOTH;
    bars.autoDisabled[bar] = true;
    // A disabled bar is still shown, so the client area keeps its size when the content starts or
    // stops fitting.
    ShowBar(hwnd, bar, true);
  } else {
    ShowBar(hwnd, bar, false);
  }
}

// The bar's rectangle on the screen, beside the client area.
RECT BarRect(const Window& w, int bar) {
  // A 300 by 200 client area at 100,50 with a 17-pixel vertical bar gives 400,50 to 417,250. The
  // corner where both bars would meet belongs to neither.
  POINT origin = ClientOriginOnScreen(w);
  LONG width = w.client.right - w.client.left;
  LONG height = w.client.bottom - w.client.top;
  if (bar == SB_VERT)
    return {origin.x + width, origin.y, origin.x + width + GetSystemMetrics(SM_CXVSCROLL), origin.y + height};
  return {origin.x, origin.y + height, origin.x + width, origin.y + height + GetSystemMetrics(SM_CYHSCROLL)};
}

ScrollGeometry BarLayout(const Window& w, int bar, const ScrollBarData& data) {
  RECT r = BarRect(w, bar);
  return bar == SB_VERT ? GeometryOf(data, r.bottom - r.top, GetSystemMetrics(SM_CYVSCROLL))
                        : GeometryOf(data, r.right - r.left, GetSystemMetrics(SM_CXHSCROLL));
}

// Measured from the same rectangle BarLayout takes its length from, so the offset and the geometry
// agree.
int BarOffset(const Window& w, int bar, POINT screen) {
  RECT r = BarRect(w, bar);
  return bar == SB_VERT ? screen.y - r.top : screen.x - r.left;
}

ScrollNotify NotifierOf(HWND hwnd, int bar) {
  return [hwnd, bar](WORD code, int pos) {
    // The window gets its own bar's message with lParam 0, whereas the control sends its handle
    // there.
    SendMessageA(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
  };
}

bool IsWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// Setters pass false for mustExist, so they can set up a bar the window does not have yet; getters
// pass true and fail with ERROR_NO_SCROLLBARS. A null result means the caller returns its failure
// value.
WindowPtr WindowWithBar(HWND hwnd, int bar, bool mustExist) {
  WindowPtr w = Require(hwnd);
  if (!w) return nullptr;
  if (!IsWindowBar(bar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (mustExist && !HasBar(*w, bar)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return nullptr;
  }
  return w;
}

}  // namespace

bool WindowScrollBarMouse(HWND hwnd, UINT message, WPARAM hit, LPARAM screenPoint) {
  WindowPtr w = Find(hwnd);
  // Without storage no press can be in progress, so only a new press goes on, and it creates the
  // storage.
  if (!w || (!w->scrollBars && message != WM_NCLBUTTONDOWN)) return false;
  POINT screen{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  switch (message) {
    case WM_NCLBUTTONDOWN: {
      int bar = hit == HTVSCROLL ? SB_VERT : hit == HTHSCROLL ? SB_HORZ : -1;
      // The style bit must be set here: a bar that is set up but hidden takes no press.
      if (bar < 0 || !(w->style & StyleOf(bar))) return false;
      WindowScrollBars& bars = BarsOf(*w);
      // A press whose release went elsewhere is forgotten.
      for (ScrollBarData& data : bars.bars) data.pressed = data.tracking = false;
      ScrollBarData& data = bars.bars[bar];
      ScrollPress(data, BarLayout(*w, bar, data), BarOffset(*w, bar, screen), NotifierOf(hwnd, bar));
      return true;
    }
    case WM_NCMOUSEMOVE:
      for (int bar : {SB_HORZ, SB_VERT}) {
        ScrollBarData& data = BarsOf(*w).bars[bar];
        // GetKeyState is negative while the button is down. A move with the button up is no drag,
        // even if tracking is still set because the release went elsewhere.
        if (data.tracking && GetKeyState(VK_LBUTTON) < 0) {
          ScrollDrag(data, BarLayout(*w, bar, data), BarOffset(*w, bar, screen), NotifierOf(hwnd, bar));
          return true;
        }
      }
      return false;
    case WM_NCLBUTTONUP:
      for (int bar : {SB_HORZ, SB_VERT}) {
        ScrollBarData& data = BarsOf(*w).bars[bar];
        // At most one bar can be pressed, since each new press first clears both.
        if (data.pressed) {
          ScrollRelease(data, NotifierOf(hwnd, bar));
          return true;
        }
      }
      return false;
    default: return false;
  }
}

}  // namespace qor::win::user

using namespace qor::win::user;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (bar == SB_CTL)
    return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  WindowPtr w = WindowWithBar(hwnd, bar, false);
  if (!w) return 0;
  int pos = ApplyScrollInfo(BarOf(*w, bar), *info);
  // A new position alone does not show or hide the bar. This runs after the values are applied,
  // because the decision reads the new range and page.
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) UpdateVisibility(hwnd, bar, (info->fMask & SIF_DISABLENOSCROLL) != 0);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bar == SB_CTL) return SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
  WindowPtr w = WindowWithBar(hwnd, bar, true);
  if (!w) return FALSE;
  ReadScrollInfo(BarOf(*w, bar), info);
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessageA(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
  WindowPtr w = WindowWithBar(hwnd, bar, false);
  if (!w) return 0;
  ScrollBarData& data = BarOf(*w, bar);
  int old = data.pos;
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
  // The position is clamped to the range: with 0..100 and no page, 150 is stored as 100. The
  // caller still gets the position from before.
  ApplyScrollInfo(data, info);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return static_cast<int>(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
  WindowPtr w = WindowWithBar(hwnd, bar, true);
  // A result of 0 can also be a real position; for a bad bar number or a missing bar the last
  // error tells them apart.
  return w ? BarOf(*w, bar).pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (bar == SB_CTL) {
    // Checked here because the message answers with the old position, which cannot show a failure.
    if (!IsWindow(hwnd)) return FALSE;
    SendMessageA(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    return TRUE;
  }
  WindowPtr w = WindowWithBar(hwnd, bar, false);
  if (!w) return FALSE;
  SCROLLINFO info{sizeof info, SIF_RANGE, minPos, maxPos, 0, 0, 0};
  ApplyScrollInfo(BarOf(*w, bar), info);
  // A range with nothing to scroll, such as 0..0, hides the bar, as there is no flag here to ask
  // for a disabled one.
  UpdateVisibility(hwnd, bar, false);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  if (bar == SB_CTL) {
    if (!IsWindow(hwnd)) return FALSE;
    SendMessageA(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
    return TRUE;
  }
  WindowPtr w = WindowWithBar(hwnd, bar, true);
  if (!w) return FALSE;
  const ScrollBarData& data = BarOf(*w, bar);
  if (minPos) *minPos = data.min;
  if (maxPos) *maxPos = data.max;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) {
    if (!IsWindow(hwnd)) return FALSE;
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (!Require(hwnd)) return FALSE;
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each ShowBar call looks the window up again, so the second one does nothing if handlers of the
  // first frame change destroyed it.
  if (bar == SB_HORZ || bar == SB_BOTH) ShowBar(hwnd, SB_HORZ, show != FALSE);
  if (bar == SB_VERT || bar == SB_BOTH) ShowBar(hwnd, SB_VERT, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (bar == SB_CTL) return SendMessageA(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WindowScrollBars& bars = BarsOf(*w);
  bool changed = false;
  for (int b : {SB_HORZ, SB_VERT}) {
    if (static_cast<UINT>(b) != bar && bar != SB_BOTH) continue;
    UINT wanted = arrows & ESB_DISABLE_BOTH;
    // With SB_BOTH the answer is TRUE as soon as one of the two bars changes.
    if (bars.bars[b].disabled != wanted) changed = true;
    bars.bars[b].disabled = wanted;
    // The caller's choice takes over, so UpdateVisibility will not enable the arrows later by
    // itself.
    bars.autoDisabled[b] = false;
  }
  return changed ? TRUE : FALSE;
}

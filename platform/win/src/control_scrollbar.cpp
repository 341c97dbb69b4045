// The scroll bar control.
#include "control_colors.h"
#include "control_scrollbar_model.h"
#include "user_controls.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/input.h"
#include "win/metrics.h"

namespace qor::win::user {
namespace {

// Runs the scroll bar control's window procedure. Mouse and key messages become WM_HSCROLL or
// WM_VSCROLL sent to the parent, while the SBM_ messages read or change the range, page and
// position. The state hangs on the window's control slot and is made when the first message
// arrives. Input does not move the position: the parent answers a notification by setting a new
// one, which the model's functions clamp.
struct ScrollBarState : WindowExtension {
  ScrollBarData data;
  bool autoDisabled = false;  // disabled by SIF_DISABLENOSCROLL, enabled again when scrolling is needed
  bool keyDown = false;       // a key request waits for the key's release (SB_ENDSCROLL)
  HFONT font = nullptr;
};

ScrollBarState* StateOf(const WindowPtr& w) {
  if (!w->control) {
    auto state = std::make_unique<ScrollBarState>();
    state->data.max = 0;  // a scroll bar control starts with an empty range
    w->control = std::move(state);
  }
  return static_cast<ScrollBarState*>(w->control.get());
}

bool Vertical(const Window& w) { return (w.style & SBS_VERT) != 0; }

// The client rectangle starts at 0,0, so its bottom or right is the bar's length. The layout is
// computed afresh for a press or a move, so a resize or a new range needs no extra step.
ScrollGeometry Layout(const Window& w, const ScrollBarData& data) {
  RECT client{};
  GetClientRect(w.handle, &client);
  return Vertical(w) ? GeometryOf(data, client.bottom, GetSystemMetrics(SM_CYVSCROLL))
                     : GeometryOf(data, client.right, GetSystemMetrics(SM_CXHSCROLL));
}

int OffsetOf(const Window& w, LPARAM lParam) { return Vertical(w) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }

ScrollNotify NotifierOf(HWND hwnd, bool vertical) {
  return [hwnd, vertical](WORD code, int pos) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    // The position is cut to 16 bits: 70000 arrives as 4464. During a drag the parent can get the
    // full value with SBM_GETSCROLLINFO and SIF_TRACKPOS.
    SendMessageA(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 reinterpret_cast<LPARAM>(hwnd));
  };
}

WORD CodeForKey(WPARAM vk) {
  switch (vk) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    // 0xFFFF marks a key that does not scroll; 0 cannot, since it is SB_LINEUP.
    default: return 0xFFFF;
  }
}

// The new range and page must already be applied. With SIF_DISABLENOSCROLL and range 0..9, page 10
// disables both arrows and page 5 enables them again. The autoDisabled flag tells this case from a
// disable set through SBM_ENABLE_ARROWS, which stays.
void ApplyDisableNoScroll(ScrollBarState& s, UINT mask) {
  if (!(mask & (SIF_RANGE | SIF_PAGE))) return;
  if (ScrollingNeeded(s.data)) {
    if (s.autoDisabled) s.data.disabled = ESB_ENABLE_BOTH;
    s.autoDisabled = false;
  } else if (mask & SIF_DISABLENOSCROLL) {
    s.data.disabled = ESB_DISABLE_BOTH;
    s.autoDisabled = true;
  }
}

}  // namespace

LRESULT ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  ScrollBarState* s = StateOf(w);
  ScrollNotify notify = NotifierOf(hwnd, Vertical(*w));
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (w->style & WS_TABSTOP) SetFocus(hwnd);
      // The focus change runs other handlers, which may have destroyed the window.
      if (!Find(hwnd)) return 0;
      SetCapture(hwnd);
      ScrollPress(s->data, Layout(*w, s->data), OffsetOf(*w, lParam), notify);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd && s->data.tracking) {
        ScrollDrag(s->data, Layout(*w, s->data), OffsetOf(*w, lParam), notify);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      // If this delivers WM_CAPTURECHANGED at once, that case reports the release and clears the
      // flags, and the call below then sends nothing more.
      if (GetCapture() == hwnd) ReleaseCapture();
      if (Find(hwnd)) ScrollRelease(s->data, notify);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window can take the capture in the middle of a press; the press ends here, so the
      // parent still gets its SB_ENDSCROLL.
      if (reinterpret_cast<HWND>(lParam) != hwnd && (s->data.pressed || s->data.tracking))
        ScrollRelease(s->data, notify);
      return 0;
    case WM_KEYDOWN: {
      WORD code = CodeForKey(wParam);
      if (code == 0xFFFF) return DefWindowProcA(hwnd, message, wParam, lParam);
      if (s->data.disabled == ESB_DISABLE_BOTH || !IsWindowEnabled(hwnd)) return 0;
      s->keyDown = true;
      notify(code, 0);
      return 0;
    }
    case WM_KEYUP:
      // A held key sends its code once per WM_KEYDOWN but SB_ENDSCROLL only once, on the first
      // release of a scroll key.
      if (s->keyDown && CodeForKey(wParam) != 0xFFFF) {
        s->keyDown = false;
        notify(SB_ENDSCROLL, 0);
      }
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      // The parent's WM_CTLCOLORSCROLLBAR brush fills the bar.
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      PaintControlBackground(hwnd, WM_CTLCOLORSCROLLBAR, ps.hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT: s->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case SBM_SETPOS: {
      int old = s->data.pos;
      SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      ApplyScrollInfo(s->data, info);
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case SBM_GETPOS: return s->data.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // Saved first, since a smaller range can move the position: 80 becomes 50 when 0..100
      // shrinks to 0..50.
      int old = s->data.pos;
      SCROLLINFO info{sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      ApplyScrollInfo(s->data, info);
      if (message == SBM_SETRANGEREDRAW) InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->data.min;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->data.max;
      return 0;
    case SBM_ENABLE_ARROWS: {
      UINT arrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
      if (arrows == s->data.disabled) return FALSE;
      s->data.disabled = arrows;
      // An explicit choice replaces the automatic one, so a later range change does not undo it.
      s->autoDisabled = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case SBM_SETSCROLLINFO: {
      auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (!info) return s->data.pos;
      int pos = ApplyScrollInfo(s->data, *info);
      ApplyDisableNoScroll(*s, info->fMask);
      if (wParam) InvalidateRect(hwnd, nullptr, FALSE);
      return pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!info) return FALSE;
      ReadScrollInfo(s->data, info);
      return TRUE;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user

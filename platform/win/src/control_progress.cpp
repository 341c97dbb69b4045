// The progress bar control.
#include <algorithm>

#include "user_controls.h"
#include "win/control_progress.h"

namespace qor::win::user {
namespace {

// Keeps a progress bar's range, position, step, colours and state, and answers the PBM_ messages
// that read or change them. The data is created on first use and stored in the window's control
// field. Position changes go through SetPos, which clamps to the range and invalidates the window
// only if the value moved.
constexpr COLORREF kDefaultColour = 0xFF000000;  // CLR_DEFAULT

struct ProgressState : WindowExtension {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  int state = PBST_NORMAL;
  bool marquee = false;
  COLORREF barColour = kDefaultColour;
  COLORREF backColour = kDefaultColour;
};

ProgressState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<ProgressState>();
  // The cast relies on control holding nothing but a ProgressState for this window.
  return static_cast<ProgressState*>(w->control.get());
}

int Clamp(const ProgressState& s, long long pos) {
  // std::clamp needs its lower bound first, so a reversed range such as 100 to 0 is put in order.
  long long low = std::min(s.low, s.high), high = std::max(s.low, s.high);
  return static_cast<int>(std::clamp(pos, low, high));
}

LRESULT OldRange(const ProgressState& s) {
  // Each limit keeps only its low 16 bits: 70000 is returned as 4464.
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high)));
}

int SetPos(HWND hwnd, ProgressState& s, long long pos) {
  int old = s.pos;
  s.pos = Clamp(s, pos);
  if (s.pos != old) InvalidateRect(hwnd, nullptr, FALSE);
  return old;
}

}  // namespace

LRESULT ProgressWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  ProgressState* s = StateOf(w);
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      LRESULT old = OldRange(*s);
      if (message == PBM_SETRANGE) {
        s->low = LOWORD(lParam);
        s->high = HIWORD(lParam);
      } else {
        s->low = static_cast<int>(wParam);
        s->high = static_cast<int>(lParam);
      }
      // Brings the position into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
      // The repaint after it is needed even if the position stays, because the filled share
      // changes.
      SetPos(hwnd, *s, s->pos);
      InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case PBM_GETRANGE:
      // The structure is optional; wParam chooses which limit is returned.
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = {s->low, s->high};
      return wParam ? s->low : s->high;
    case PBM_SETPOS: return SetPos(hwnd, *s, static_cast<int>(wParam));
    // The cast to int lets a delta be negative, and the 64-bit sum can't overflow before it is
    // clamped.
    case PBM_DELTAPOS: return SetPos(hwnd, *s, static_cast<long long>(s->pos) + static_cast<int>(wParam));
    case PBM_GETPOS: return s->pos;
    case PBM_SETSTEP: {
      int old = s->step;
      s->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_GETSTEP: return s->step;
    case PBM_STEPIT: {
      int old = s->pos;
      long long next = static_cast<long long>(s->pos) + s->step;
      long long span = static_cast<long long>(s->high) - s->low;
      // Past the end the bar starts again from the beginning.
      if (span > 0) {
        // In a range of 0 to 100, 95 plus a step of 10 gives 105 and wraps to 5.
        if (next > s->high) next = s->low + (next - s->high) % span;
        // A negative step wraps the other way: 5 minus 10 gives -5, which becomes 95.
        if (next < s->low) next = s->high - (s->low - next) % span;
      }
      SetPos(hwnd, *s, next);
      return old;
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = s->barColour;
      s->barColour = static_cast<COLORREF>(lParam);
      return old;
    }
    case PBM_GETBARCOLOR: return s->barColour;
    case PBM_SETBKCOLOR: {
      COLORREF old = s->backColour;
      s->backColour = static_cast<COLORREF>(lParam);
      return old;
    }
    case PBM_GETBKCOLOR: return s->backColour;
    case PBM_SETMARQUEE: s->marquee = wParam != 0; return TRUE;
    case PBM_SETSTATE: {
      int old = s->state;
      // Values outside the known states are ignored, and the current state is still returned.
      if (wParam >= static_cast<WPARAM>(PBST_NORMAL) && wParam <= static_cast<WPARAM>(PBST_PAUSED))
        s->state = static_cast<int>(wParam);
      return old;
    }
    case PBM_GETSTATE: return s->state;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user

// Showing, hiding, minimising, maximising and enabling windows.
#include "user_internal.h"
#include "user_position.h"
#include "win/metrics.h"

using namespace qor::win::user;

// Changes the show state and the enabled state of windows and answers questions about them from
// the style bits. ShowWindow turns a command into SWP flags and a target rectangle, sets the
// minimise and maximise bits itself, sends WM_SHOWWINDOW if visibility changes and leaves the rest
// to PlaceWindow. Its result is the earlier visibility, not success. Foreign windows are passed to
// the transport by ShowWindow and IsIconic.
BOOL ShowWindow(HWND hwnd, int cmd) {
  if (IsForeign(hwnd)) {
    qor::win::ForeignWindowTransport* transport = Transport();
    return transport && transport->Show(hwnd, cmd) ? TRUE : FALSE;
  }
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool show = cmd != SW_HIDE;
  UINT flags = SWP_NOSIZE | SWP_NOMOVE;
  RECT target = w->rect;
  bool stateChange = false;

  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      flags |= SWP_HIDEWINDOW;
      // Hiding a window that is not active must leave activation and z-order alone.
      if (Current().active != hwnd) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_FORCEMINIMIZE:
      flags |= SWP_SHOWWINDOW;
      if (cmd != SW_SHOWMINIMIZED) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      if (!(w->style & WS_MINIMIZE)) {
        // Saved only from the normal state; going from maximised to minimised must keep the older
        // restore rectangle.
        if (!(w->style & WS_MAXIMIZE)) w->normalRect = w->rect;
        // The bits change before PlaceWindow runs, which then sees a window that is not normal and
        // leaves normalRect alone.
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        stateChange = true;
      }
      break;
    case SW_SHOWMAXIMIZED:
      flags |= SWP_SHOWWINDOW;
      if (!(w->style & WS_MAXIMIZE)) {
        if (!(w->style & WS_MINIMIZE)) w->normalRect = w->rect;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        if (w->IsChild()) {
          RECT parent{};
          // A child's rect is relative to the parent's client area, so the parent's client
          // rectangle, which starts at 0, 0, can be used directly.
          GetClientRect(w->parent, &parent);
          target = parent;
        } else {
          target = qor::win::WorkArea();
        }
        // The target now differs from the current rectangle, so PlaceWindow must take it instead
        // of filling in the old values.
        flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
        stateChange = true;
      }
      break;
    case SW_SHOWNA:
      flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOW:
      flags |= SWP_SHOWWINDOW;
      break;
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      flags |= SWP_SHOWWINDOW;
      if (cmd == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        target = w->normalRect;
        flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
        stateChange = true;
      }
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  if (w->IsChild()) flags |= SWP_NOACTIVATE | SWP_NOZORDER;

  if (show != wasVisible) {
    Send(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!Find(hwnd)) return wasVisible;
  }
  // Makes PlaceWindow treat the client size as changed even when it is equal.
  if (stateChange) flags |= kStateChanged;
  PlaceWindow(hwnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
              flags);
  if (!Find(hwnd)) return wasVisible;

  if (!show) ReleaseFocusFrom(hwnd);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  if (IsDesktop(hwnd)) return TRUE;
  WindowPtr w = Find(hwnd);
  return w && IsVisibleWindow(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  if (IsForeign(hwnd)) {
    qor::win::ForeignWindowTransport* transport = Transport();
    return transport && transport->IsIconic(hwnd) ? TRUE : FALSE;
  }
  WindowPtr w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Sent while the window is still enabled, so it can end a mode such as a drag; the handler may
    // destroy it, hence the lookup.
    Send(hwnd, WM_CANCELMODE, 0, 0);
    if (!Find(hwnd)) return FALSE;
    w->style |= WS_DISABLED;
    ThreadState& t = Current();
    // A disabled window must not keep keyboard or mouse input, and neither may its descendants.
    // SetFocus sends messages, so the handle is checked again before WM_ENABLE.
    if (t.focus && (t.focus == hwnd || IsChild(hwnd, t.focus))) SetFocus(nullptr);
    if (t.capture && (t.capture == hwnd || IsChild(hwnd, t.capture))) ReleaseCapture();
    if (!Find(hwnd)) return FALSE;
    Send(hwnd, WM_ENABLE, FALSE, 0);
  }
  // Reports the state before the call, so TRUE means the window was disabled, even if it is
  // enabled now.
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

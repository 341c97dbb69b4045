// Keyboard focus, activation and mouse capture, kept per thread.
#include <algorithm>

#include "user_activation.h"
#include "user_internal.h"

namespace qor::win::user {
namespace {

// Moves keyboard focus, activation and mouse capture between the windows of one thread and sends
// the messages that announce each change. SetFocus first activates the root of its target;
// Activate changes the active window and may then pass focus on through MoveFocus. The state lives
// in the calling thread's ThreadState, with null standing for no window. Handlers run inside these
// calls and can destroy windows or move focus and activation again, so handles are looked up anew
// and the state is compared after sending.
HWND RootOf(HWND hwnd) { return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr; }

// Set only while the old window is being told that it loses the activation; code running inside
// those handlers reads it through WindowLosingActivation.
thread_local HWND losingActivation = nullptr;

// Moves the focus without touching activation.
HWND MoveFocus(HWND hwnd) {
  ThreadState& t = Current();
  HWND old = t.focus;
  if (hwnd == old) return old;
  // A non-zero hook answer vetoes the change before anything is stored or sent.
  if (CallCbtHooks(HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(old))) return nullptr;
  // Stored before WM_KILLFOCUS goes out, so the handler already sees the new focus and a nested
  // change shows up in the comparison below.
  t.focus = hwnd;
  if (old && Find(old)) {
    Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (t.focus != hwnd) return old;  // the handler moved it on
  }
  if (hwnd && Find(hwnd)) {
    Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    if (t.focus == hwnd) FocusMoved(old, hwnd);
  }
  return old;
}

void SendActivateApp(bool active, HWND except) {
  for (HWND top : TopLevelWindows()) {
    WindowPtr w = Find(top);
    if (!w || w->messageOnly || !OnCurrentThread(*w) || top == except) continue;
    Send(top, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
  }
}

// Returns the previously active window, but null both on a veto and when nothing was active.
// Callers that need to know the outcome must compare t.active.
HWND Activate(HWND hwnd, bool mouse, bool setFocus) {
  ThreadState& t = Current();
  HWND old = t.active;
  if (hwnd == old) return old;
  CBTACTIVATESTRUCT cbt{mouse ? TRUE : FALSE, old};
  if (CallCbtHooks(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) return nullptr;
  if (old && Find(old)) {
    // The window losing the activation may close itself meanwhile (a floating list does): the activation goes on
    // to `hwnd` all the same, not to the window's owner.
    HWND outer = losingActivation;
    losingActivation = old;
    Send(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    if (Find(old)) {
      Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, static_cast<WORD>(IsIconic(old))),
           reinterpret_cast<LPARAM>(hwnd));
    }
    losingActivation = outer;
    // If the old window closed itself and left t.active null, the test is false and activation
    // carries on to `hwnd`.
    if (t.active != old && (t.active || Find(old))) return old;  // a handler activated another window
    if (hwnd && !Find(hwnd)) hwnd = nullptr;
  }
  t.active = hwnd;
  // WM_ACTIVATEAPP is sent only when going from no active window to one, or back to none. A switch
  // between two windows of the thread sends neither.
  if (!old && hwnd) SendActivateApp(true, nullptr);
  if (hwnd && Find(hwnd)) {
    Send(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    Send(hwnd, WM_ACTIVATE, MAKEWPARAM(mouse ? WA_CLICKACTIVE : WA_ACTIVE, static_cast<WORD>(IsIconic(hwnd))),
         reinterpret_cast<LPARAM>(old));
  }
  if (old && !hwnd) SendActivateApp(false, nullptr);
  if (setFocus && t.active == hwnd) {
    if (!hwnd) {
      MoveFocus(nullptr);
    } else if (!t.focus || RootOf(t.focus) != hwnd) {
      MoveFocus(hwnd);
    }
  }
  return old;
}

}  // namespace

HWND WindowLosingActivation() { return losingActivation; }

void ActivateOtherWindow(HWND leaving) {
  WindowPtr w = Find(leaving);
  HWND next = nullptr;
  auto usable = [&](HWND candidate) {
    WindowPtr c = Find(candidate);
    return c && candidate != leaving && !c->messageOnly && OnCurrentThread(*c) && (c->style & WS_VISIBLE) &&
           !(c->style & WS_DISABLED) && !c->destroying;
  };
  // The owner is preferred, then the first usable window in top-level order. If none qualifies,
  // `next` stays null and the thread is left without an active window.
  if (w && w->owner && usable(w->owner)) next = w->owner;
  if (!next) {
    for (HWND top : TopLevelWindows()) {
      if (usable(top)) {
        next = top;
        break;
      }
    }
  }
  Activate(next, false, true);
}

void ReleaseFocusFrom(HWND hwnd) {
  ThreadState& t = Current();
  if (t.capture && (t.capture == hwnd || IsChild(hwnd, t.capture))) ReleaseCapture();
  if (t.focus && (t.focus == hwnd || IsChild(hwnd, t.focus))) {
    WindowPtr w = Find(hwnd);
    HWND parent = w && w->IsChild() ? w->parent : nullptr;
    WindowPtr p = Find(parent);
    // Focus falls back to the parent only if that window is staying alive and belongs to this
    // thread; otherwise it is cleared.
    if (p && (p->destroying || !OnCurrentThread(*p))) parent = nullptr;
    MoveFocus(parent);
  }
}

}  // namespace qor::win::user

using namespace qor::win::user;

HWND SetFocus(HWND hwnd) {
  if (IsForeign(hwnd)) {
    qor::win::ForeignWindowTransport* transport = Transport();
    return transport ? transport->SetFocus(hwnd) : nullptr;
  }
  ThreadState& t = Current();
  // Read before Activate, whose handlers may move the focus.
  HWND previous = t.focus;
  if (hwnd) {
    WindowPtr w = Require(hwnd);
    if (!w) return nullptr;
    if (!OnCurrentThread(*w)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (hwnd == previous) return previous;
    HWND top = RootOf(hwnd);
    if (top != t.active) {
      // Activates without setting focus, since focus would otherwise visit the root before
      // reaching `hwnd`. A veto or a handler can defeat this, hence the check that follows.
      Activate(top, false, false);
      if (!Find(hwnd) || t.active != top) return nullptr;
    }
  }
  MoveFocus(hwnd);
  return previous;
}

HWND GetFocus() { return Current().focus; }

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd) {
    WindowPtr w = Require(hwnd);
    if (!w) return nullptr;
    if (!OnCurrentThread(*w)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    hwnd = RootOf(hwnd);
  }
  return Activate(hwnd, false, true);
}

HWND GetActiveWindow() { return Current().active; }

BOOL SetForegroundWindow(HWND hwnd) {
  if (IsForeign(hwnd)) {
    qor::win::ForeignWindowTransport* transport = Transport();
    if (!transport || !transport->SetForeground(hwnd)) return FALSE;
    Current().foreignForeground = hwnd;
    return TRUE;
  }
  if (!Require(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  Current().foreignForeground = nullptr;
  // SetActiveWindow returns the earlier window, not success, so the result is read from the state.
  return Current().active == RootOf(hwnd) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
  ThreadState& t = Current();
  if (t.foreignForeground && ForeignIsWindow(t.foreignForeground)) return t.foreignForeground;
  return t.active;
}

BOOL AllowSetForegroundWindow(DWORD) { return TRUE; }

HWND SetCapture(HWND hwnd) {
  ThreadState& t = Current();
  HWND old = t.capture;
  if (hwnd && !Require(hwnd)) return nullptr;
  t.capture = hwnd;
  if (old && old != hwnd && Find(old)) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  ThreadState& t = Current();
  HWND old = t.capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
  // release and no endless recursion starts.
  t.capture = nullptr;
  if (old && Find(old)) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Current().capture; }

namespace qor::win::user {
// Activation by a mouse click (WA_CLICKACTIVE), for the input helpers.
HWND ActivateByMouse(HWND top) { return Activate(top, true, true); }
}  // namespace qor::win::user

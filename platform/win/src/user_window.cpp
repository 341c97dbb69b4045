// Creating and destroying windows.
#include <algorithm>

#include "user_activation.h"
#include "user_child_style.h"
#include "user_controls.h"
#include "user_internal.h"
#include "win/gdi_window.h"
#include "win/metrics.h"

namespace qor::win::user {
namespace {

// WM_PARENTNOTIFY up the chain of child windows, as long as none of them has WS_EX_NOPARENTNOTIFY.
void NotifyParents(HWND hwnd, UINT event) {
  HWND current = hwnd;
  // Each round looks the window up again, since the handler of the previous message may have
  // destroyed it.
  while (WindowPtr w = Find(current)) {
    if (!w->IsChild() || (w->exStyle & WS_EX_NOPARENTNOTIFY)) break;
    HWND parent = w->parent;
    // The message names the window it started from at every level, not the one just below the
    // receiver. For WM_DESTROY (2) and a control id of 7, wParam is 0x00070002.
    Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(GetDlgCtrlID(hwnd))),
         reinterpret_cast<LPARAM>(hwnd));
    current = parent;
  }
}

// The last step of a window: off every list, its device context, timers and queued messages gone.
void Release(const WindowPtr& w) {
  DestroyMenuOfWindow(*w);
  qor::win::DestroyWindowDC(w->handle);
  KillWindowTimers(w->handle);
  DropPostedMessages(w->handle);
  ThreadState& t = *w->thread;
  // The thread must not go on naming a window that is about to leave the table.
  if (t.focus == w->handle) t.focus = nullptr;
  if (t.active == w->handle) t.active = nullptr;
  if (t.capture == w->handle) t.capture = nullptr;
  {
    std::lock_guard lock(TableMutex());
    // Windows it owned that live on (those of other threads) lose their owner.
    for (HWND top : TopLevelWindows()) {
      if (WindowPtr o = Find(top); o && o->owner == w->handle) o->owner = nullptr;
    }
    // Unlink finds the parent through the table and edits its child list, so the parent must still
    // be there. SendNcDestroy sees to that by releasing children first.
    Unlink(*w);
    w->cls->windows--;
  }
  // From here on Find returns null for the handle, which is how the callers further up notice that
  // the window is gone. The object itself lives on while someone holds a WindowPtr.
  Erase(w->handle);
}

// Goes from the parent down, while SendNcDestroy goes from the children up. For a window A with a
// child B the order is WM_DESTROY to A, then to B, then WM_NCDESTROY to B, then to A.
void SendDestroy(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  // A DestroyWindow call on this window from inside a handler now returns at once instead of
  // starting a second teardown.
  w->destroying = true;
  Send(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenOf(hwnd)) {
    if (Find(child)) SendDestroy(child);
  }
}

void SendNcDestroy(HWND hwnd) {
  for (HWND child : ChildrenOf(hwnd)) {
    if (Find(child)) SendNcDestroy(child);
  }
  // Looked up only after the children are done, because their handlers may have removed this
  // window too.
  WindowPtr w = Find(hwnd);
  if (!w) return;
  w->destroying = true;
  Send(hwnd, WM_NCDESTROY, 0, 0);
  Release(w);
}

void ClampToTrackSize(HWND hwnd, int* cx, int* cy) {
  MINMAXINFO info{};
  RECT work = WorkArea();
  info.ptMaxSize = {work.right - work.left, work.bottom - work.top};
  info.ptMaxPosition = {work.left, work.top};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  // The window may change the limits in its handler. A maximum below the minimum is raised to the
  // minimum, since std::clamp needs ordered bounds: with a minimum of 120 and a maximum of 100, a
  // width of 90 becomes 120.
  Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  *cx = std::clamp<int>(*cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  *cy = std::clamp<int>(*cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

}  // namespace
}  // namespace qor::win::user

using namespace qor::win::user;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  ClassPtr cls = FindClass(className, instance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  bool messageOnly = parent == HWND_MESSAGE;
  // Both kinds of parent lead to a null parent and the top-level list; afterwards only the
  // messageOnly flag tells them apart.
  if (messageOnly || IsDesktop(parent)) parent = nullptr;
  if (parent && !Find(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  bool child = IsChildStyle(style);
  if (child && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }

  auto w = std::make_shared<Window>();
  w->cls = cls;
  // The creating thread owns the window, and DestroyWindow refuses calls from any other.
  w->thread = CurrentShared();
  w->messageOnly = messageOnly;
  w->instance = instance;
  w->proc = cls->proc;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  w->id = reinterpret_cast<LONG_PTR>(menu);
  bool wantVisible = (style & WS_VISIBLE) != 0;
  // The window is built hidden and shown by ShowWindow as the last step. The creation messages
  // still see WS_VISIBLE, which is put back into cs.style.
  style &= ~WS_VISIBLE;
  if (child) {
    w->parent = parent;
  } else {
    // A top-level window (WS_POPUP with or without WS_CHILD): the given parent is its owner, or rather that
    // window's top-level ancestor.
    w->owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    if (!(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  }
  w->style = style;
  w->exStyle = exStyle;

  bool overlapped = !(style & (WS_POPUP | WS_CHILD));
  // The default in x decides y as well, and the default in width decides height, whatever was
  // passed for them. On a 1920 by 1080 screen an overlapped window gets 1440 by 810 at 100, 100;
  // others get zeros.
  if (x == CW_USEDEFAULT) {
    x = overlapped ? 100 : 0;
    y = overlapped ? 100 : 0;
  }
  if (width == CW_USEDEFAULT) {
    qor::win::ScreenSettings screen = qor::win::GetScreenSettings();
    width = overlapped ? screen.width * 3 / 4 : 0;
    height = overlapped ? screen.height * 3 / 4 : 0;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);

  // Insert assigns the handle, which Link then puts in the list, so it has to come first.
  HWND hwnd = Insert(w);
  {
    std::lock_guard lock(TableMutex());
    // A new child starts below its siblings, a new top-level window above the others.
    Link(*w, child ? HWND_BOTTOM : HWND_TOP);
    cls->windows++;
  }
  // The device context follows the client area, which WM_NCCALCSIZE sets below.
  qor::win::CreateWindowDC(hwnd, 0, 0);
  w->rect = {x, y, x + width, y + height};
  w->normalRect = w->rect;

  CREATESTRUCTA cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = child ? parent : w->owner;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style | (wantVisible ? WS_VISIBLE : 0));
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  // Undoes a creation that was refused and returns null for the caller to pass on. WM_NCDESTROY is
  // sent only if WM_NCCREATE went out before; a refusal by a hook comes earlier and just releases
  // the window.
  auto abandon = [&](bool sendNcDestroy) -> HWND {
    if (!Find(hwnd)) return nullptr;
    if (sendNcDestroy) {
      SendNcDestroy(hwnd);
    } else {
      Release(w);
    }
    return nullptr;
  };

  CBT_CREATEWNDA cbt{&cs, child ? HWND_BOTTOM : HWND_TOP};
  if (CallCbtHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
    return abandon(false);
  }

  if ((style & WS_THICKFRAME) || overlapped) {
    // The clamped size goes into cs too, so that WM_NCCREATE and WM_CREATE report the size the
    // window really has.
    ClampToTrackSize(hwnd, &width, &height);
    cs.cx = width;
    cs.cy = height;
    w->rect = {x, y, x + width, y + height};
    w->normalRect = w->rect;
  }

  if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return abandon(true);
  }
  // A handler may destroy its own window. The local w keeps the object alive, so only the table
  // can tell, and it is asked again after the messages that follow.
  if (!Find(hwnd)) return nullptr;
  RecalcClient(w, nullptr);

  if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (Find(hwnd)) DestroyWindow(hwnd);
    // Set after DestroyWindow, whose handlers could otherwise overwrite the error.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!Find(hwnd)) return nullptr;

  RECT client = w->client;
  Send(hwnd, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
  // The client rectangle is relative to the window, so the two offsets add up: a window at 100
  // with its client area at 8 reports 108.
  Send(hwnd, WM_MOVE, 0,
       MAKELPARAM(static_cast<WORD>(w->rect.left + client.left), static_cast<WORD>(w->rect.top + client.top)));
  if (!Find(hwnd)) return nullptr;

  NotifyParents(hwnd, WM_CREATE);
  if (!Find(hwnd)) return nullptr;

  if (wantVisible) {
    int cmd = SW_SHOW;
    // The later tests win: minimized beats maximized, and a child is shown by SW_SHOWNA whatever
    // its other styles say.
    if (style & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
    if (style & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
    if (child) cmd = SW_SHOWNA;
    ShowWindow(hwnd, cmd);
  }
  return Find(hwnd) ? hwnd : nullptr;
}

HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                   HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  if (!OnCurrentThread(*w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Covers calls made from the handlers of a teardown already under way.
  if (w->destroying) return TRUE;
  // A hook can refuse. It is asked before the flag is set, so that a window that was kept can
  // still be destroyed later.
  if (CallCbtHooks(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0)) return FALSE;
  w->destroying = true;

  NotifyParents(hwnd, WM_DESTROY);
  if (!Find(hwnd)) return TRUE;

  if (w->style & WS_VISIBLE) {
    if (w->IsChild()) {
      ShowWindow(hwnd, SW_HIDE);
    } else {
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
  }
  if (!Find(hwnd)) return TRUE;

  // Owned windows of this thread go first.
  if (!w->parent) {
    for (HWND top : TopLevelWindows()) {
      WindowPtr o = Find(top);
      // The list is a copy, and destroying one owned window may have taken others along or changed
      // their owner.
      if (!o || o->owner != hwnd) continue;
      if (OnCurrentThread(*o)) {
        DestroyWindow(top);
      } else {
        std::lock_guard lock(TableMutex());
        // DestroyWindow would refuse a window of another thread, so that one is only cut loose and
        // lives on without an owner.
        o->owner = nullptr;
      }
    }
  }

  ThreadState& t = Current();
  // Activation and focus move away while the window is still whole, before any WM_DESTROY is sent.
  if (t.active == hwnd && WindowLosingActivation() != hwnd) ActivateOtherWindow(hwnd);
  ReleaseFocusFrom(hwnd);
  if (!Find(hwnd)) return TRUE;

  SendDestroy(hwnd);
  if (!Find(hwnd)) return TRUE;
  SendNcDestroy(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  // The desktop has no entry in the table, so it must be answered before Find is asked.
  if (IsDesktop(hwnd)) return TRUE;
  if (IsForeign(hwnd)) return qor::win::user::ForeignIsWindow(hwnd) ? TRUE : FALSE;
  return Find(hwnd) ? TRUE : FALSE;
}

// The parent/owner tree: walking it, changing a parent, enumerating and finding windows.
#include <algorithm>

#include "user_internal.h"
#include "win/codepage.h"

using namespace qor::win::user;

namespace {

// Answers questions about the window tree by walking parent and owner handles and the z-ordered
// handle lists. SetParent changes the tree by unlinking a window, switching its parent and linking
// it again. The enumerating calls run over copies of the handle lists and look each of this
// process's handles up again, because a callback may destroy windows on the way. GetAncestor,
// EnumChildWindows and GetWindowThreadProcessId treat handles of other processes separately, the
// first two through the transport.
bool ClassNameMatches(const Window& w, LPCSTR className) {
  if (!className) return true;
  // An atom travels as a small integer in the pointer itself, so it is compared as a number and
  // must not be read as a string.
  if (IsAtomName(className)) return w.cls->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
  return qor::win::EqualNoCase(w.cls->name, className);
}

bool TextMatches(const Window& w, LPCSTR name) { return !name || qor::win::EqualNoCase(w.text, name); }

// Visits depth first, each window before its own children. A false from the callback passes up
// through every level and ends the whole walk. If the callback destroys the child it was given,
// ChildrenOf returns an empty list for it and the walk goes on with the next sibling.
bool EnumTree(HWND parent, WNDENUMPROC proc, LPARAM param) {
  for (HWND child : ChildrenOf(parent)) {
    if (!Find(child)) continue;
    if (!proc(child, param)) return false;
    if (!EnumTree(child, proc, param)) return false;
  }
  return true;
}

}  // namespace

HWND GetDesktopWindow() { return Desktop(); }

HWND GetParent(HWND hwnd) {
  std::lock_guard lock(TableMutex());
  WindowPtr w = Require(hwnd);
  if (!w) return nullptr;
  // The owner is reported only for WS_POPUP windows. Any other top-level window gives null even if
  // it has an owner, and then no error is set.
  if (w->IsChild()) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  WindowPtr w = Require(child);
  if (!w) return nullptr;
  // A top-level window is stored with a null parent, so the desktop's handle is turned into null
  // before it can reach w->parent.
  if (IsDesktop(newParent)) newParent = nullptr;
  // A window must not end up below itself: a ring of parents would keep the climb in GetAncestor
  // from ending.
  if (newParent && (newParent == child || IsChild(child, newParent) || !Find(newParent))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard lock(TableMutex());
  HWND old = w->parent ? w->parent : Desktop();
  // Unlink picks the list to remove from by w->parent, so it has to run before the parent changes,
  // and Link after it. The other way round, the old list would keep the handle.
  Unlink(*w);
  w->parent = newParent;
  if (newParent) w->owner = nullptr;
  Link(*w, HWND_TOP);
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  if (IsForeign(hwnd)) {
    qor::win::ForeignWindowTransport* transport = Transport();
    return transport ? transport->Ancestor(hwnd, flags) : nullptr;
  }
  std::lock_guard lock(TableMutex());
  WindowPtr w = Require(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent : Desktop();
    case GA_ROOT:
    case GA_ROOTOWNER: {
      while (w->parent) w = Find(w->parent);
      if (flags == GA_ROOTOWNER) {
        // Goes on from owner to owner after the parents are used up. An owner no longer in the
        // table ends the climb at the last window found.
        while (w->owner) {
          WindowPtr o = Find(w->owner);
          if (!o) break;
          w = o;
        }
      }
      return w->handle;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  std::lock_guard lock(TableMutex());
  if (IsDesktop(hwnd)) {
    if (cmd != GW_CHILD) return nullptr;
    std::vector<HWND> tops = TopLevelWindows();
    return tops.empty() ? nullptr : tops.front();
  }
  WindowPtr w = Require(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->parent ? nullptr : w->owner;
  if (cmd == GW_ENABLEDPOPUP) return nullptr;
  // A null parent makes ChildrenOf return the top-level list, so top-level windows count as each
  // other's siblings. The list runs from the top down: with A, B, C, the next of B is C, its
  // previous is A, and the next of C is null.
  std::vector<HWND> siblings = ChildrenOf(w->parent);
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  if (siblings.empty() || it == siblings.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : Desktop(), GW_CHILD); }

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard lock(TableMutex());
  WindowPtr w = Find(hwnd);
  // The climb stops at the first window that is not a child, so ownership does not count, and a
  // window is not its own child.
  while (w && w->IsChild()) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  for (HWND top : TopLevelWindows()) {
    WindowPtr w = Find(top);
    // Message-only windows share the top-level list with the others, so they have to be left out
    // here.
    if (!w || w->messageOnly) continue;
    if (!proc(top, param)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  qor::win::ForeignWindowTransport* transport = Transport();
  if (!parent || IsDesktop(parent)) {
    for (HWND top : TopLevelWindows()) {
      WindowPtr w = Find(top);
      if (!w || w->messageOnly) continue;
      if (!proc(top, param) || !EnumTree(top, proc, param)) return FALSE;
    }
    if (transport) {
      for (HWND peer : transport->PeerWindows()) {
        if (!proc(peer, param)) return FALSE;
      }
    }
    return TRUE;
  }
  if (IsForeign(parent)) {
    if (!transport || !transport->IsWindow(parent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    for (HWND child : transport->Descendants(parent)) {
      if (!proc(child, param)) return FALSE;
    }
    return TRUE;
  }
  if (!Require(parent)) return FALSE;
  return EnumTree(parent, proc, param) ? TRUE : FALSE;
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  bool messageOnly = parent == HWND_MESSAGE;
  std::vector<HWND> list = (messageOnly || !parent) ? TopLevelWindows() : ChildrenOf(parent);
  auto it = list.begin();
  // The search resumes behind childAfter, so passing the last result back in walks through all
  // matches. A handle that is not in the list finds nothing.
  if (childAfter) {
    it = std::find(list.begin(), list.end(), childAfter);
    if (it == list.end()) return nullptr;
    ++it;
  }
  for (; it != list.end(); ++it) {
    WindowPtr w = Find(*it);
    if (!w || w->messageOnly != messageOnly) continue;
    if (ClassNameMatches(*w, className) && TextMatches(*w, windowName)) return *it;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

HWND GetLastActivePopup(HWND owner) {
  if (!Require(owner)) return nullptr;
  HWND active = Current().active;
  WindowPtr a = Find(active);
  if (a && a->owner == owner && (a->style & WS_VISIBLE)) return active;
  return owner;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  if (IsForeign(hwnd)) {
    if (!IsWindow(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (processId) *processId = qor::win::ProcessIdOfWindow(hwnd);
    return 0;
  }
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  if (processId) *processId = CurrentProcessId();
  return w->thread->systemId;
}

// Window classes: registration, look-up and class data.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "user_atoms.h"
#include "user_controls.h"
#include "user_internal.h"
#include "win/codepage.h"

namespace qor::win::user {
namespace {

// Keeps the process's window classes in one list and serves registration, look-up, removal and
// class data from it. Registering, finding and unregistering hold the table's mutex, and the first
// of these calls adds the system classes. The mutex is not recursive, so code that already holds
// it goes through FindLocked, not FindClass. Windows refer to their class by a shared pointer, so
// the class data functions reach it through the window and change it for all windows of that
// class, without taking the mutex.
struct ClassTable {
  std::mutex mutex;
  std::vector<ClassPtr> classes;
  bool systemRegistered = false;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

// Called with the table locked.
void EnsureSystemClasses(ClassTable& t) {
  if (t.systemRegistered) return;
  t.systemRegistered = true;
  for (const SystemClass& sc : SystemClasses()) {
    auto c = std::make_shared<WindowClass>();
    c->name = sc.name;
    // A class with a fixed atom keeps it; the others draw one from the user atom table. That table
    // has its own mutex, taken here inside the class table's, so the nesting order is class table
    // first.
    c->atom = sc.atom ? sc.atom : UserAtom(sc.name);
    // The added CS_GLOBALCLASS is internal: FillEx and GetClassLongPtrA mask it out again for
    // system classes.
    c->style = sc.style | CS_GLOBALCLASS;
    c->proc = sc.proc;
    c->wndExtra = sc.wndExtra;
    c->system = true;
    t.classes.push_back(std::move(c));
  }
}

// The atom test must come first, because an atom passed as a name is no readable pointer. Callers
// rule out null beforehand.
bool NameMatches(const WindowClass& c, LPCSTR nameOrAtom) {
  if (IsAtomName(nameOrAtom)) return c.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
  if (nameOrAtom[0] == '#') {
    // "#32770" names the class by its atom.
    char* end = nullptr;
    unsigned long atom = std::strtoul(nameOrAtom + 1, &end, 10);
    // "#32770" parses to 32770 and matches a class with that atom or one literally named "#32770".
    // For "#12ab" parsing stops at the "a", so it is compared as a plain name.
    if (end && *end == '\0' && atom > 0 && atom < 0x10000) return c.atom == atom || EqualNoCase(c.name, nameOrAtom);
  }
  return EqualNoCase(c.name, nameOrAtom);
}

// A null instance on either side matches any instance.
bool InstanceMatches(HINSTANCE a, HINSTANCE b) { return !a || !b || a == b; }

// Called with the table locked.
ClassPtr FindLocked(ClassTable& t, LPCSTR nameOrAtom, HINSTANCE instance) {
  // Three passes set the precedence: classes local to the instance, then the application's global
  // classes, then system ones. An application class thus hides a system class of the same name.
  EnsureSystemClasses(t);
  if (!nameOrAtom || (!IsAtomName(nameOrAtom) && !*nameOrAtom)) return nullptr;
  for (const ClassPtr& c : t.classes) {
    if (!c->system && !(c->style & CS_GLOBALCLASS) && InstanceMatches(c->instance, instance) &&
        NameMatches(*c, nameOrAtom))
      return c;
  }
  for (const ClassPtr& c : t.classes) {
    if (!c->system && (c->style & CS_GLOBALCLASS) && NameMatches(*c, nameOrAtom)) return c;
  }
  for (const ClassPtr& c : t.classes) {
    if (c->system && NameMatches(*c, nameOrAtom)) return c;
  }
  return nullptr;
}

ATOM Register(const WNDCLASSEXA& wc) {
  if (!wc.lpszClassName || (!IsAtomName(wc.lpszClassName) && !*wc.lpszClassName) || !wc.lpfnWndProc ||
      wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (IsAtomName(wc.lpszClassName)) {
    // Registering by atom needs a name behind the atom.
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClassTable& t = Classes();
  std::lock_guard lock(t.mutex);
  EnsureSystemClasses(t);
  bool global = (wc.style & CS_GLOBALCLASS) != 0;
  for (const ClassPtr& c : t.classes) {
    // System classes don't count as duplicates, which lets an application register its own class
    // under such a name.
    if (c->system || !EqualNoCase(c->name, wc.lpszClassName)) continue;
    bool cGlobal = (c->style & CS_GLOBALCLASS) != 0;
    // Two global classes clash whatever their instances; two local ones only when the instances
    // are equal, null being no wildcard here. A local and a global class of one name can coexist,
    // and FindLocked then prefers the local one.
    if ((global && cGlobal) || (!global && !cGlobal && c->instance == wc.hInstance)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_shared<WindowClass>();
  c->name = wc.lpszClassName;
  c->atom = UserAtom(c->name);
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->clsExtra = wc.cbClsExtra;
  c->wndExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->iconSmall = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
    // The text is copied so that it outlives the caller's buffer. menuName points into that copy,
    // which stays put because only the shared pointer moves into the list, not the class object.
    c->menuNameText = wc.lpszMenuName;
    c->menuName = c->menuNameText.c_str();
  } else {
    c->menuName = wc.lpszMenuName;
  }
  c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  // Read before the move below, which leaves c null.
  ATOM atom = c->atom;
  t.classes.push_back(std::move(c));
  return atom;
}

// The menu and class name pointers handed out point into the class object and last no longer than
// it does. cbSize is left as the caller set it.
void FillEx(const WindowClass& c, WNDCLASSEXA* wc) {
  wc->style = c.style & ~(c.system ? CS_GLOBALCLASS : 0u);
  wc->lpfnWndProc = c.proc;
  wc->cbClsExtra = c.clsExtra;
  wc->cbWndExtra = c.wndExtra;
  wc->hInstance = c.instance;
  wc->hIcon = c.icon;
  wc->hCursor = c.cursor;
  wc->hbrBackground = c.background;
  wc->lpszMenuName = c.menuName;
  wc->lpszClassName = c.name.c_str();
  wc->hIconSm = c.iconSmall;
}

}  // namespace

// The returned pointer keeps the class alive after the lock is released, even if it is
// unregistered meanwhile.
ClassPtr FindClass(LPCSTR nameOrAtom, HINSTANCE instance) {
  ClassTable& t = Classes();
  std::lock_guard lock(t.mutex);
  return FindLocked(t, nameOrAtom, instance);
}

}  // namespace qor::win::user

using namespace qor::win::user;

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Zeroing leaves hIconSm null, as WNDCLASSA has no small icon.
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return Register(ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*wc);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  ClassTable& t = Classes();
  std::lock_guard lock(t.mutex);
  EnsureSystemClasses(t);
  if (!className) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (auto it = t.classes.begin(); it != t.classes.end(); ++it) {
    const ClassPtr& c = *it;
    if (c->system || !NameMatches(*c, className)) continue;
    // The instance matters only for local classes; a global one can be removed by any instance.
    if (!(c->style & CS_GLOBALCLASS) && !InstanceMatches(c->instance, instance)) continue;
    if (c->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    // This invalidates both the iterator and the reference c, so the loop must end here. The name
    // keeps its atom, and registering it again yields the same number.
    t.classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* wc) {
  ClassPtr c = FindClass(className, instance);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // With a null wc the call only tells whether the class exists.
  if (wc) FillEx(*c, wc);
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wc) {
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  if (!GetClassInfoExA(instance, className, &ex)) return FALSE;
  if (wc) {
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = ex.lpszMenuName;
    wc->lpszClassName = ex.lpszClassName;
  }
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR name, int maxCount) {
  if (IsDesktop(hwnd)) return CopyOut("#32769", name, maxCount);
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  return CopyOut(w->cls->name, name, maxCount);
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  const WindowClass& c = *w->cls;
  if (index >= 0) {
    // The whole value must fit: with 16 extra bytes and 8-byte values, index 8 passes (8 + 8 = 16)
    // and 9 fails.
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > c.extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR v = 0;
    std::memcpy(&v, c.extra.data() + index, sizeof v);
    return v;
  }
  switch (index) {
    case GCL_MENUNAME: return reinterpret_cast<ULONG_PTR>(c.menuName);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.clsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style & ~(c.system ? CS_GLOBALCLASS : 0u);
    case GCW_ATOM: return c.atom;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  // Fetched before anything is overwritten. For an offset out of range this call has already set
  // the last error, so the check below just returns.
  ULONG_PTR old = GetClassLongPtrA(hwnd, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > c.extra.size()) return 0;
    std::memcpy(c.extra.data() + index, &value, sizeof value);
    return old;
  }
  // Fewer fields can be set than read: the atom, module, menu name and extra sizes end in the
  // default case.
  switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.iconSmall = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    // On an application class, changing CS_GLOBALCLASS here also changes which pass of FindLocked
    // finds it.
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}

// Only the low 32 bits of the value survive, which is enough for styles, sizes and atoms but not
// for 64-bit pointers.
DWORD GetClassLongA(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtrA(hwnd, index)); }
DWORD SetClassLongA(HWND hwnd, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, value));
}

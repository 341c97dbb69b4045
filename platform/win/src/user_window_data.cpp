// Window data: the GWL_* values, the extra window bytes, identifiers, properties and the window text.
#include <algorithm>
#include <cstring>

#include "user_internal.h"
#include "win/codepage.h"

using namespace qor::win::user;

namespace {

// Reads and writes the values kept with each window. An index of zero or more addresses the extra
// bytes, which ExtraRange checks first; a negative one selects a field such as the procedure or
// the owner. Style changes run through SetStyle, which tells the window before and after. The
// window text goes by message, so that the window's procedure decides about it, except in
// InternalGetWindowText, which copies the stored text.
bool ExtraRange(const Window& w, int index, size_t size) {
  // The whole value must fit, not just its first byte. With 8 extra bytes a LONG_PTR fits only at
  // index 0, a LONG at 0 to 4 and a WORD at 0 to 6. The sign is tested first because the cast
  // would turn a negative index into a huge one.
  if (index < 0 || static_cast<size_t>(index) + size > w.extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  return true;
}

// Sends WM_STYLECHANGING, stores the style and sends WM_STYLECHANGED. The first handler may edit
// styleNew in the struct, and what it leaves there is what gets stored.
LONG_PTR SetStyle(const WindowPtr& w, int index, DWORD value) {
  DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
  STYLESTRUCT change{field, value};
  Send(w->handle, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  // The handler may have destroyed the window; then nothing is stored and no second message is
  // sent.
  if (!Find(w->handle)) return 0;
  // Read again after the message, because the handler may itself have set the style. The old value
  // reported is the one really replaced.
  DWORD old = field;
  field = change.styleNew;
  change.styleOld = old;
  Send(w->handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  return static_cast<LONG_PTR>(old);
}

// An atom turns into its "#number" form, so a property set under atom 123 is also found under the
// string "#123".
std::string PropName(LPCSTR name) {
  std::string storage;
  LPCSTR text = AtomOrName(name, &storage);
  return text ? std::string(text) : std::string();
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    if (!ExtraRange(*w, index, sizeof(LONG_PTR))) return 0;
    LONG_PTR v = 0;
    // Copied byte by byte because the index need not be aligned for the type.
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // Gives the owner of a top-level window whatever its style, where GetParent does so only for
    // WS_POPUP.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    if (!ExtraRange(*w, index, sizeof(LONG_PTR))) return 0;
    LONG_PTR old = 0;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      // A null procedure is refused and the present one stays in place.
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT: {
      std::lock_guard lock(TableMutex());
      if (w->IsChild()) return reinterpret_cast<LONG_PTR>(w->parent);
      old = reinterpret_cast<LONG_PTR>(w->owner);
      HWND owner = reinterpret_cast<HWND>(value);
      // As in CreateWindowExA, the owner stored is the top-level ancestor of the window given,
      // never a child. GetAncestor takes the table's lock again, which works because the mutex is
      // recursive.
      w->owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
      return old;
    }
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: return SetStyle(w, index, static_cast<DWORD>(value));
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

LONG GetWindowLongA(HWND hwnd, int index) {
  // The extra bytes are handled here rather than in the LONG_PTR version, whose check asks for 8
  // bytes. A LONG in the last 4 bytes would fail it.
  if (index >= 0) {
    WindowPtr w = Require(hwnd);
    if (!w || !ExtraRange(*w, index, sizeof(LONG))) return 0;
    LONG v = 0;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  // Only these 4 bytes are written; going through SetWindowLongPtrA would overwrite the 4 behind
  // them as well.
  if (index >= 0) {
    WindowPtr w = Require(hwnd);
    if (!w || !ExtraRange(*w, index, sizeof(LONG))) return 0;
    LONG old = 0;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  // Styles are 32-bit values: keep them unsigned when widening.
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  // The other values keep their sign when widened, so an id of -1 stays -1.
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

WORD GetWindowWord(HWND hwnd, int index) {
  WindowPtr w = Require(hwnd);
  // There are no named fields of this size: a negative index fails the range check and gives 0.
  if (!w || !ExtraRange(*w, index, sizeof(WORD))) return 0;
  WORD v = 0;
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  WindowPtr w = Require(hwnd);
  if (!w || !ExtraRange(*w, index, sizeof(WORD))) return 0;
  WORD old = 0;
  std::memcpy(&old, w->extra.data() + index, sizeof old);
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  // For a window that is not a child, the id field holds the menu handle passed at creation, so 0
  // is returned instead.
  return w->IsChild() ? static_cast<int>(w->id) : 0;
}

int SetDlgCtrlID(HWND hwnd, int id) {
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  int old = static_cast<int>(w->id);
  w->id = id;
  return old;
}

DWORD GetWindowContextHelpId(HWND hwnd) {
  WindowPtr w = Require(hwnd);
  return w ? w->helpId : 0;
}

BOOL SetWindowContextHelpId(HWND hwnd, DWORD id) {
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  w->helpId = id;
  return TRUE;
}

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  WindowPtr w = Require(hwnd);
  if (!w || !name) return FALSE;
  std::string key = PropName(name);
  for (auto& [k, v] : w->props) {
    // Names match without regard to case. Setting an existing one replaces its value and keeps the
    // spelling it was first stored with.
    if (qor::win::EqualNoCase(k, key)) {
      v = data;
      return TRUE;
    }
  }
  w->props.emplace_back(key, data);
  return TRUE;
}

HANDLE GetPropA(HWND hwnd, LPCSTR name) {
  // Find is used rather than Require, so asking an unknown window gives null and leaves the last
  // error alone.
  WindowPtr w = Find(hwnd);
  if (!w || !name) return nullptr;
  std::string key = PropName(name);
  for (auto& [k, v] : w->props) {
    if (qor::win::EqualNoCase(k, key)) return v;
  }
  return nullptr;
}

HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
  WindowPtr w = Find(hwnd);
  if (!w || !name) return nullptr;
  std::string key = PropName(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (qor::win::EqualNoCase(it->first, key)) {
      // The value is taken out before the erase, which makes the iterator invalid. The handle goes
      // back to the caller; nothing here frees what it refers to.
      HANDLE v = it->second;
      w->props.erase(it);
      return v;
    }
  }
  return nullptr;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!Require(hwnd)) return FALSE;
  return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
  if (!text || maxCount <= 0) return 0;
  // Emptied before anything can fail, so that the caller has a valid string even for a bad window
  // handle.
  text[0] = '\0';
  if (!Require(hwnd)) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!Require(hwnd)) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int InternalGetWindowText(HWND hwnd, LPSTR text, int maxCount) {
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  // No message is sent, so the window's procedure does not run. The count includes the terminator:
  // "Hello" with a maxCount of 4 gives "Hel" and returns 3.
  return CopyOut(w->text, text, maxCount);
}

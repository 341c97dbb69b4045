// What the window classes of the framework share inside the library: the process's map of bound windows, the
// thread's framework state, and reflection.
#pragma once

#include "mfc/module_state.h"
#include "mfc/wnd.h"
#include "win/messages.h"
#include "win/types.h"

// Access to CWnd's private members for the framework's own code.
struct CWndInternals {
  static AFX_MODULE_STATE* ModuleState(const CWnd& wnd) { return wnd.moduleState_; }
  static void SetModuleState(CWnd& wnd, AFX_MODULE_STATE* state) { wnd.moduleState_ = state; }
};

namespace qor::mfc {

// A window known to the framework: the object bound to it (null once unbound) and the procedure the framework's
// stands in front of (null when the window was bound without subclassing).
struct WindowRecord {
  CWnd* wnd = nullptr;
  WNDPROC super = nullptr;
};

// The process's map; every call takes its lock.
WindowRecord LookupWindow(HWND hwnd);
// False when the window is already bound to an object.
bool BindWindow(HWND hwnd, CWnd* wnd);
// Unbinds `wnd` from the window; the record stays while the framework's procedure stands in front of the window's
// own (so that messages still reach that one), and goes otherwise.
void UnbindWindow(HWND hwnd, CWnd* wnd);
// Puts the framework's procedure in front of the window's own, once.
void SubclassWithFramework(HWND hwnd);
// Gives the window its own procedure back (when the framework's is still the window's).
void RestoreOwnProcedure(HWND hwnd);
// The window is gone: its record goes.
void ForgetWindow(HWND hwnd);

// The framework's state of the calling thread.
struct ThreadState {
  MSG current{};           // the message the innermost framework window procedure handles
  HWND lockout = nullptr;  // the window whose controls' notifications are ignored (UpdateData)
  CWnd* creating = nullptr;  // the object the next window created is bound to (AfxHookWindowCreate)
  HHOOK cbtHook = nullptr;
};
ThreadState& CurrentThreadState();

// Installs the framework's pre-translation as the thread's pre-translate hook unless it is already there.
void EnsurePreTranslateHook();

// Offers a notification to the object bound to `child` (its OnChildNotify, with its module state current).
BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

// Whether the message is one of WM_CTLCOLORMSGBOX .. WM_CTLCOLORSTATIC.
constexpr bool IsCtlColorMessage(UINT message) { return message >= 0x0132 && message <= 0x0138; }

}  // namespace qor::mfc

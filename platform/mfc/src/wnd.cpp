// CWnd: binding to windows, subclassing, creation and destruction.
#include <memory>
#include <mutex>
#include <vector>

#include "mfc/wnd.h"
#include "win/resource.h"
#include "wnd_internal.h"

using namespace qor::mfc;

// Keeps a CWnd object and its window paired from creation or attachment to destruction. The object
// holds the handle in m_hWnd while a separate lookup maps the handle back to the object; Attach
// and Detach change both together, and the lookup decides whether an object owns its window.
// Creation runs PreCreateWindow, then the creation hook, then the system call. Because
// PostNcDestroy may delete the object, code after it relies on local variables.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

constexpr const char* kDefaultClass = "AfxWnd";

void RegisterDefaultClass() {
  static std::once_flag once;
  // These arguments must keep matching the test in AfxRegisterWndClass that picks kDefaultClass;
  // otherwise the class is registered under another name and PreCreateWindow names one that does
  // not exist.
  std::call_once(once, [] { AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW)); });
}

}  // namespace

// The insert-after values are not bound to any window: they only carry the special handle.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() = default;

CWnd::CWnd(HWND insertAfter) : m_hWnd(insertAfter) {}

CWnd::~CWnd() {
  HWND hwnd = m_hWnd;
  // A handle that was merely stored, like HWND_TOP or one borrowed by a control view, is not bound
  // to this object, so its window is not destroyed here.
  if (hwnd == nullptr || LookupWindow(hwnd).wnd != this) return;
  // The window goes with its object. Its messages now reach only CWnd's own handling.
  ::DestroyWindow(hwnd);
  if (LookupWindow(hwnd).wnd == this) Detach();  // bound without subclassing: no WM_NCDESTROY came through us
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr || m_hWnd != nullptr || !::IsWindow(hWndNew)) return FALSE;
  // The handle is stored only after binding succeeded, so a refused Attach leaves the object as it
  // was.
  if (!BindWindow(hWndNew, this)) return FALSE;
  m_hWnd = hWndNew;
  CWndInternals::SetModuleState(*this, AfxGetModuleState());
  EnsurePreTranslateHook();
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd != nullptr) UnbindWindow(hwnd, this);
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  // Runs when the object already has its handle but before the window's messages are routed
  // through the framework.
  PreSubclassWindow();
  SubclassWithFramework(hWnd);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  HWND control = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return control != nullptr && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (hwnd == nullptr || LookupWindow(hwnd).wnd != this) return nullptr;
  // The window gets its own procedure back while the binding still exists; Detach then removes
  // that.
  RestoreOwnProcedure(hwnd);
  return Detach();
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    RegisterDefaultClass();
    cs.lpszClass = kDefaultClass;
  }
  return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  // Turns edges into sizes: left 10 and right 110 give a width of 100. For a child window the menu
  // parameter carries the control id.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  // The fields follow CREATESTRUCT's order, with height before width and y before x.
  CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                  static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) {
    // May delete the object, as CView does, so nothing but the return may follow.
    PostNcDestroy();
    return FALSE;
  }
  // Must precede the system call, since WM_CREATE and other messages arrive before CreateWindowExA
  // returns.
  AfxHookWindowCreate(this);
  HWND hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // A window that was never made got no WM_NCDESTROY: the object hears of the end here.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // Tests the local handle because the object may be gone by now.
  return hwnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  HWND hwnd = m_hWnd;
  if (hwnd == nullptr) return FALSE;
  // Read before the window is destroyed, as the object may not survive that call.
  bool bound = LookupWindow(hwnd).wnd == this;
  BOOL destroyed = ::DestroyWindow(hwnd);
  // A bound object was unbound at WM_NCDESTROY and may be gone; only one still bound (no WM_NCDESTROY came through
  // the framework) or never bound is touched.
  if (!bound) {
    m_hWnd = nullptr;
  } else if (LookupWindow(hwnd).wnd == this && !::IsWindow(hwnd)) {
    Detach();
  }
  return destroyed;
}

void CWnd::PostNcDestroy() {}

// Returns a class name that stays valid for the rest of the run: the vector is never freed, and
// its growth moves only the pointers, not the strings. The name is built from the arguments, so
// equal arguments share one class.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex mutex;
  static auto* names = new std::vector<std::unique_ptr<CString>>;
  CString name;
  if (nClassStyle == CS_DBLCLKS && hCursor == LoadCursorA(nullptr, IDC_ARROW) && !hbrBackground && !hIcon) {
    name = kDefaultClass;
  } else {
    name.Format("Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
                static_cast<void*>(hIcon));
  }
  // Held over search and registration, so two threads cannot both try to register the same name.
  std::lock_guard lock(mutex);
  for (const auto& known : *names) {
    if (*known == name) return known->GetString();
  }
  WNDCLASSA wc{};
  // A class that already exists under this name is not registered again, only remembered.
  if (!GetClassInfoA(nullptr, name, &wc)) {
    wc.style = nClassStyle;
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    // A failed name is not remembered, so a later call tries again.
    if (RegisterClassA(&wc) == 0) return nullptr;
  }
  names->push_back(std::make_unique<CString>(name));
  return names->back()->GetString();
}

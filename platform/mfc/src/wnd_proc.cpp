// The framework's window procedure and the path of a message through a window object: WindowProc, OnWndMsg, the
// command and notification routing, reflection to controls, and pre-translation.
#include "mfc/exceptions.h"
#include "mfc/wnd.h"
#include "win/window.h"
#include "wnd_internal.h"

using namespace qor::mfc;

namespace {

// A framework exception that left a handler: the user is told (unless already told), and the message gets the
// answer that stops what it was doing.
LRESULT AfterException(CException* e, HWND hwnd, UINT message) {
  // A CUserException signals that the user has already been told, so it is not reported twice.
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError();
  // The exception was caught by pointer and belongs to the catcher; it must not be used after
  // this.
  e->Delete();
  // -1 from WM_CREATE makes the system destroy the window and fail the creation.
  if (message == WM_CREATE) return -1;
  // An update region left invalid would bring WM_PAINT back at once, and the error with it,
  // without end.
  if (message == WM_PAINT) ValidateRect(hwnd, nullptr);
  return 0;
}

}  // namespace

// Entry point for messages of subclassed windows. It sets up the module state and the thread's
// current message around the object's WindowProc, and tidies up after the window's last message.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy, so it stays valid when a handler changes the map.
  WindowRecord record = LookupWindow(hWnd);
  if (record.wnd == nullptr) {
    // Unbound but still subclassed: the window's own procedure does everything.
    LRESULT result = record.super ? CallWindowProcA(record.super, hWnd, message, wParam, lParam)
                                  : DefWindowProcA(hWnd, message, wParam, lParam);
    // WM_NCDESTROY is a window's last message, and its handle may be reused afterwards, so the
    // record must not survive it.
    if (message == WM_NCDESTROY) ForgetWindow(hWnd);
    return result;
  }
  CWnd* wnd = record.wnd;
  AFX_MANAGE_STATE(CWndInternals::ModuleState(*wnd));
  ThreadState& thread = CurrentThreadState();
  // Handlers send messages that re-enter this procedure. Saving the outer message and restoring it
  // below keeps Default() right for the outer handler once the inner one returns.
  MSG outer = thread.current;
  thread.current = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result = 0;
  try {
    result = wnd->WindowProc(message, wParam, lParam);
  } catch (CException* e) {
    // Handled here so that the exception does not travel through the system code that called this
    // procedure.
    result = AfterException(e, hWnd, message);
  }
  thread.current = outer;
  if (message == WM_NCDESTROY) {
    // A class whose WM_NCDESTROY handler did not reach CWnd::OnNcDestroy is unbound here all the same.
    bool stillBound = LookupWindow(hWnd).wnd == wnd;
    // Before PostNcDestroy, which may delete the object; the map must not still point to it then.
    // Up to here `wnd` was only compared, as a handler may already have deleted it.
    ForgetWindow(hWnd);
    if (stillBound) {
      wnd->m_hWnd = nullptr;
      wnd->PostNcDestroy();
    }
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A FALSE from OnWndMsg means that nobody handled the message, and whatever it left in `result`
  // is replaced.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Null when the object was bound without subclassing, or the window is no longer in the map; the
  // system's default then applies.
  WNDPROC own = LookupWindow(m_hWnd).super;
  if (own != nullptr) return CallWindowProcA(own, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message as it arrived: changing a handler's by-value arguments has no effect here,
// while changes made through a pointer such as MINMAXINFO* are seen.
LRESULT CWnd::Default() {
  const MSG& current = CurrentThreadState().current;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    // A handled command answers 1, whatever its handler did.
    result = 1;
  } else if (message == WM_NOTIFY) {
    // Without a header there is nothing to route, so a null lParam goes to default processing.
    if (lParam == 0 || !OnNotify(wParam, lParam, &result)) return FALSE;
  } else {
    const AFX_MSGMAP_ENTRY* entry = FindWindowMessageEntry(message);
    if (entry == nullptr) return FALSE;
    AFX_MSGCALL call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    // A handler may decline by returning false; the message then counts as unhandled.
    if (!entry->pfn(this, call)) return FALSE;
    result = call.result;
  }
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}

const AFX_MSGMAP_ENTRY* CWnd::FindWindowMessageEntry(UINT message) {
  // Registered messages (numbers from 0xC000 on) are looked up each time: an entry's number is set when its
  // message is registered.
  if (message >= 0xC000) return FindMessageEntry(message);
  const AFX_MSGMAP* map = GetMessageMap();
  // A small direct-mapped cache in the object; messages that share a slot simply displace each
  // other. A null entry is kept too, so messages without a handler also skip the search.
  FoundEntry& found = foundEntries_[message % kFoundEntries];
  // The map is compared as well, because GetMessageMap can answer differently while the object is
  // being constructed or destroyed.
  if (found.map != map || found.message != message) found = {map, message, 0, FindMessageEntry(message)};
  return found.entry;
}

const AFX_MSGMAP_ENTRY* CWnd::FindReflectedEntry(UINT message, UINT code) {
  const AFX_MSGMAP* map = GetMessageMap();
  // The slot depends on the code alone, so a reflected command and a reflected notification can
  // share one; comparing `message` keeps them apart.
  FoundEntry& found = foundReflected_[code % kFoundEntries];
  if (found.map != map || found.message != message || found.code != code)
    found = {map, message, code, FindCommandEntry(message, code, 0)};
  return found.entry;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  int code = HIWORD(wParam);
  if (control == nullptr) {
    code = CN_COMMAND;  // a menu command or an accelerator
  } else {
    // Compared with this window only, so notifications to other windows still get through.
    if (CurrentThreadState().lockout == m_hWnd) return TRUE;  // UpdateData runs: the notification is ignored
    // The control's own object comes first; if it handles the notification, the parent's map is
    // not searched.
    if (control != m_hWnd && ReflectToChild(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    // A control without an identifier cannot be matched by a command entry.
    if (id == 0) return FALSE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  HWND control = header->hwndFrom;
  if (control != nullptr) {
    // The result stays at the 0 that OnWndMsg set.
    if (CurrentThreadState().lockout == m_hWnd) return TRUE;
    if (control != m_hWnd && ReflectToChild(control, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  }
  AFX_NOTIFY notify{pResult, header};
  // Packs the low half of the code with WM_NOTIFY above it, to tell notifications from commands:
  // NM_CLICK, -2, becomes 0x004EFFFE.
  return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(LOWORD(header->code), WM_NOTIFY), &notify, nullptr);
}

// The point where a control class overrides the handling of its own notifications; returning FALSE
// hands the message back to the parent.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    // Only this object's map (CCmdTarget::OnCmdMsg's search): a reflected notification is not routed on to other
    // command targets.
    case WM_COMMAND: {
      const UINT reflected = WM_REFLECT_BASE + WM_COMMAND;
      const AFX_MSGMAP_ENTRY* entry = FindReflectedEntry(reflected, HIWORD(wParam));
      // Searched and called with identifier 0, since the control is itself the receiver and needs
      // no identifier.
      if (entry != nullptr && CallCommandEntry(*entry, reflected, 0, MAKELONG(HIWORD(wParam), reflected), nullptr)) {
        if (pResult != nullptr) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      const UINT reflected = WM_REFLECT_BASE + WM_NOTIFY;
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // The search uses the full 32-bit code, while the packed value below carries only its lower
      // half.
      const AFX_MSGMAP_ENTRY* entry = FindReflectedEntry(reflected, header->code);
      if (entry == nullptr) return FALSE;
      LRESULT ignored = 0;
      // The handler writes its result through this pointer, so a caller that wants none still
      // needs a place for it.
      AFX_NOTIFY notify{pResult != nullptr ? pResult : &ignored, header};
      return CallCommandEntry(*entry, reflected, 0, MAKELONG(LOWORD(header->code), reflected), &notify);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // Shifted by WM_REFLECT_BASE, the message takes the ordinary path through the control's map
      // without being mistaken for one sent to the control itself.
      return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
      if (IsCtlColorMessage(message)) return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
      return FALSE;
  }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  // Valid only during a handler, while AfxWndProc has the message stored.
  const MSG& current = CurrentThreadState().current;
  return ReflectToChild(hWndChild, current.message, current.wParam, current.lParam, pResult);
}

BOOL qor::mfc::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Permanent objects only: a temporary CWnd has no derived class's map that could answer.
  CWnd* wnd = CWnd::FromHandlePermanent(child);
  if (wnd == nullptr) return FALSE;
  AFX_MANAGE_STATE(CWndInternals::ModuleState(*wnd));
  return wnd->OnChildNotify(message, wParam, lParam, pResult);
}

// FALSE lets the message go on to be translated and dispatched; TRUE from an override consumes it.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  // Goes from the target outwards, so the innermost window has the first say and the first TRUE
  // ends the walk.
  for (HWND hwnd = pMsg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
    if (CWnd* wnd = FromHandlePermanent(hwnd)) {
      AFX_MANAGE_STATE(CWndInternals::ModuleState(*wnd));
      if (wnd->PreTranslateMessage(pMsg)) return TRUE;
    }
    // Tested after the call, so hWndStop itself is still asked. It also keeps the walk from
    // passing to a popup's owner, which ::GetParent would return.
    if (hwnd == hWndStop) break;
  }
  return FALSE;
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessageA(m_hWnd, lpMsg); }

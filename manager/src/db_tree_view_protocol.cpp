// The tree's side of the window-message protocol (see server_broadcast.h and db_tree_view.h): it answers the
// server question and serves the requests of other windows, refusing the open, clipboard and select requests
// while one of its own handlers runs (the busy member).
#include <cstring>
#include <string>

#include "busy_scope.h"
#include "copy_data_request.h"
#include "db_doc.h"
#include "db_tree_view.h"
#include "manager_app.h"
#include "server_broadcast.h"
#include "win/codepage.h"
#include "win/ole.h"
#include "win/thread.h"

using namespace qor::manager;

// Answers other windows that look for this program or ask something of it. A recognised server
// question gets this window's handle, anything else 0. OnCopyData decodes a request once and acts
// by its kind: it tests for or opens a database, selects an item, takes a definition copy or
// brings a window forward, and leaves foreign data to the base class.
LRESULT DbTreeView::OnIsServerWindow(WPARAM wParam, LPARAM lParam) {
  bool asked = (wParam == 0 && lParam == 0) || (wParam == kServerQuery && lParam == 1);
  return asked ? reinterpret_cast<LRESULT>(m_hWnd) : 0;
}

bool DbTreeView::IsOpenDatabase(const std::string& path) {
  DbDoc* doc = GetDocument();
  if (doc == nullptr || doc->m_pDatabase == nullptr) return false;
  // Paths compare as names do: byte by byte after the code page's case fold.
  return qor::win::EqualNoCase(path, doc->GetPathName().GetString());
}

BOOL DbTreeView::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* data) {
  if (data == nullptr) return FALSE;
  const CopyDataRequest request = ReadCopyDataRequest(*data);
  switch (request.kind) {
    case CopyDataRequest::kIsOpen:
      return request.readable && IsOpenDatabase(request.path) ? TRUE : FALSE;
    case CopyDataRequest::kOpen: {
      if (!request.readable) return FALSE;
      // Tested before m_busy, so asking for the database already open succeeds even while a
      // handler runs.
      if (IsOpenDatabase(request.path)) return TRUE;
      if (m_busy || request.path.empty()) return FALSE;
      // Held while the document opens, so that a request arriving meanwhile finds the tree busy.
      BusyScope busy(m_busy);
      return AfxGetApp()->OpenDocumentFile(request.path.c_str()) != nullptr ? TRUE : FALSE;
    }
    case CopyDataRequest::kDefinitionCopy:
      return TakeDefinitionCopy(request.bytes) ? TRUE : FALSE;
    case CopyDataRequest::kSelect: {
      if (m_busy) return TRUE;
      if (!request.readable) return FALSE;
      BusyScope busy(m_busy);
      return SelectItemById(request.record);
    }
    case CopyDataRequest::kBringForward: {
      CManagerApp& app = ManagerApp();
      CWnd* window = app.m_pWindowToBringForward != nullptr ? app.m_pWindowToBringForward : AfxGetMainWnd();
      ::AllowSetForegroundWindow(::GetCurrentProcessId());
      if (window != nullptr && window->GetSafeHwnd() != nullptr) {
        HWND hwnd = window->GetSafeHwnd();
        // A minimised window has to be restored as well, since becoming the foreground window does
        // not do that.
        if (::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
        if (::GetForegroundWindow() != hwnd) ::SetForegroundWindow(hwnd);
      }
      return TRUE;
    }
    case CopyDataRequest::kNotOurs:
      break;
  }
  return CTreeView::OnCopyData(pWnd, data);
}

bool DbTreeView::TakeDefinitionCopy(std::string_view bytes) {
  if (m_busy) return false;
  // Empty bytes clear the held definition instead of storing an empty array.
  if (bytes.empty()) {
    ReplaceDefinitionClipboard(nullptr);
    return true;
  }
  SAFEARRAY* copy = ::SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (copy == nullptr) return false;
  void* data = nullptr;
  if (FAILED(::SafeArrayAccessData(copy, &data))) {
    ::SafeArrayDestroy(copy);
    return false;
  }
  // The array must be unlocked after the copy and before it is handed on, because SafeArrayDestroy
  // refuses a locked one.
  std::memcpy(data, bytes.data(), bytes.size());
  ::SafeArrayUnaccessData(copy);
  // Reached only with a complete copy, so a failure above keeps the old one.
  ReplaceDefinitionClipboard(copy);
  return true;
}

// Takes ownership of the new array and destroys the one held before, so that one must not be
// passed in again; null leaves nothing held.
void DbTreeView::ReplaceDefinitionClipboard(SAFEARRAY* copy) {
  if (m_definitionClipboard != nullptr) ::SafeArrayDestroy(m_definitionClipboard);
  m_definitionClipboard = copy;
}

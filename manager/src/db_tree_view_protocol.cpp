// The tree's side of the window-message protocol (see server_broadcast.h and db_tree_view.h): it answers the
// server question and serves the requests of other windows, refusing the open, clipboard and select requests
// while one of its own handlers runs (the busy member).
#include <cstring>
#include <string>

#include "busy_scope.h"
#include "db_doc.h"
#include "db_tree_view.h"
#include "manager_app.h"
#include "server_broadcast.h"
#include "win/codepage.h"
#include "win/ole.h"
#include "win/thread.h"

namespace {

using namespace qor::manager;

// The record's bytes as a path when they hold a NUL; false for a path without one (or no data).
bool PathOf(const COPYDATASTRUCT& data, std::string* path) {
  if (data.lpData == nullptr || data.cbData == 0) return false;
  const char* bytes = static_cast<const char*>(data.lpData);
  const void* end = std::memchr(bytes, 0, data.cbData);
  if (end == nullptr) return false;
  path->assign(bytes, static_cast<const char*>(end));
  return true;
}

}  // namespace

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
  std::string path;
  switch (static_cast<std::uint32_t>(data->dwData)) {
    case kRequestIsOpen:
      return PathOf(*data, &path) && IsOpenDatabase(path) ? TRUE : FALSE;
    case kRequestOpen: {
      if (!PathOf(*data, &path)) return FALSE;
      if (IsOpenDatabase(path)) return TRUE;
      if (m_busy || path.empty()) return FALSE;
      BusyScope busy(m_busy);
      return AfxGetApp()->OpenDocumentFile(path.c_str()) != nullptr ? TRUE : FALSE;
    }
    case kRequestDefinitionCopy:
      return TakeDefinitionCopy(*data) ? TRUE : FALSE;
    case kRequestSelect: {
      if (m_busy) return TRUE;
      if (data->cbData != 4 || data->lpData == nullptr) return FALSE;
      std::int32_t record = 0;
      std::memcpy(&record, data->lpData, sizeof record);
      BusyScope busy(m_busy);
      return SelectItemById(record);
    }
    case kRequestBringForward: {
      CManagerApp& app = ManagerApp();
      CWnd* window = app.m_pWindowToBringForward != nullptr ? app.m_pWindowToBringForward : AfxGetMainWnd();
      ::AllowSetForegroundWindow(::GetCurrentProcessId());
      if (window != nullptr && window->GetSafeHwnd() != nullptr) {
        HWND hwnd = window->GetSafeHwnd();
        if (::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
        if (::GetForegroundWindow() != hwnd) ::SetForegroundWindow(hwnd);
      }
      return TRUE;
    }
    default:
      return CTreeView::OnCopyData(pWnd, data);
  }
}

bool DbTreeView::TakeDefinitionCopy(const COPYDATASTRUCT& data) {
  if (m_busy) return false;
  if (data.lpData == nullptr || data.cbData == 0) {
    ReplaceDefinitionClipboard(nullptr);
    return true;
  }
  SAFEARRAY* copy = ::SafeArrayCreateVector(VT_UI1, 0, data.cbData);
  if (copy == nullptr) return false;
  void* bytes = nullptr;
  if (FAILED(::SafeArrayAccessData(copy, &bytes))) {
    ::SafeArrayDestroy(copy);
    return false;
  }
  std::memcpy(bytes, data.lpData, data.cbData);
  ::SafeArrayUnaccessData(copy);
  ReplaceDefinitionClipboard(copy);
  return true;
}

void DbTreeView::ReplaceDefinitionClipboard(SAFEARRAY* copy) {
  if (m_definitionClipboard != nullptr) ::SafeArrayDestroy(m_definitionClipboard);
  m_definitionClipboard = copy;
}

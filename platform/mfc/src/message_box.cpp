// The framework's message boxes and the application's main window.
#include "mfc/app.h"
#include "mfc/string.h"
#include "mfc/wnd.h"

// The calling thread's active window owns the box and is disabled while it is up. With none
// active, the main window takes its place.
int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  HWND owner = ::GetActiveWindow();
  if (owner == nullptr && m_pMainWnd != nullptr) owner = m_pMainWnd->m_hWnd;
  return ::MessageBoxA(owner, lpszPrompt, m_pszAppName, nType);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBoxA(::GetActiveWindow(), lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  // The CString argument picks the text overload. A help id of -1 means none was given, so the
  // prompt's id serves: prompt 120 with -1 passes 120.
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pszAppName : nullptr;
}

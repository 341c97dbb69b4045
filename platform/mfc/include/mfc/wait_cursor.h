// CWaitCursor: the application's wait cursor for the object's lifetime (CWinApp::DoWaitCursor of the current
// module's application, remembered at construction). Nothing is shown on the headless screen; the application
// counts the cursor's users (m_nWaitCursorCount).
#pragma once

class CWinApp;

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

  // Shows the wait cursor again (after a message box, for example).
  void Restore();

 private:
  CWinApp* app_;  // borrowed; null without an application
};

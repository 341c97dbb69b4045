// CManagerApp: the item database manager's application. It binds the database library "qorDBase" and the
// resource library "qormgr.vmr", registers the document template (DbDoc in CMainFrame with DbTreeView), opens the
// database named on the command line or asks for one, and shows the main window.
//
// Start-up (InitInstance), in this order: the framework's settings under "Local AppWizard-Generated Applications"
// with a recent-file list of 4; the help path; the resource library (made the framework's resource handle); the
// database library and its six exports; the template; the command line (a path opens it, none asks for an
// existing database; a cancelled prompt or a failed open ends the program); the main window shown and taking
// dropped files. A missing library or export is told in a message box and ends the program. Every start-up failure
// is also told on the standard error ("qorMGR: ..."), naming the file.
//
// Exit (ExitInstance): the database library is freed, then (only when that worked) the resource library, then
// (only when that worked) the framework's exit runs. It answers the framework's result when the chain ran to its
// end, else 1; the program's exit status is 0 after a normal run, nonzero when start-up failed.
//
// The exports are reached only through the members below, which tests may replace (the seams of the manager's
// tests), as they may the libraries' names.
#pragma once

#include <string>

#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"

class CManagerApp : public CWinApp {
 public:
  explicit CManagerApp(LPCSTR appName = nullptr);

  BOOL InitInstance() override;
  int ExitInstance() override;

  // The manager's help: HtmlHelpA with the main window (null without one), the help path followed by the topic,
  // HH_DISPLAY_TOPIC. The arguments are not used. The help file is not looked for first.
  void ShowHelp(int, int);
  // ID_APP_ABOUT: the About box (template 100).
  afx_msg void OnAppAbout();

  // "<program's folder>\HELP\qor2d.chm", or empty (see help_path.h).
  std::string m_helpPath;
  HMODULE m_hDatabaseLibrary = nullptr;  // owned: freed by ExitInstance
  HMODULE m_hResourceLibrary = nullptr;  // owned: freed by ExitInstance
  HMODULE m_hWizardLibrary = nullptr;    // the part wizard (wizard_library.h): loaded on first use, stays loaded
  ItemImageListObject* SmallImageList = nullptr;  // the library's data
  ItemImageListObject* LargeImageList = nullptr;
  Qor7rsDeleteFn qor7rs_delete = nullptr;
  Qor7rsNewCFn qor7rs_new_c = nullptr;
  Qor7rsNewBFn qor7rs_new_b = nullptr;
  Qor7rsNewAFn qor7rs_new_a = nullptr;
  // The window the request to come forward brings up (set by the main frame); borrowed.
  CWnd* m_pWindowToBringForward = nullptr;

  // Why the last database open failed ("<path>: <reason>"), set by the document; told on the standard error when
  // start-up ends for want of a database.
  std::string m_openFailure;

  // The libraries' names as LoadLibraryA takes them.
  std::string m_resourceLibraryName = "qormgr.vmr";
  std::string m_databaseLibraryName = "qorDBase.dll";

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  bool LoadDatabaseLibrary();
};

// The manager's application (the current module's, which must be a CManagerApp).
CManagerApp& ManagerApp();

// A message box of two strings of the resource library (a missing string: an empty text), owned by the main
// window (none without one); answers the button pressed.
int ShowManagerMessage(UINT captionId, UINT textId, UINT style);
// The WM_HELP handling of the manager's dialogs, and of its frames, views and pages: the manager's help; TRUE.
BOOL HelpOnDialog(HELPINFO* info);
BOOL HelpOnWindow(HELPINFO* info);

// The registered message "RM_IS_SERVER_WINDOW" (registered before the program starts).
UINT RegisterServerMessage();
extern const UINT RM_IS_SERVER_WINDOW;

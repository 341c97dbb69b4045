// The manager's application (see manager_app.h).
#include "manager_app.h"

#include <cstdio>

#include "db_doc.h"
#include "db_tree_view.h"
#include "help_path.h"
#include "item_property_frame.h"
#include "main_frame.h"
#include "manager_command_line.h"
#include "manager_ids.h"
#include "win/help.h"
#include "win/module.h"

// Windows gives each program that registers this string the same number, but one known only at run
// time, so a static initialiser sets it and it cannot be a case label.
const UINT RM_IS_SERVER_WINDOW = RegisterServerMessage();

UINT RegisterServerMessage() { return ::RegisterWindowMessageA("RM_IS_SERVER_WINDOW"); }

BEGIN_MESSAGE_MAP(CManagerApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, &CManagerApp::OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

namespace {

// The About box: its only handling of its own is help.
class AboutDlg : public CDialog {
 public:
  AboutDlg() : CDialog(MAKEINTRESOURCEA(IDD_ABOUTBOX)) {}

 protected:
  afx_msg BOOL OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AboutDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

// The export of that name, as the type asked for; null when the library lacks it.
// A start-up failure on the standard error, for whoever started the program without a screen.
void TellStartFailure(const std::string& why) { std::fprintf(stderr, "qorMGR: %s\n", why.c_str()); }

// T must match the export's real type, since the cast is unchecked. For the two image lists the
// address found is that of the data itself. A null passes through for the caller to test.
template <typename T>
T Export(HMODULE library, const char* name) {
  return reinterpret_cast<T>(::GetProcAddress(library, name));
}

}  // namespace

CManagerApp::CManagerApp(LPCSTR appName) : CWinApp(appName) {}

// AfxGetApp knows the application only once its constructor has run, so static initialisers that
// may run earlier must not call this.
CManagerApp& ManagerApp() { return *static_cast<CManagerApp*>(AfxGetApp()); }

BOOL CManagerApp::InitInstance() {
  // The key comes first because LoadStdProfileSettings reads the recent-file list from wherever
  // SetRegistryKey has pointed the profile.
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);

  char program[512] = {};
  DWORD length = ::GetModuleFileNameA(nullptr, program, sizeof program);
  // A path too long for the buffer returns 512 and a failure returns 0; both hand on an empty path
  // instead of a cut one, while a length up to 511 is used whole.
  m_helpPath = qor::manager::HelpPathFor(std::string_view(program, length < sizeof program ? length : 0));

  // This library goes first because later message boxes and the document template take their
  // resources from it. Its own failure therefore needs literal text, where LoadDatabaseLibrary can
  // use string IDs.
  m_hResourceLibrary = ::LoadLibraryA(m_resourceLibraryName.c_str());
  if (m_hResourceLibrary == nullptr) {
    TellStartFailure("cannot load the resource library " + m_resourceLibraryName + " (it belongs beside the program)");
    AfxMessageBox("Can`t load resource library. Check out for qormgr.vmr", MB_ICONHAND);
    return FALSE;
  }
  AfxSetResourceHandle(m_hResourceLibrary);

  if (!LoadDatabaseLibrary()) return FALSE;

  // Set before ProcessShellCommand, which creates the view.
  DbTreeView::s_makePropertyFrame = &CPFrame::Make;
  AddDocTemplate(new CSingleDocTemplate(IDR_MANAGER, RUNTIME_CLASS(DbDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(DbTreeView)));
  qor::manager::DatabaseCommandLine commandLine;
  ParseCommandLine(commandLine);
  // The document fills this in when an open fails, so text found after ProcessShellCommand belongs
  // to this start-up, and an empty string selects the fallback reason.
  m_openFailure.clear();
  if (!ProcessShellCommand(commandLine)) {
    TellStartFailure(!m_openFailure.empty() ? m_openFailure : std::string("no database was chosen"));
    return FALSE;
  }

  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  m_pMainWnd->DragAcceptFiles(TRUE);
  return TRUE;
}

// The handle stays in its member even when an export is missing, so ExitInstance can still free
// the library.
bool CManagerApp::LoadDatabaseLibrary() {
  m_hDatabaseLibrary = ::LoadLibraryA(m_databaseLibraryName.c_str());
  if (m_hDatabaseLibrary == nullptr) {
    TellStartFailure("cannot load the item database library " + m_databaseLibraryName +
                     " (it belongs beside the program)");
    AfxMessageBox(IDS_NO_DATABASE_LIBRARY, MB_ICONHAND);
    return false;
  }
  // All six are needed, qor7rs_new_a too although it is never called; the library stays until ExitInstance.
  SmallImageList = Export<ItemImageListObject*>(m_hDatabaseLibrary, "SmallImageList");
  LargeImageList = Export<ItemImageListObject*>(m_hDatabaseLibrary, "LargeImageList");
  qor7rs_delete = Export<Qor7rsDeleteFn>(m_hDatabaseLibrary, "qor7rs_delete");
  qor7rs_new_c = Export<Qor7rsNewCFn>(m_hDatabaseLibrary, "qor7rs_new_c");
  qor7rs_new_b = Export<Qor7rsNewBFn>(m_hDatabaseLibrary, "qor7rs_new_b");
  qor7rs_new_a = Export<Qor7rsNewAFn>(m_hDatabaseLibrary, "qor7rs_new_a");
  if (!SmallImageList || !LargeImageList || !qor7rs_delete || !qor7rs_new_c || !qor7rs_new_b || !qor7rs_new_a) {
    // The two arrays are paired by index, so a new export needs an entry at the same place in both
    // and a larger loop bound. With the second and sixth missing, the text ends in
    // "LargeImageList, qor7rs_new_a".
    const char* names[] = {"SmallImageList", "LargeImageList", "qor7rs_delete", "qor7rs_new_c", "qor7rs_new_b",
                           "qor7rs_new_a"};
    const bool found[] = {SmallImageList != nullptr, LargeImageList != nullptr, qor7rs_delete != nullptr,
                          qor7rs_new_c != nullptr,   qor7rs_new_b != nullptr,   qor7rs_new_a != nullptr};
    std::string missing;
    for (int i = 0; i < 6; ++i) {
      if (!found[i]) missing += (missing.empty() ? "" : ", ") + std::string(names[i]);
    }
    TellStartFailure("the item database library " + m_databaseLibraryName + " lacks " + missing);
    AfxMessageBox(IDS_DATABASE_LIBRARY_INCOMPLETE, MB_ICONHAND);
    return false;
  }
  return true;
}

// Each handle is cleared once freed, so a repeated call skips it; a failed free returns at once
// with its handle still set.
int CManagerApp::ExitInstance() {
  if (m_hDatabaseLibrary != nullptr) {
    if (!::FreeLibrary(m_hDatabaseLibrary)) return 1;
    m_hDatabaseLibrary = nullptr;
  }
  if (m_hResourceLibrary != nullptr) {
    if (!::FreeLibrary(m_hResourceLibrary)) return 1;
    m_hResourceLibrary = nullptr;
    // The framework's resource handle still names the module just freed, so it goes back to the
    // program's own before CWinApp::ExitInstance runs.
    AfxSetResourceHandle(AfxGetInstanceHandle());
  }
  return CWinApp::ExitInstance();
}

void CManagerApp::ShowHelp(int, int) {
  std::string topic = m_helpPath + qor::manager::kHelpTopic;
  ::HtmlHelpA(m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr, topic.c_str(), HH_DISPLAY_TOPIC, 0);
}

void CManagerApp::OnAppAbout() {
  AboutDlg about;
  about.DoModal();
}

int ShowManagerMessage(UINT captionId, UINT textId, UINT style) {
  CString caption;
  CString text;
  caption.LoadString(captionId);
  text.LoadString(textId);
  CWnd* main = AfxGetMainWnd();
  return ::MessageBoxA(main != nullptr ? main->GetSafeHwnd() : nullptr, text, caption, style);
}

BOOL HelpOnDialog(HELPINFO*) {
  ManagerApp().ShowHelp(0, 0);
  return TRUE;
}

BOOL HelpOnWindow(HELPINFO*) {
  ManagerApp().ShowHelp(0, 0);
  return TRUE;
}

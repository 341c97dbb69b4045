// The application object: CWinApp, one per module.
//
// A module (the program, or a deliverable loaded into it) declares one global object of a class derived from
// CWinApp. Its construction registers it with the module's own state (AFX_MODULE_STATE::m_pCurrentWinApp, read by
// AfxGetApp while that state is current): the constructor's last argument defaults to AfxGetStaticModuleState(),
// which is evaluated in the module that defines the object and so names that module's own state. Its destruction
// removes it again.
//
// Start and end of a shared object's application: the per-module library `qormfc_module` declares the module's entry
// point (QOR_MODULE_ENTRY_POINT), which LoadLibraryA calls once the object is loaded and all of its static objects
// are constructed, and FreeLibrary again before it is unloaded (see win/module.h). The entry point:
//   - on DLL_PROCESS_ATTACH: sets the state's instance handle (and its resource handle when none is set yet) to the
//     module, fills the application's m_hInstance, m_pszExeName, m_pszAppName and m_pszProfileName, then calls
//     InitInstance with the module's state current. FALSE (or an exception leaving InitInstance) calls ExitInstance
//     and fails the load.
//   - on DLL_PROCESS_DETACH: calls ExitInstance, with the module's state current, when InitInstance had succeeded.
// A module without an application object only has its handles set. A shared object opened without LoadLibraryA is
// not started. An executable's application is started by AfxWinMain (mfc/win_main.h).
//
// Texts: m_pszAppName, m_pszExeName, m_pszProfileName and m_pszRegistryKey are owned by the application, allocated
// with malloc and freed by its destructor. Code that replaces one frees the old text and assigns a malloc'd copy (as framework code
// does: free((void*)m_pszProfileName); m_pszProfileName = strdup(...)).
//
// The main window: m_pMainWnd (borrowed) is the window AfxGetMainWnd answers and that owns the framework's message
// boxes. When it is destroyed the pointer is cleared, and for the executable's application the thread's loop is
// ended (WM_QUIT).
//
// The executable's message loop: Run pumps the thread's messages (through the framework's pre-translation and the
// dialogs' keyboard handling) until WM_QUIT, calling OnIdle whenever the queue runs dry, and answers ExitInstance.
// Idle processing starts again after each message that IsIdleMessage accepts (all but WM_PAINT and the system
// timer), so repainting what idle processing invalidated does not start it again.
// OnIdle's first call after a message brings the main window's command states up to date (WM_IDLEUPDATECMDUI to the
// window and its descendants: a frame's menu items, mfc/frame_wnd.h). With the UI driver of the window layer, the
// driver acts one step at a time when the queue is empty after idle processing, and the loop ends by itself when
// the driver has nothing left to do. When the
// loop ends with the main window still open, the window is closed as a person would close it (WM_CLOSE, then
// DestroyWindow if it is still there), so that its close and destroy handlers always run before ExitInstance.
//
// Settings: after SetRegistryKey("Company") the profile functions read and write the current user's registry
// (win/registry.h) under "Software\Company\<application name>\<section>": integers as REG_DWORD, texts as
// REG_SZ. Without a registry key they read and write the settings file m_pszProfileName (win/profile.h). Reading
// never creates a key; a value of another type reads as missing. (win/profile.h's macros make the members'
// names GetProfileStringA, GetProfileIntA and WriteProfileStringA wherever this header is seen, as on Windows.)
//
// Documents: the application owns its document templates (AddDocTemplate). ParseCommandLine reads m_lpCmdLine
// (mfc/command_line_info.h); ProcessShellCommand opens the file named there (OpenDocumentFile) or, without one,
// runs File New, and fails when that left no main window. OnFileNew opens a new document of the first template,
// OnFileOpen asks for a file (DoPromptFileName) and opens it. CloseAllDocuments closes every document, and with
// them their frames: closing the main window's document ends the loop. The application's own message map routes
// the recent-file items (ID_FILE_MRU_FILE1 ...) and ID_APP_EXIT; a program maps ID_FILE_NEW and ID_FILE_OPEN to
// OnFileNew and OnFileOpen itself. LoadStdProfileSettings reads the recent-file list (mfc/recent_file_list.h);
// every file opened is added to it and the list is written back at once (a list that cannot be written is told
// with a message box; it goes on serving this run).
//
// Not done here: a CWinThread of its own (the application is the thread object of the executable), the
// application title from the AFX_IDS_APP_TITLE string, binary profile
// entries, help, several templates to choose from (the first one serves File New), the wait cursor's picture
// (the count is kept; nothing is shown).
#pragma once

#include <memory>
#include <vector>

#include "mfc/cmd_target.h"
#include "mfc/module_state.h"
#include "mfc/object.h"
#include "mfc/string.h"
#include "win/message_box.h"
#include "win/messages.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/types.h"
#include "win/window.h"

class CCmdUI;
class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;

// The framework's string ids for the file prompt's title.
constexpr UINT AFX_IDS_OPENFILE = 0xF000;
constexpr UINT AFX_IDS_SAVEFILE = 0xF001;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // `appName` null: the application is named after its module (m_pszExeName). One application per module; the
  // state is the module's own (leave the default).
  explicit CWinApp(LPCSTR appName = nullptr, AFX_MODULE_STATE* moduleState = AfxGetStaticModuleState());
  ~CWinApp() override;

  // The module's start-up work; TRUE to go on. The framework's own does nothing and answers TRUE.
  virtual BOOL InitInstance();
  // The module's shut-down work; the result is the module's exit code. The framework's own answers 0.
  virtual int ExitInstance();

  // The executable's message loop (see above); answers ExitInstance's result.
  virtual int Run();
  // Idle processing, lCount counting the calls since the last message; answers whether more is wanted. The
  // framework's own frees the thread's temporary objects at the first call and wants no more.
  virtual BOOL OnIdle(LONG lCount);
  // Whether idle processing runs again after the message (see above).
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // Counts the wait cursor's users (nCode 1: one more, -1: one less, 0: show it again).
  virtual void DoWaitCursor(int nCode);

  // ---- settings ----
  // Settings go to the registry from now on, under the company name given (or the string resource of that id);
  // m_pszProfileName becomes the application's name.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  // "Software\<key>\<profile name>" of the current user, and a section below it, created when missing and
  // opened for reading and writing; the caller closes them (RegCloseKey). Null without a registry key or on
  // failure.
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCTSTR lpszSection);
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  [[nodiscard]] BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  // A null value removes the entry; a null entry removes the whole section.
  [[nodiscard]] BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

  // ---- documents (see above) ----
  // The application owns the template from now on; its document strings are read now.
  void AddDocTemplate(CDocTemplate* pTemplate);
  // Opens the path in the first template's document; null when it was not opened.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  // Closes every document of every template.
  void CloseAllDocuments(BOOL bEndSession);
  BOOL SaveAllModified();
  // The file prompt (open or save) with the title of string nIDSTitle (the framework's own texts for
  // AFX_IDS_OPENFILE and AFX_IDS_SAVEFILE), the filter of the template's document strings (all templates' when
  // null) and "All Files (*.*)". TRUE with the chosen path in fileName; FALSE when cancelled.
  BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                        CDocTemplate* pTemplate);
  // Reads the recent-file list of nMaxMRU entries (0: none is kept).
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  // The recent-file list, or null before LoadStdProfileSettings.
  CRecentFileList* GetRecentFileList() const { return recentFiles_.get(); }

  void OnFileNew();
  void OnFileOpen();
  // Opens recent file nID - ID_FILE_MRU_FILE1; a file that no longer opens leaves the list.
  BOOL OnOpenRecentFile(UINT nID);
  void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
  // Closes the main window as a user does (WM_CLOSE).
  void OnAppExit();

  // The framework's message box (AfxMessageBox): owned by the active window or the main window, captioned with
  // the application's name.
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  // The application's main window (borrowed; see above).
  CWnd* m_pMainWnd = nullptr;
  // The company name given to SetRegistryKey (owned, malloc'd as the other texts), or null.
  LPCSTR m_pszRegistryKey = nullptr;
  // Users of the wait cursor.
  int m_nWaitCursorCount = 0;

  // The module the application belongs to, once it is attached.
  HINSTANCE m_hInstance = nullptr;
  // The application's name: the constructor's, else the module's file name without folder and extension.
  LPCSTR m_pszAppName = nullptr;
  // The module's file name without folder and extension ("ENVLOADR" for ".../ENVLOADR.DLL").
  LPCSTR m_pszExeName = nullptr;
  // The application's settings file: m_pszExeName followed by ".INI", a bare name (a settings file of the profile
  // folder, see win/profile.h).
  LPCSTR m_pszProfileName = nullptr;
  // The executable's command line after the program's name (the arguments joined by blanks, those with blanks
  // quoted; empty for none) and how its main window is to be shown; set by AfxWinMain, left for a shared object.
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

 private:
  friend BOOL AfxModuleEntryPoint(AFX_MODULE_STATE* moduleState, HINSTANCE instance, DWORD reason);
  friend int AfxWinMain(int argc, char** argv, const struct AfxWinMainOptions& options);

  // Closes the main window, when one is still open, as described above.
  void CloseMainWindow();
  // Fills the names above from the module's file name (those still null).
  void SetCurrentHandles(HINSTANCE instance);

  DECLARE_MESSAGE_MAP()

  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  std::unique_ptr<CRecentFileList> recentFiles_;
  AFX_MODULE_STATE* moduleState_;  // borrowed: the module's own state outlives its application
  bool running_ = false;           // InitInstance succeeded: ExitInstance is owed at the detach
};

// A message box with the application's name as its caption (nType as given); owned by the active window, else
// the main window. The string-resource form loads the text from the current resource handle (an empty text when
// there is no such string). Answers the button chosen.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
// The current module's application's main window, or null.
CWnd* AfxGetMainWnd();
// The current module's application's name, or null without an application.
LPCTSTR AfxGetAppName();

// The framework's part of a shared object's entry point: what the entry point of `qormfc_module` does for the module
// whose state it passes (see above). TRUE, except for an attach whose InitInstance failed.
BOOL AfxModuleEntryPoint(AFX_MODULE_STATE* moduleState, HINSTANCE instance, DWORD reason);

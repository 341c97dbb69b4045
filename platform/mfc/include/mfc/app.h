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
// not started. An executable's application is started by the program's own start-up code, which is not here.
//
// Texts: m_pszAppName, m_pszExeName and m_pszProfileName are owned by the application, allocated with malloc and
// freed by its destructor. Code that replaces one frees the old text and assigns a malloc'd copy (as framework code
// does: free((void*)m_pszProfileName); m_pszProfileName = strdup(...)).
//
// Not done here: the thread and message-loop side of the application (CWinThread, Run, OnIdle, PreTranslateMessage,
// message maps), the executable's start-up (AfxWinMain), the application title from the AFX_IDS_APP_TITLE string,
// the registry key and the profile functions of the application (SetRegistryKey, GetProfileString, ...), help and
// document templates.
#pragma once

#include "mfc/module_state.h"
#include "mfc/object.h"
#include "win/types.h"

class CWinApp : public CObject {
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

  // The module the application belongs to, once it is attached.
  HINSTANCE m_hInstance = nullptr;
  // The application's name: the constructor's, else the module's file name without folder and extension.
  LPCSTR m_pszAppName = nullptr;
  // The module's file name without folder and extension ("ENVLOADR" for ".../ENVLOADR.DLL").
  LPCSTR m_pszExeName = nullptr;
  // The application's settings file: m_pszExeName followed by ".INI", a bare name (a settings file of the profile
  // folder, see win/profile.h).
  LPCSTR m_pszProfileName = nullptr;

 private:
  friend BOOL AfxModuleEntryPoint(AFX_MODULE_STATE* moduleState, HINSTANCE instance, DWORD reason);

  // Fills the names above from the module's file name (those still null).
  void SetCurrentHandles(HINSTANCE instance);

  AFX_MODULE_STATE* moduleState_;  // borrowed: the module's own state outlives its application
  bool running_ = false;           // InitInstance succeeded: ExitInstance is owed at the detach
};

// The framework's part of a shared object's entry point: what the entry point of `qormfc_module` does for the module
// whose state it passes (see above). TRUE, except for an attach whose InitInstance failed.
BOOL AfxModuleEntryPoint(AFX_MODULE_STATE* moduleState, HINSTANCE instance, DWORD reason);

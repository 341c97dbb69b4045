/*
 * Ties an application object to its module's state and runs its start and end when the module is
 * loaded and unloaded. Construction registers the object in that state, where the entry point
 * later finds it. On attach the entry point records the handles, fills in missing names and calls
 * InitInstance; on detach it calls ExitInstance, but only after a successful start, which running_
 * remembers.
 */
#include "mfc/app.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app_texts.h"
#include "mfc/doc_template.h"
#include "mfc/recent_file_list.h"
#include "mfc/exceptions.h"
#include "win/module.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

LPCSTR Duplicate(const std::string& text) { return qor::mfc::DuplicateText(text); }

void Release(LPCSTR& text) { qor::mfc::ReleaseText(text); }

// The module's file name without its folder and its extension.
std::string ModuleBaseName(HINSTANCE instance) {
  char path[1024];
  DWORD n = GetModuleFileNameA(instance, path, sizeof path);
  // A path that fills the buffer may be cut short, so it gives an empty name.
  std::string name(path, n < sizeof path ? n : 0);
  std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // Only the last extension goes, and a leading dot stays: "/lib/a.b.so" gives "a.b", ".so" stays
  // ".so".
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// Runs a step of the application; an exception leaving it counts as a failure.
template <typename Step>
bool Guarded(Step step) {
  try {
    return step();
  } catch (CException* e) {
    // Framework exceptions are thrown by pointer, so the catcher must free them.
    e->Delete();
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace

CWinApp::CWinApp(LPCSTR appName, AFX_MODULE_STATE* moduleState) : moduleState_(moduleState) {
  if (appName != nullptr) m_pszAppName = Duplicate(appName);
  moduleState_->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
  // A later application may have taken the slot; its registration is left alone.
  if (moduleState_->m_pCurrentWinApp == this) moduleState_->m_pCurrentWinApp = nullptr;
  Release(m_pszAppName);
  Release(m_pszExeName);
  Release(m_pszProfileName);
  Release(m_pszRegistryKey);
  std::free(m_lpCmdLine);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::SetCurrentHandles(HINSTANCE instance) {
  m_hInstance = instance;
  std::string exeName = ModuleBaseName(instance);
  // Names already set are kept. The executable name comes first because the other two defaults
  // derive from it.
  if (m_pszExeName == nullptr) m_pszExeName = Duplicate(exeName);
  if (m_pszAppName == nullptr) m_pszAppName = Duplicate(m_pszExeName);
  if (m_pszProfileName == nullptr) m_pszProfileName = Duplicate(std::string(m_pszExeName) + ".INI");
}

BOOL AfxModuleEntryPoint(AFX_MODULE_STATE* moduleState, HINSTANCE instance, DWORD reason) {
  CWinApp* app = moduleState->m_pCurrentWinApp;
  switch (reason) {
    case DLL_PROCESS_ATTACH: {
      moduleState->m_hCurrentInstanceHandle = instance;
      if (moduleState->m_hCurrentResourceHandle == nullptr) moduleState->m_hCurrentResourceHandle = instance;
      if (app == nullptr) return TRUE;
      AFX_MANAGE_STATE(moduleState);
      bool started = Guarded([&] {
        app->SetCurrentHandles(instance);
        return app->InitInstance() != FALSE;
      });
      if (!started) {
        // ExitInstance also follows a failed start; running_ stays false, so detach won't call it
        // again.
        Guarded([&] {
          app->ExitInstance();
          return true;
        });
        return FALSE;
      }
      app->running_ = true;
      return TRUE;
    }
    case DLL_PROCESS_DETACH:
      if (app != nullptr && app->running_) {
        AFX_MANAGE_STATE(moduleState);
        app->running_ = false;
        Guarded([&] {
          app->ExitInstance();
          return true;
        });
      }
      return TRUE;
    default:
      return TRUE;
  }
}

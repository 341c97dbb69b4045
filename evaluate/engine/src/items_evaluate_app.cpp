/*
 * Loads the library's resource module at start-up and frees it at the end. InitInstance fills the
 * handle that ExitInstance and the destructor give back, and Current finds the application object
 * through the module state. ScopedLibraryResources uses that object to make the module the
 * resource source for one scope.
 */
#include "evaluate/items_evaluate_app.h"

#include "evaluate/library_functions.h"
#include "file_io.h"
#include "warning_box.h"
#include "win/module.h"

BOOL CQvItemsEvaluateApp::InitInstance() {
  if (m_hResourceLibrary == nullptr) {
    std::string path;
    GetLibraryDirectory(path);
    path += kResourceLibraryName;
    // Only the file itself: the loader would take "QvItemsEvaluate.so", this very library, for a missing one.
    if (qor::evaluate::FileExists(path.c_str())) m_hResourceLibrary = LoadLibraryA(path.c_str());
    if (m_hResourceLibrary == nullptr) {
      qor::evaluate::ShowWarningBox("Error\nCan\xB4t find QvItemsEvaluate.vmr!", "QvItemsEvaluate");
    }
  }
  return CWinApp::InitInstance();
}

int CQvItemsEvaluateApp::ExitInstance() {
  FreeResourceLibrary();
  return CWinApp::ExitInstance();
}

CQvItemsEvaluateApp::~CQvItemsEvaluateApp() { FreeResourceLibrary(); }

void CQvItemsEvaluateApp::FreeResourceLibrary() {
  if (m_hResourceLibrary != nullptr) FreeLibrary(m_hResourceLibrary);
  // Cleared so that the destructor, running after ExitInstance, does not free the module a second
  // time.
  m_hResourceLibrary = nullptr;
}

CQvItemsEvaluateApp* CQvItemsEvaluateApp::Current() {
  return dynamic_cast<CQvItemsEvaluateApp*>(AfxGetStaticModuleState()->m_pCurrentWinApp);
}

namespace qor::evaluate {

ScopedLibraryResources::ScopedLibraryResources() : previous_(AfxGetResourceHandle()) {
  const CQvItemsEvaluateApp* app = CQvItemsEvaluateApp::Current();
  if (app != nullptr && app->ResourceLibrary() != nullptr) {
    AfxSetResourceHandle(app->ResourceLibrary());
    switched_ = true;
  }
}

ScopedLibraryResources::~ScopedLibraryResources() {
  // Without a switch the handle is left alone, as when no resource module was loaded.
  if (switched_) AfxSetResourceHandle(previous_);
}

}  // namespace qor::evaluate

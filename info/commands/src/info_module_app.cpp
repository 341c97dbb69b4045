/*
 * Starts and ends the module's application object. InitInstance finds the resource library beside
 * the module's own file, makes it the current source of resources and fills the icon and image
 * lists from it; ExitInstance undoes this through FreeResources. The resource handle that was
 * current before is kept in between, so that it can be put back before the library is unloaded.
 * Each early return of FALSE comes before that handle is switched.
 */
#include "info/info_module_app.h"

#include "host_api/host_binding.h"
#include "info/item_info_dialogs.h"
#include "info/module_context.h"
#include "mfc/module_state.h"
#include "win/file_system.h"
#include "win/imagelist.h"
#include "win/resource.h"

namespace {

constexpr const char* kModuleName = "QOR_INFO.CRX";
constexpr DWORD kPathSize = 260;
constexpr UINT kModuleIcon = 1001;
// An icon's place here becomes its index in m_colourImages, so the order counts: 1032 is image 0
// and 5008 is image 10.
constexpr UINT kColourIcons[] = {1032, 1027, 1028, 1029, 1030, 1031, 1026, 1025, 5006, 5007, 5008};
constexpr UINT kLineTypeBitmap = 101;

}  // namespace

// A name of 8 characters or fewer gives an empty path, which InitInstance treats as a failure.
std::string CInfoModuleApp::ResourceLibraryPath(const std::string& moduleFileName) {
  if (moduleFileName.size() <= 8) return {};
  return moduleFileName.substr(0, moduleFileName.size() - 3) + "VMR";
}

CInfoModuleApp::CInfoModuleApp() = default;
CInfoModuleApp::~CInfoModuleApp() = default;

BOOL CInfoModuleApp::InitInstance() {
  HMODULE self = GetModuleHandleA(kModuleName);
  if (self == nullptr) return FALSE;
  char fileName[kPathSize + 1] = {};
  GetModuleFileNameA(self, fileName, kPathSize);
  const std::string resourcePath = ResourceLibraryPath(fileName);

  const Export2D* host = GetHostExports();
  if (host == nullptr) return FALSE;
  theModuleContext.ChooseRegistryRoots(host->IsLT != 0);

  // Only the file itself: the loader would take this very module for a missing "QOR_INFO.VMR".
  if (resourcePath.empty() || GetFileAttributesA(resourcePath.c_str()) == INVALID_FILE_ATTRIBUTES) return FALSE;
  m_resourceLibrary = LoadModuleBesideHost(resourcePath.c_str());
  if (m_resourceLibrary == nullptr) return FALSE;
  m_previousResources = AfxGetResourceHandle();
  AfxSetResourceHandle(m_resourceLibrary);

  m_moduleIcon = LoadIconA(m_resourceLibrary, MAKEINTRESOURCEA(kModuleIcon));
  m_colourImages.Create(12, 12, ILC_COLOR24 | ILC_MASK, 8, 8);
  for (UINT id : kColourIcons) m_colourImages.Add(LoadIconA(m_resourceLibrary, MAKEINTRESOURCEA(id)));
  m_lineTypeImages.Create(kLineTypeBitmap, 48, 48, RGB(255, 0, 0));
  return CWinApp::InitInstance();
}

int CInfoModuleApp::ExitInstance() {
  // The dialog goes first, while the resource library is still loaded.
  m_infoDialog.reset();
  m_keyValues.Clear();
  FreeResources();
  return CWinApp::ExitInstance();
}

void CInfoModuleApp::FreeResources() {
  m_colourImages.DeleteImageList();
  m_lineTypeImages.DeleteImageList();
  if (m_previousResources != nullptr) AfxSetResourceHandle(m_previousResources);
  m_previousResources = nullptr;
  if (m_resourceLibrary != nullptr) FreeLibrary(m_resourceLibrary);
  m_resourceLibrary = nullptr;
}

CInfoModuleApp* CInfoModuleApp::Current() {
  // Null when the current application is of another class, so callers test the result.
  return dynamic_cast<CInfoModuleApp*>(AfxGetModuleState()->m_pCurrentWinApp);
}

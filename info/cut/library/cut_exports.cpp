// The info module's exported commands of the sewer profile cut and the settings window, each run in the module's
// framework state.
#include "cut/settings_dlg.h"
#include "mfc/module_state.h"

extern "C" {

__attribute__((visibility("default"))) int QOR_SET(HWND owner) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return RunSettingsWindow(owner);
}

}  // extern "C"

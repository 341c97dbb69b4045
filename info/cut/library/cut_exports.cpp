// The info module's exported commands of the sewer profile cut and the settings window, each run in the module's
// framework state.
#include "cut/cut_command.h"
#include "cut/settings_dlg.h"
#include "mfc/module_state.h"

extern "C" {

__attribute__((visibility("default"))) int QOR_SET(HWND owner) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return RunSettingsWindow(owner);
}

__attribute__((visibility("default"))) int QOR_CUT(HWND owner, ItemRecordset* database, int unitsPerMetre,
                                                  double scale, const char* layer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return RunCut(owner, database, unitsPerMetre, scale, layer);
}

__attribute__((visibility("default"))) int QOR_CUT_NEWENTRY() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return RunCutNewEntry();
}

}  // extern "C"

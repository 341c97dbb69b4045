// The description commands as the host calls them: each switches into the module's state first.
#include "info/description_command.h"
#include "info/shelf_description.h"
#include "mfc/module_state.h"

#define QOR_INFO_EXPORT extern "C" __attribute__((visibility("default")))

QOR_INFO_EXPORT int QOR_DESC(HWND owner, ItemRecordset* database, int units, double scale, const char* layer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return RunDescription(owner, database, units, scale, layer, true);
}

QOR_INFO_EXPORT int QOR_DESC_MULTIPLE(int argc, char** argv) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return DescribeRepeatedly(argc, argv);
}

QOR_INFO_EXPORT int QOR_DESC_EX(HWND owner, int units, double scale, const char* layer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  (void)layer;  // the layer comes from the description settings
  return DescribeOnShelf(owner, units, scale);
}

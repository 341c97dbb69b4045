// The item information commands as the host calls them: each switches into the module's state first.
#include "host_api/item_recordset.h"
#include "info/info_module_app.h"
#include "info/item_info.h"
#include "mfc/module_state.h"

#define QOR_INFO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// May be null, so each caller tests the result before dereferencing it and answers -1 without an
// application object.
CInfoModuleApp* App() { return CInfoModuleApp::Current(); }

}  // namespace

QOR_INFO_EXPORT int QOR_INFO(HWND owner, unsigned mode) {
  // The guard restores the caller's state only when the function returns, so the call in the
  // return expression still runs in the module's state.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CInfoModuleApp* app = App();
  return app != nullptr ? ReadItemInfo(*app, owner, mode) : -1;
}

QOR_INFO_EXPORT int QOR_SHOW_INFO(HWND owner, ItemRecordset* database) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CInfoModuleApp* app = App();
  // ShowItemInfo is not reached on this path, so the recordset's reference is released here.
  if (app == nullptr) {
    if (database != nullptr) database->Release();
    return -1;
  }
  return ShowItemInfo(*app, owner, database);
}

QOR_INFO_EXPORT int QorInfo() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CInfoModuleApp* app = App();
  return app != nullptr ? ItemInfoLoop(*app) : -1;
}

// Needs no state switch: it touches nothing and returns 0.
QOR_INFO_EXPORT int QOR_INFO_MULTIPLE() { return 0; }

// The item picker's exports: a caller outside the module lets the user choose one item of a short list. A module that
// cannot run them says why on the host's command line and answers that nothing was chosen.
#include "mfc/module_state.h"
#include "route/item_select_dialog.h"
#include "route/route_module_app.h"

#define ROUTE_EXPORT extern "C" __attribute__((visibility("default")))

// (parent, title, database, out record id, record ids, count) -> true with *outRecordId set when a record was
// chosen. The database stays the caller's.
ROUTE_EXPORT bool selectDBItem(HWND parent, const char* title, ItemRecordset* recordset, int* outRecordId,
                               const int* recordIds, int count) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!TellNotReady(true)) return false;
  const int chosen = SelectDatabaseItem(parent, title, recordset, recordIds, count);
  if (chosen == 0 || outRecordId == nullptr) return false;
  *outRecordId = chosen;
  return true;
}

// (parent, title, database, out text ID (an item ID and its zero), text IDs, count) -> true when one was chosen.
ROUTE_EXPORT bool selectDBItemID(HWND parent, const char* title, ItemRecordset* recordset, char* outTextId,
                                 const char* const* textIds, unsigned count) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!TellNotReady(true)) return false;
  return SelectDatabaseItemId(parent, title, recordset, outTextId, textIds, count);
}

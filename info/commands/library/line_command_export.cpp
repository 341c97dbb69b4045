// QOR_LIN: the line-description command as the host calls it (info/line_command.h).
#include <exception>

#include "info/line_command.h"
#include "mfc/exceptions.h"
#include "mfc/module_state.h"

extern "C" {

extern int bReturnOnCancel;

__attribute__((visibility("default"))) int QOR_LIN(HWND owner, ItemRecordset* database, int units, double scale) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Nothing may unwind into the host.
  try {
    return DescribeLines(owner, database, units, scale, bReturnOnCancel == 0 ? 1 : 0);
  } catch (CException* e) {
    e->Delete();
  } catch (const std::exception&) {
  }
  return -1;
}

}  // extern "C"

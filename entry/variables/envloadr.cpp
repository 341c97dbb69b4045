// The variables library's one export.
#include <exception>

#include "mfc/exceptions.h"
#include "mfc/module_state.h"
#include "variables_app.h"
#include "variables_file.h"

// Reads (mode 1) or writes (any other mode) the variable `key` of the user's variables file; see
// qor::entry::ReadOrWriteVariable. For a read the caller's buffer holds at least 500 bytes.
extern "C" __attribute__((visibility("default"))) int envloadr(const char* key, char* buffer, int mode) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  try {
    // No path when the library was not started by its entry point (opened without LoadLibraryA).
    const auto* app = static_cast<const CVariablesApp*>(AfxGetApp());
    if (app != nullptr && !app->DataFilePath().empty()) {
      return qor::entry::ReadOrWriteVariable(app->DataFilePath(), key, buffer, mode);
    }
  } catch (CException* e) {
    e->Delete();
  } catch (const std::exception&) {
  }
  // Nothing may unwind into the host; a read that fails leaves the empty text.
  if (mode == 1 && buffer != nullptr) buffer[0] = '\0';
  return 0;
}

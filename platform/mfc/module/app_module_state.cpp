// `qormfc_app_module`: an executable's own module state is the process's application state (see
// mfc/module_state.h).
#include "mfc/module_state.h"

AFX_MODULE_STATE* AfxGetStaticModuleState() { return AfxGetAppModuleState(); }

// `qormfc_module`: the module state of the shared object that links this library (see mfc/module_state.h).
// The framework library compiles it too, for the state holding its own classes.
#include "mfc/module_state.h"

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  // Made on first use, which may come from another static's initialisation while the module loads; destroyed
  // when the module is unloaded.
  static AFX_MODULE_STATE state;
  return &state;
}

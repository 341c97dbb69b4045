// `qormfc_module`: the module state of the shared object that links this library, and the object's entry point
// (see mfc/module_state.h and mfc/app.h). The framework library compiles it too, for the state holding its own
// classes, but without the entry point (QOR_MFC_FRAMEWORK): it is never loaded as a module.
#include "mfc/module_state.h"

#ifndef QOR_MFC_FRAMEWORK
#include "mfc/app.h"
#include "win/module.h"
#endif

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  // Made on first use, which may come from another static's initialisation while the module loads; destroyed
  // when the module is unloaded.
  static AFX_MODULE_STATE state;
  return &state;
}

#ifndef QOR_MFC_FRAMEWORK
namespace {

// The module's entry point, called by the module loader after the module's static objects are constructed and
// before they are destroyed: it starts and ends the module's application object. Declared in this file so that
// every module that has a state of its own has it.
BOOL ModuleEntryPoint(HINSTANCE instance, DWORD reason, LPVOID) {
  return AfxModuleEntryPoint(AfxGetStaticModuleState(), instance, reason);
}

QOR_MODULE_ENTRY_POINT(&ModuleEntryPoint);

}  // namespace
#endif

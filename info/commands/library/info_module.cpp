// The info module's one application object, alive from the module's load to its unload, and the exported cancel
// switch of its line and mark commands.
#include "info/info_module_app.h"

// Read by the cancel paths of the line and mark commands, which close the host's batch with
// DXF_EOF_BIN(bReturnOnCancel == 0); the host may change it.
extern "C" {
__attribute__((visibility("default"))) int bReturnOnCancel = 1;
}

CInfoModuleApp theApp;

// The route module's one application object, from the module's load to its unload.
#include "route/route_module_app.h"

CRouteModuleApp theApp;

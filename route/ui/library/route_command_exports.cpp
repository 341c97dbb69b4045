// The route commands the host calls: each runs under the module's framework state for the whole call and answers
// its core's result (route/route_commands.h); a module that cannot run them says why on the host's command line and
// answers -1.
#include "mfc/module_state.h"
#include "route/route_commands.h"
#include "route/route_module_app.h"

#define ROUTE_EXPORT extern "C" __attribute__((visibility("default")))

// A new air route; a positive first argument designs its sizes only.
ROUTE_EXPORT int RouteV(int argc, char** argv) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!TellNotReady()) return -1;
  const std::optional<bool> sizesOnly = RouteVFlag(argc, argv);
  if (!sizesOnly) return -1;
  return RunRouteDesign(*sizesOnly, 'V');
}

// A new heating route (sizes only).
ROUTE_EXPORT int RouteT(int, char**) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!TellNotReady()) return -1;
  return RunRouteDesign(true, 'T');
}

// An air route this module wrote, in the route dialog; else the route editor.
ROUTE_EXPORT int EditRouteV(int, char**) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!TellNotReady()) return -1;
  return RunRouteEdit('V');
}

// A heating route in the route editor.
ROUTE_EXPORT int EditRouteT(int, char**) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!TellNotReady()) return -1;
  return RunRouteEditor('T', true);
}

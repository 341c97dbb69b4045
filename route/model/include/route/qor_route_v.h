// The route dialog. Its window side (the dialog with its pages and preview) is not built yet: for now it is the
// route design alone, under the dialog's name, so that the calculations are reached as the dialog's operations.
//
// The window side will make this class a dialog as well (deriving from CDialog and RouteDesign) and hand itself to
// the design as its RouteDialogHooks.
#pragma once

#include <cstdint>

#include "route/route_context.h"
#include "route/route_design.h"

class CQorRouteV : public RouteDesign {
 public:
  explicit CQorRouteV(std::int32_t unitsPerMetre, const RouteContext* context = nullptr)
      : RouteDesign(unitsPerMetre, context) {}
};

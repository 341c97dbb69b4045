// The kinds a route's preview shows as surroundings (see surrounding_kinds.h).
#include "route/surrounding_kinds.h"

bool IsShownSurroundingKind(std::string_view type) {
  return type == "LINE" || type == "ARC" || type == "CIRCLE" || type == "LWPOLYLINE";
}

/*
 * Empties the three object lists, on request and on destruction.
 */
#include "route/route_object_lists.h"

RouteObjectLists::~RouteObjectLists() { Clear(); }

void RouteObjectLists::Clear() {
  Parts.RemoveAll();
  Objects.RemoveAll();
  AirData.RemoveAll();
}

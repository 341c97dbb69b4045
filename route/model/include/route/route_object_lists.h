// The route objects of one route, and the order in which they die.
//
// The route dialog and the route editor keep their route objects in node lists: the parts (RoutePart),
// the other route objects (fitting and connection positions), and the air records (RouteAirData) that the preview
// adopted from the segments. The lists own their objects; the objects refer to each other and to the preview's
// scene entities without owning them. Destruction therefore follows one order:
//
//   1. parts: a dying part removes its attached objects from the list of route objects, so that list must still
//      be there;
//   2. route objects;
//   3. air records (the segments' air records that no preview adopted die with their segments; see
//      SegmentAirRecord);
//   4. the scene's entities, last: every object above suppresses its entity when it dies.
//
// RouteObjectLists does steps 1 to 3 in this order when it is destroyed or cleared. Its owner declares the scene
// (or whatever owns the preview entities) before it, so that the scene is destroyed after it.
#pragma once

#include "host_api/node_list.h"

class RouteObjectLists {
 public:
  RouteObjectLists() = default;
  RouteObjectLists(const RouteObjectLists&) = delete;
  RouteObjectLists& operator=(const RouteObjectLists&) = delete;
  // Clear().
  ~RouteObjectLists();

  // Deletes the parts, then the route objects, then the air records.
  void Clear();

  // Declared in the reverse of the order in which they die.
  NodeList AirData;
  NodeList Objects;
  NodeList Parts;
};

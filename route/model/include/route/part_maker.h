// What makes a part's drawing: the part wizard, as the route stage reaches it (route/route_stage.h). The route
// module binds the wizard library; tests put a maker of their own in its place.
#pragma once

#include <string>

#include "route/resbuf_chain.h"

struct ItemRecordset;

class PartMaker {
 public:
  // The drawing (an entity chain in millimetres, its connection lines on "DEFPOINTS") and the item data of the
  // database's current item in the definition, with the values named: "#A/#B/#L" and "400/200/2500.00", each name
  // paired with the value at its place; the item's other values are its own. False, with both chains empty, when
  // no part was made. The chains are the caller's.
  virtual bool Make(ItemRecordset* database, int definition, const std::string& names, const std::string& values,
                    ResbufChain& entities, ResbufChain& itemData) const = 0;

 protected:
  PartMaker() = default;
  ~PartMaker() = default;
};

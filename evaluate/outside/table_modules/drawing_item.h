// An item of the drawing as the table modules read it from a picked entity (see qor_table_evaluation.h): the strings
// of its extended data of the application "QOR_DATA" (group 1000, up to the next application name or record), the
// first the item's ID and the rest pairs of key and value (a last key without its value is left out), and the
// entity's length or area (entity_measure.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "entity_measure.h"
#include "host_api/resbuf.h"

namespace qor::outside {

struct DrawingItem {
  std::string id;
  std::vector<std::pair<std::string, std::string>> values;
  EntityMeasure measure;
  std::string entityType;  // the entity's type (group 0) and handle (group 5), to name it
  std::string handle;
};

// The item of an entity's chain; false, and the item as it was, when the chain has no "QOR_DATA" string.
bool ReadDrawingItem(const resbuf_16* chain, DrawingItem& item);

}  // namespace qor::outside

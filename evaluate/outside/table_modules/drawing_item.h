// An item of the drawing as the table modules read it from a picked entity (see qor_table_evaluation.h): the strings
// of its extended data of the application "QOR_DATA" (group 1000, up to the next application name or record), the
// first the item's ID and the rest pairs of key and value (a last key without its value is left out), and the
// entity's length or area (entity_measure.h). A matrix marker may stand in the ID's place (the cable table of an
// electric line, "E@3x10": host_api/item_data_nodes.h): it is taken as the ID, and the texts of its table are passed
// over.
#pragma once

#include <string>
#include <string_view>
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

// The item database of an item by its ID: the ID's first letter names it, in either case: 'Z' sewers, 'E'
// electrical (also a cable table's marker), 'T' heating; any other letter, or none, 'V', the air ducts.
char ItemDatabase(std::string_view id);

}  // namespace qor::outside

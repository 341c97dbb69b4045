// The table modules' reading of the picked entities: the definition bytes decode to groups whose records, each with
// the VERTEX and SEQEND records after it, are the entities of a pick. Each entity is read as an item of the drawing
// (its "QOR_DATA" strings and its length or area): an item read writes, as the modules' own item data, a chain that
// reads back as the same item; a measure is a finite figure no less than 0, and the same for the entity moved
// along the x axis.
// reads: evaluate/outside/table_modules/drawing_item.cpp
// reads: evaluate/outside/table_modules/entity_measure.cpp
// reads: evaluate/outside/table_modules/spline_points.cpp
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drawing_item.h"
#include "entity_measure.h"
#include "fuzz_check.h"
#include "fuzz_pick.h"
#include "host_api/item_data_nodes.h"
#include "itemdb/definition_codec.h"

namespace {

using qor::itemdb::Groups;
using qor::itemdb::TextGroup;
using qor::outside::DrawingItem;
using qor::outside::EntityMeasure;

// The item written as the modules' item data of an INSERT: an ID that is a matrix marker with its table's texts
// (empty) where it was read with keys after them.
Groups ItemGroups(const DrawingItem& item) {
  Groups groups = {TextGroup(0, "INSERT"), TextGroup(1001, "QOR_DATA"), TextGroup(1000, item.id)};
  if (!item.values.empty()) groups.resize(groups.size() + ItemDataMatrixTexts(item.id), TextGroup(1000, ""));
  for (const auto& [key, value] : item.values) {
    groups.push_back(TextGroup(1000, key));
    groups.push_back(TextGroup(1000, value));
  }
  return groups;
}

bool Sound(const EntityMeasure& measure) {
  return measure.kind == EntityMeasure::kNone || (std::isfinite(measure.value) && measure.value >= 0.0);
}

// The groups with every point of the outline moved by `dx` along the x axis: the records' points (group 10) and a
// LINE's end (group 11; an ELLIPSE's is its axis, which stays).
Groups Moved(Groups groups, double dx) {
  std::string type;
  for (qor::itemdb::Group& group : groups) {
    if (group.code == 0) type = group.text;
    if (group.code == 10 || (group.code == 11 && type == "LINE")) group.point[0] += dx;
  }
  return groups;
}

// The largest coordinate of the groups' points.
double Extent(const Groups& groups) {
  double extent = 0.0;
  for (const qor::itemdb::Group& group : groups) {
    if (group.kind() != kResbufPoint) continue;
    for (double coordinate : group.point) extent = std::max(extent, std::fabs(coordinate));
  }
  return extent;
}

void ReadItem(const resbuf_16* entity) {
  DrawingItem item;
  if (!qor::outside::ReadDrawingItem(entity, item)) return;
  FUZZ_CHECK(Sound(item.measure));
  const qor::itemdb::ChainPtr written = qor::itemdb::ChainOfGroups(ItemGroups(item));
  DrawingItem again;
  FUZZ_CHECK(qor::outside::ReadDrawingItem(written.get(), again));
  FUZZ_CHECK(again.id == item.id && again.values == item.values);
  FUZZ_CHECK(again.measure.kind == EntityMeasure::kNone);
}

void Measure(const resbuf_16* entity) {
  const EntityMeasure measure = qor::outside::MeasureEntity(entity);
  FUZZ_CHECK(Sound(measure));
  const std::optional<Groups> groups = qor::itemdb::GroupsOfChain(entity);
  FUZZ_CHECK(groups);
  // Moved by a whole number of units, the figure is the same up to the rounding of the coordinates' products (of
  // points a drawing can hold).
  const EntityMeasure moved = qor::outside::MeasureEntity(qor::itemdb::ChainOfGroups(Moved(*groups, 8.0)).get());
  FUZZ_CHECK(moved.kind == measure.kind);
  const double extent = Extent(*groups) + 8.0;
  if (measure.kind != EntityMeasure::kNone && extent < 1e4) {
    FUZZ_CHECK(std::fabs(moved.value - measure.value) <= 1e-9 * extent * extent + 1e-9 * measure.value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Groups> groups = qor::itemdb::DecodeGroups(data, size);
  if (!groups) return 0;
  for (const qor::itemdb::ChainPtr& entity : qor::fuzz::PickedEntities(*groups, 64)) {
    ReadItem(entity.get());
    Measure(entity.get());
  }
  return 0;
}

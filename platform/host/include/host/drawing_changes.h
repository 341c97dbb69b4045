// What a command did to the drawing: the entities it added, removed and rewrote, compared by handle.
#pragma once

#include <string>
#include <vector>

#include "host/drawing.h"

namespace qor::host {

// An entity as a change report names it.
struct EntitySummary {
  Handle handle = 0;
  std::string type;
  std::string layer;
  // The values of the entity's item data (the extended data of the application "QOR_DATA" on its first record),
  // as texts, in order; empty when it has none.
  std::vector<std::string> itemData;
};

struct DrawingChanges {
  std::vector<EntitySummary> added;    // in the order of the later drawing
  std::vector<EntitySummary> removed;  // in the order of the earlier drawing
  // Entities of the same handle in both drawings whose records differ (as the later drawing has them); the subclass
  // markers the host gives an entity written back are no difference.
  std::vector<EntitySummary> changed;
  bool empty() const { return added.empty() && removed.empty() && changed.empty(); }
};

// The same entities as DrawingChanges names, in the same orders, without their summaries: the entities of the two
// drawings, valid while both stand unchanged. For a report of many changes, told line by line.
struct ChangedEntities {
  std::vector<const Entity*> added;
  std::vector<const Entity*> removed;
  std::vector<const Entity*> changed;
};

EntitySummary SummarizeEntity(const Entity& entity);
ChangedEntities FindChanges(const Drawing& before, const Drawing& after);
DrawingChanges CompareDrawings(const Drawing& before, const Drawing& after);
// One line: "<type> <handle> layer <layer>", then " QOR_DATA <values>" when the entity has item data (values
// quoted as in UI scripts where they hold blanks).
std::string DescribeEntity(const EntitySummary& entity);
// The same line of the entity (DescribeEntity(SummarizeEntity(entity))), appended to `line`.
void AppendDescription(std::string& line, const Entity& entity);

}  // namespace qor::host

// The parts of a route read for editing: the parts the user chose become the route's choices, which the stage
// places again on the route as read.
#include <string>
#include <vector>

#include "route/item_data.h"
#include "route/number_text.h"
#include "route/route_dialog.h"
#include "route/route_segment.h"
#include "route/written_parts.h"

void CQorRouteV::TakeReadParts() {
  if (readPartsTaken_) return;
  readPartsTaken_ = true;
  std::vector<PartChoice> choices;
  for (std::int32_t entry = 0; entry < RouteEntities.GetSize(); ++entry) {
    const EntityData* data = RouteEntities.GetAt(entry);
    const resbuf_16* chain = data != nullptr ? data->GetChain() : nullptr;
    std::string type;
    // The duct pieces come again from the sections (a duct the user put at a node is a part of its own); a text
    // is the route's own and is written anew.
    if (chain == nullptr || XdataGetValue(chain, "_TYPE", type) != 1 || IsWrittenDuctPiece(chain)) continue;
    if (std::optional<PartChoice> choice = ChoiceOfWrittenPart(chain, Recordset)) choices.push_back(std::move(*choice));
  }
  if (choices.empty()) return;
  RouteStage stage = Stage();
  const RouteStage::Derived derived = stage.Derive(choices, false);
  LostSections = derived.sectionsLosingParts;
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) Route.FillLossTotals(Route.Sections.GetAt(k));
}

// The route stage's whole-route steps: the parts chosen, the route derived again from its sections and them, and
// the route written.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host_api/host_binding.h"
#include "route/bend_radius.h"
#include "route/creation_stamp.h"
#include "route/number_text.h"
#include "route/part_connections.h"
#include "route/part_list.h"
#include "route/route_dialog_hooks.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "route/route_stage.h"

// The hooks a window side need not give.
RoutePreviewEntity* RouteDialogHooks::AddConnectionMarker(const RouteObject&) { return nullptr; }
void RouteDialogHooks::ShowPart(RoutePart&) {}
void RouteDialogHooks::Repaint() {}

namespace {

// The most stamps a new route tries before it takes the last (a drawing holding a thousand routes of one second).
constexpr int kStampTries = 1000;

// The names and values of every part of the list, as the maker takes them: "#A/#B/#L" and "400/200/2500.00".
void NamesAndValues(PartList& list, std::string& names, std::string& values) {
  // Both strings are built in step: a part without a key is left out of both, and a part with a
  // key but no text adds an empty field, so the n-th name belongs to the n-th value.
  names.clear();
  values.clear();
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
    const PartItem* part = list.Part(static_cast<std::int32_t>(i));
    const char* key = part != nullptr ? part->GetText(PartItem::kKey) : nullptr;
    if (key == nullptr || *key == '\0') continue;
    const char* value = part->GetText(PartItem::kValue);
    if (value == nullptr) value = part->GetText(PartItem::kDefault);
    // The names decide the separator for both strings, because the first value may be empty: an
    // empty value followed by "200" must give "/200" and not "200".
    if (!names.empty()) {
      names += "/";
      values += "/";
    }
    names += std::string("#") + key;
    values += value != nullptr ? value : "";
  }
}

double PlanDistance(const Point3D& a, const Point3D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The distance in plan from the point to the axis from a to b.
double DistanceToAxis(const Point3D& p, const Point3D& a, const Point3D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // The clamp keeps the foot of the perpendicular on the axis, and an axis of no length counts as
  // the point a. With a (0,0), b (10,0) and p (13,4), t is 1.3, held to 1, and the distance is 5.
  const double t = length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

// Each pair is the start and end of one connection line, and insertion counts from zero; past the
// end, the choice stays as it was. Node becomes the crossing in plan of the insertion line with
// the first line not parallel to it, or stays at the insertion point if there is none. An
// insertion line from (0,0) to (1,0) and another from (5,3) to (5,4) give s = 5 and the node
// (5,0).
void PartChoice::TakeConnections(const std::vector<std::pair<Point3D, Point3D>>& lines, std::size_t insertion) {
  if (insertion >= lines.size()) return;
  At = lines[insertion].first;
  Node = At;
  Reach = 0.0;
  for (const auto& line : lines) Reach = std::fmax(Reach, PlanDistance(line.first, At));
  const Vector3D a(lines[insertion].second.x - At.x, lines[insertion].second.y - At.y, 0.0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Point3D& p = lines[i].first;
    const Vector3D b(lines[i].second.x - p.x, lines[i].second.y - p.y, 0.0);
    const double cross = a.x * b.y - a.y * b.x;
    // The limit scales with both lengths, so it tests the sine of the angle whatever the drawing
    // units. A line of no length is passed over too, which keeps the division below from dividing
    // by zero.
    if (i == insertion || std::fabs(cross) <= 1e-9 * a.Length() * b.Length()) continue;
    // At + s a = p + t b, solved for s.
    const double s = ((p.x - At.x) * b.y - (p.y - At.y) * b.x) / cross;
    Node = Point3D(At.x + s * a.x, At.y + s * a.y, At.z);
    return;
  }
}

// The definition has its own coordinates: the mirroring comes first, then the placement, the same
// order in which ChoicesOfParts brings the connections into the drawing.
Point3D RouteStage::InsertionPointOf(const RoutePart& part) {
  Point3D point;
  GetConnectionPoint(part.DefinitionChain.get(), part.InsertionConnection, point);
  point.Transform(part.MirrorMatrix);
  point.Transform(part.Placement);
  return point;
}

// Has to run before Derive, which empties the list of parts; a choice therefore carries a copy of
// the part's values and plain points instead of a pointer to the part.
std::vector<PartChoice> RouteStage::ChoicesOfParts() const {
  std::vector<PartChoice> choices;
  for (const NodeList* node = route_.ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* part = dynamic_cast<const RoutePart*>(node);
    // The ducts and transitions are the stage's own: they come again from the sections.
    if (part == nullptr || part->MadeByStage) continue;
    PartChoice choice;
    choice.RecordId = part->RecordId;
    choice.ItemId = part->ItemId;
    choice.Definition = part->ConnectionVariant;
    choice.Mirrored = part->Mirrored;
    choice.Values = CopyChain(part->DataChain.get());
    PartConnectionArray connections;
    CollectDefpointsConnections(part->DefinitionChain.get(), connections);
    std::vector<std::pair<Point3D, Point3D>> lines;
    for (std::size_t i = 0; i < connections.GetCount(); ++i) {
      Point3D start = connections[i].start;
      Point3D end = connections[i].end;
      for (Point3D* point : {&start, &end}) {
        point->Transform(part->MirrorMatrix);
        point->Transform(part->Placement);
      }
      lines.emplace_back(start, end);
    }
    // InsertionConnection counts from one and TakeConnections from zero: 3 becomes 2, while 0 or
    // less falls back to the first connection.
    choice.TakeConnections(lines, static_cast<std::size_t>(std::max(part->InsertionConnection, 1) - 1));
    choices.push_back(std::move(choice));
  }
  return choices;
}

// Tells two failures apart: kNoPosition leaves derived untouched, so the caller can try again once
// other parts stand, while kLost means a position was found but the part could not be put there,
// and its section is marked.
RouteStage::ChoicePlaced RouteStage::PlaceChoice(const PartChoice& choice, Derived& derived) {
  // The free fitting position nearest to where the part stood.
  RouteObject* position = nullptr;
  double nearest = std::numeric_limits<double>::infinity();
  for (NodeList* node = route_.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* object = dynamic_cast<RouteObject*>(node);
    if (object == nullptr || object->TypeCode == 0 || route_.PartStandingOn(*object) != nullptr) continue;
    if (object->Entity != nullptr && object->Entity->IsHidden()) continue;
    Vector3D facing = Vector3D::XAxis;
    Point3D point;
    route_.GetFittingPlacement(*object, facing, point);
    // Measured to the node and not to the insertion point, since a position without an offset lies
    // at the node itself. Of two positions equally near, the earlier in the list wins.
    const double distance = PlanDistance(point, choice.Node);
    if (distance < nearest) {
      nearest = distance;
      position = object;
    }
  }
  // A part may be found as far off as its own farthest connection, but at least a thousandth of a
  // metre in drawing units: with 1000 units to the metre, a Reach of 0 still allows 1 plus the
  // point tolerance.
  const double reach = std::fmax(choice.Reach, route_.UnitsPerMetre() * 0.001) +
                       route_.Context().PointTolerance.equalPoint();
  if (position == nullptr || nearest > reach) return ChoicePlaced::kNoPosition;
  const auto lose = [&](std::int32_t section, bool refusingValues = false) {
    if (section >= 0 && static_cast<std::size_t>(section) < derived.sectionsLosingParts.size()) {
      derived.sectionsLosingParts[static_cast<std::size_t>(section)] = true;
      if (refusingValues) derived.sectionsRefusingValues[static_cast<std::size_t>(section)] = true;
    }
    return ChoicePlaced::kLost;
  };

  Insertion insertion;
  insertion.recordId = choice.RecordId;
  insertion.definition = choice.Definition;
  insertion.positionKey = position->Key;
  insertion.segmentIndex = position->SegmentIndex;
  insertion.kind = position->TypeCode;
  // GetFittingPlacement leaves the facing alone when the object's section is not found, so it
  // needs a value beforehand.
  insertion.facing = Vector3D::XAxis;
  route_.GetFittingPlacement(*position, insertion.facing, insertion.point);
  PartList list(database_, route_.Context());
  if (const int prepared = PrepareInsertion(insertion, list, choice.Values.get()); prepared != kPrepared) {
    return lose(insertion.segmentIndex, prepared == kRefused);
  }
  // A bend whose size the route changed takes the radius of its new size; at its own size it keeps its radius.
  if (insertion.type == RouteDesign::kBend) {
    const std::string size = ConnectionParameterName(insertion.connections, "A", insertion.pipeType, 0);
    std::string was;
    char now[256] = {};
    // The sizes are compared as numbers, so a different way of writing the same size, such as
    // "400" and "400.00", does not count as a change.
    if (!size.empty() && RouteDesign::GetPartParameter(choice.Values.get(), size, was) &&
        list.GetTextById(size, now, sizeof now) && qor::route::TextToDouble(was) != qor::route::TextToDouble(now)) {
      std::string radius;
      if (char r[256] = {}; list.GetTextById("r", r, sizeof r)) radius = r;
      BendRadius(insertion.pipeType == RouteDimensions::kRectangular, now, route_.Context().SettingsPath, radius);
      list.SetValue("r", radius.c_str());
    }
  }
  // Collected only now, so that the maker receives the radius set just above.
  std::string names;
  std::string values;
  NamesAndValues(list, names, values);
  ResbufChain entities;
  ResbufChain itemData;
  if (maker_ == nullptr || !maker_->Make(database_, insertion.definition, names, values, entities, itemData)) {
    return lose(insertion.segmentIndex);
  }
  // The key is kept so that the object can be looked up again after the part is placed, without
  // relying on the earlier pointer.
  const std::int32_t key = position->Key;
  if (PlaceMadePart(insertion, std::move(entities), std::move(itemData), choice.Mirrored, nullptr) != 1) {
    return lose(insertion.segmentIndex);
  }
  // The position is taken, as a part placed in the dialog takes it.
  if (RouteObject* placed = FindRouteObject(key, &route_.ObjectLists.Objects)) {
    if (placed->Entity != nullptr) placed->Entity->SetHidden(true);
    placed->HideValue = 1;
  }
  return ChoicePlaced::kPlaced;
}

// Tells whether the stage has itself made the same item where the chosen part was inserted. Derive
// then neither places the choice nor reports it as dropped. The list was emptied beforehand, so a
// match comes from the present derivation.
bool RouteStage::MadeByStage(const PartChoice& choice) const {
  const double near = std::fmax(choice.Reach, route_.UnitsPerMetre() * 0.001);
  for (const NodeList* node = route_.ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* item = dynamic_cast<const RoutePart*>(node);
    if (item == nullptr || !item->MadeByStage || item->ItemId != choice.ItemId || item->DefinitionChain == nullptr) {
      continue;
    }
    if (PlanDistance(InsertionPointOf(*item), choice.At) <= near) return true;
  }
  return false;
}

// Clears what was derived, puts the sections back on their drawn axes, creates the fitting
// positions, places the choices in two passes and then adds the straight ducts. The dropped list
// holds indexes into choices, those of the first pass first: if choice 2 is lost at once and
// choice 0 only after waiting, it reads 2, 0.
RouteStage::Derived RouteStage::Derive(const std::vector<PartChoice>& choices, bool withDucts) {
  Derived result;
  const std::size_t count = static_cast<std::size_t>(std::max<std::int32_t>(route_.Sections.GetSize(), 0));
  result.sectionsLosingParts.assign(count, false);
  result.sectionsRefusingValues.assign(count, false);
  // Read here because AutoPositionCount is set to zero further down.
  const bool positions = route_.AutoPositionCount > 0 || !choices.empty();

  // The parts, positions and ducts of before go.
  for (NodeList* node = route_.ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* part = dynamic_cast<RoutePart*>(node);
    if (part == nullptr) continue;
    for (RoutePreviewEntity* entity : part->Entities) entity->Suppress(true);
    part->Entities.clear();
    part->HiddenEntities.clear();
  }
  // The parts go before the objects, since a part's Position points to one of them.
  route_.ObjectLists.Parts.RemoveAll();
  route_.ObjectLists.Objects.RemoveAll();
  // Each section from its axis as drawn, without what parts added to it.
  for (std::int32_t k = 0; k < route_.Sections.GetSize(); ++k) {
    RouteSegment* section = route_.Sections.GetAt(k);
    if (section == nullptr) continue;
    if (section->DrawnSet) {
      section->AxisStart = section->StartNode = section->DrawnStart;
      section->AxisEnd = section->EndNode = section->DrawnEnd;
    }
    section->ResetLength();
    section->Dimensions->ExtraLength = 0.0;
    section->Dimensions->LocalLossSum = 0.0;
  }
  route_.ObjectKeyCounter = route_.Sections.GetSize() + 1;
  route_.AutoPositionCount = 0;
  route_.PartKeyCounter = RouteDesign::kFirstPartKey;
  MissingStraightDucts.clear();
  // A route that had no fitting positions and no chosen parts gets none now; only its values are
  // worked out.
  if (!positions) {
    route_.UpdateRouteValues();
    return result;
  }

  const bool quiet = route_.Quiet;
  route_.Quiet = true;
  route_.CreateFittingPositions();
  // A part may stand on a position that another part creates. If choice 0 needs one made by choice
  // 1, it waits in the first pass, choice 1 is placed, and the second pass finds the position.
  std::vector<std::size_t> waiting;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const ChoicePlaced placed = PlaceChoice(choices[i], result);
    if (placed == ChoicePlaced::kNoPosition) waiting.push_back(i);
    if (placed == ChoicePlaced::kLost) result.dropped.push_back(i);
  }
  for (const std::size_t i : waiting) {
    if (MadeByStage(choices[i])) continue;
    // Either failure drops the choice this time. The section nearest to its insertion point is
    // marked even if PlaceChoice has already marked the section of the position it tried.
    if (PlaceChoice(choices[i], result) == ChoicePlaced::kPlaced) continue;
    result.dropped.push_back(i);
    // Where it stood: the section whose axis lies nearest.
    std::int32_t nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (std::int32_t k = 0; k < route_.Sections.GetSize(); ++k) {
      const RouteSegment* section = route_.Sections.GetAt(k);
      if (section == nullptr) continue;
      const double distance = DistanceToAxis(choices[i].At, section->AxisStart, section->AxisEnd);
      if (distance < best) {
        best = distance;
        nearest = k;
      }
    }
    if (nearest >= 0) result.sectionsLosingParts[static_cast<std::size_t>(nearest)] = true;
  }

  // The ducts from every route object the parts made; a duct may take over (hide) a later object of its run, so
  // each is looked at when the walk reaches it.
  std::vector<std::int32_t> keys;
  // The keys are gathered before any duct is placed, so objects added by the ducts themselves are
  // not walked. Keys below AutoPositionCount are left out.
  for (NodeList* node = route_.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* object = dynamic_cast<const RouteObject*>(node);
    if (object != nullptr && object->Key >= route_.AutoPositionCount) keys.push_back(object->Key);
  }
  for (const std::int32_t key : withDucts ? keys : std::vector<std::int32_t>()) {
    RouteObject* object = FindRouteObject(key, &route_.ObjectLists.Objects);
    if (object == nullptr || (object->Entity != nullptr && object->Entity->IsHidden())) continue;
    // A flexible duct is drawn as lines when the route is written.
    if (object->Dimensions->PipeType == RouteDimensions::kFlexibleDuct) continue;
    PlaceStraightDuct(*object);
  }
  route_.Quiet = quiet;
  // Comes last, so that the section values and the longest path take in the parts and ducts just
  // placed.
  route_.UpdateRouteValues();
  return result;
}

void RouteStage::Write(const Writing& writing) {
  // A new route takes a stamp no entity of the drawing carries: another route written in the same second (or a
  // copy of one) stays a route of its own.
  if (route_.ReadStamp.empty()) {
    // kHostOk means that entities with this stamp were found, so the step moves on; any other
    // answer keeps the stamp. This is settled before the first entity is written, so the stamp
    // does not change midway.
    for (int tries = 0; tries < kStampTries; ++tries) {
      if (SelectByItemData(kCreationStampApp, route_.StampText().c_str(), 3) != kHostOk) break;
      ++route_.StampStep;
    }
  }
  for (NodeList* node = route_.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* object = dynamic_cast<const RouteObject*>(node);
    // The same tests as for the ducts in Derive, which passes over flexible ducts and so leaves
    // their objects unhidden for this walk.
    if (object == nullptr || object->Key < route_.AutoPositionCount) continue;
    if (object->Entity != nullptr && object->Entity->IsHidden()) continue;
    if (object->Dimensions->PipeType == RouteDimensions::kFlexibleDuct) {
      route_.WriteFlexibleDuct(*object, writing.flexible);
    }
  }
  long counter = 0;
  for (NodeList* node = route_.ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* part = dynamic_cast<RoutePart*>(node);
    if (part == nullptr || part->DefinitionChain == nullptr) continue;
    const Point3D base = RouteDesign::InsertionBase(part->DefinitionChain.get(), part->InsertionConnection);
    // The counter moves only for parts that are written, so the block numbers have no gaps where a
    // part without a definition is skipped.
    const std::string name = RouteDesign::PartBlockName(counter++);
    PartConnectionArray connections;
    // Has to come before WriteInsertionData, which takes the connections gathered here; both get
    // the same name and base point, so the block and its insertion agree.
    route_.FilterDefpoints(name.c_str(), base, part->DefinitionChain.get(), connections);
    route_.WriteInsertionData(name.c_str(), base, connections, part->ConnectionVariant, *part,
                              writing.partLayer.c_str());
  }
  if (writing.sizeTexts) route_.WriteDimensionTexts(writing.style);
  if (writing.axes) route_.WriteSegmentLabels(writing.style, writing.axisLayer, writing.labels);
}

// Node kinds, the fitting positions at segment ends, and the source entities shown in the preview.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "route/geometry_checks.h"
#include "route/geometry_conversions.h"
#include "route/route_air_data.h"
#include "route/number_text.h"
#include "route/route_design.h"
#include "win/message_box.h"

using qor::route::FormatFixed;

namespace {

constexpr std::uint32_t kNodesNoFittingJoins = 240;
// The angle tolerance of the branch kinds, in radians.
constexpr double kBranchAngleTolerance = 1e-4;
// Fitting positions' markers lie above the route, at this level.
constexpr double kMarkerLevel = 1.0;
constexpr double kSourceLineWidth = 0.5;
constexpr std::int32_t kSourceColourNone = 7;
constexpr std::int32_t kBaseColour = 9;

// The angle between the directions of a segment and of its branch, 0 to pi.
double BranchAngle(const RouteSegment& segment, const RouteSegment& branch) {
  return VectorFromCoords(segment.Direction()).angleTo(VectorFromCoords(branch.Direction()));
}

}  // namespace

// Side 1 is the segment's start, any other value its end. The result is 0 only for a node with two
// neighbours whose branch is missing or at an angle that is not listed; kind then keeps the
// caller's value, as it does for a missing segment or more than three neighbours, which return 1.
std::int32_t RouteDesign::ClassifyNode(std::int32_t index, int side, std::int32_t& kind) {
  RouteSegment* segment = Sections.GetAt(index);
  if (segment == nullptr) return 1;
  const bool atStart = side == 1;
  const RouteSegmentArray& list = atStart ? segment->Previous : segment->Next;
  const int useNext = atStart ? 0 : 1;
  switch (list.GetSize()) {
    case 0:
      kind = kNodeOpenEnd;
      return 1;
    case 1:
      // The last argument accepts opposite directions too, so a neighbour drawn the other way
      // round still makes a straight node.
      kind = segment->FindCollinearNeighbour(useNext, 1) != -1 ? kNodeStraight : kNodeElbow;
      return 1;
    case 3:
      kind = kNodeCross;
      if (!atStart) {
        segment->StraightNext = segment->FindCollinearNeighbour(1, 1);
        AssignBranches(segment->Next, segment->StraightNext, segment->BranchNext1, segment->BranchNext2);
      }
      return 1;
    case 2:
      break;
    default:
      return 1;
  }

  // With two neighbours the straight and branch fields are written whichever end is asked about,
  // so they describe the node classified last.
  segment->StraightNext = segment->FindCollinearNeighbour(useNext, 1);
  AssignBranches(list, segment->StraightNext, segment->BranchNext1, segment->BranchNext2);
  // Neither neighbour continues the segment and both are present, so the node is a split whatever
  // the angles are.
  if (segment->StraightNext == -1 && Sections.GetAt(segment->BranchNext1) != nullptr &&
      Sections.GetAt(segment->BranchNext2) != nullptr) {
    kind = kNodeSplit;
    return 1;
  }
  const RouteSegment* branch = Sections.GetAt(segment->BranchNext1);
  if (branch == nullptr) return 0;
  const double angle = BranchAngle(*segment, *branch);
  constexpr double pi = std::numbers::pi;
  const struct {
    double angle;
    std::int32_t kind;
  } branches[] = {{pi / 4, kNodeBranch45}, {pi / 6, kNodeBranch30}, {pi / 12, kNodeBranch15}, {pi / 2, kNodeBranch90}};
  for (const auto& candidate : branches) {
    // A branch at 45 degrees gives 0.7854 and matches pi/4; one at 60 degrees gives 1.0472,
    // matches nothing and ends in the 0 below.
    if (NearlyEqual(angle, candidate.angle, kBranchAngleTolerance)) {
      kind = candidate.kind;
      return 1;
    }
  }
  return 0;
}

// Writes the pattern into the segment's own record, which CreateFittingPosition then hands to the
// new position. An unlisted pipe type clears it, so no pattern from an earlier type remains.
void RouteDesign::BuildFamilyFilter(RouteSegment& segment) const {
  std::string& filter = segment.Dimensions->TypeMatch;
  switch (segment.Dimensions->PipeType) {
    case RouteDimensions::kRectangular: filter = "VPH*"; break;
    case RouteDimensions::kRoundDuct: filter = "VPS*"; break;
    case RouteDimensions::kSpiralDuct: filter = KindIsV ? "VPK*" : "TPT*"; break;
    case RouteDimensions::kFlexibleDuct: filter = "VPF*"; break;
    default: filter.clear(); break;
  }
}

bool RouteDesign::CreateFittingPosition(int side, RouteSegment& segment) {
  Point3D start, end;
  segment.CurrentAxis(start, end);
  // The position lies on the route's own level (the parts placed at it are written there); its marker is shown
  // above the route.
  const Point3D point = side == 1 ? start : end;
  Point3D marker = point;
  marker.z = kMarkerLevel;

  auto made = std::make_unique<RouteObject>(0);
  RouteObject& position = *made;
  // The list takes over ownership here; the reference stays valid because the object itself does
  // not move.
  ObjectLists.Objects.AddTail(std::move(made));
  position.Entity = Hooks != nullptr ? Hooks->AddPositionMarker(marker) : nullptr;
  position.Key = ObjectKeyCounter++;
  position.SegmentIndex = segment.Index;
  position.Direction = segment.Direction();
  position.Side = side;
  position.StartPoint = point;

  BuildFamilyFilter(segment);
  position.SetDimensions(segment.Dimensions.get(), DimensionsOnly);

  for (NodeList* node = ObjectLists.AirData.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* air = dynamic_cast<const RouteAirData*>(node);
    if (air != nullptr && air->StartPoint == marker) {
      position.Label = air->FlowLabel;
      break;
    }
  }

  // On a false result the position is already in the list and stays there, without a kind from the
  // classification.
  return ClassifyNode(segment.Index, side, position.TypeCode) != 0;
}

std::string RouteDesign::NodeNoFittingJoins(const RouteSegment& segment, int side) const {
  std::string text =
      std::string(side == 1 ? "the start" : "the end") + " of section " + std::to_string(segment.Index + 1);
  // The node's branch as its classification left it.
  if (const RouteSegment* branch = Sections.GetAt(segment.BranchNext1)) {
    text += " (a branch at " + FormatFixed(BranchAngle(segment, *branch) * 180.0 / std::numbers::pi, 0) + " degrees)";
  }
  return text;
}

void RouteDesign::CreateFittingPositions() {
  // Runs before the early returns below, so the air entities are hidden even when no position is
  // made.
  if (KindIsV && !DimensionsOnly) {
    for (NodeList* node = ObjectLists.AirData.GetHead(); node != nullptr; node = node->GetNext()) {
      auto* air = dynamic_cast<RouteObject*>(node);
      if (air != nullptr && air->Entity != nullptr) air->Entity->SetHidden(true);
    }
  }
  if (CheckSegments() == 0) return;
  // Objects already in the list stop a second call from making the positions twice.
  if (ObjectLists.Objects.GetCount() > 0) return;
  // A node no fitting joins takes nothing from the positions made before it or after it: they are all made, and
  // such nodes are named together once they are.
  std::string unjoined;
  const auto create = [this, &unjoined](int side, RouteSegment& segment) {
    if (CreateFittingPosition(side, segment)) return;
    unjoined += (unjoined.empty() ? "" : "; ") + NodeNoFittingJoins(segment, side);
  };
  for (const std::vector<std::int32_t>& run : SectionGroups) {
    for (std::int32_t index : run) {
      RouteSegment* segment = Sections.GetAt(index);
      if (segment == nullptr) continue;
      // A node between two segments in a row is made once, by the segment ending there: three
      // segments in a row give one start and three ends, four positions in all.
      if (segment->Previous.IsEmpty()) create(1, *segment);
      if (segment->Next.GetSize() <= 1) create(0, *segment);
      // Junctions are looked at on one side only: at the start (side 1) when SystemIndex is 0, at
      // the end (side 0) when it is 1.
      if (segment->IsStraightThrough(SystemIndex != 0)) create(1 - SystemIndex, *segment);
    }
  }
  // This is the next free key, so it equals the number of positions only if the counter started at
  // 0.
  AutoPositionCount = ObjectKeyCounter;
  if (Hooks != nullptr) Hooks->FittingPositionsMade();
  if (!unjoined.empty()) ShowMessage(kNodesNoFittingJoins, MB_ICONERROR, unjoined.c_str());
}

void RouteDesign::ShowSourceEntities() {
  if (Hooks == nullptr) return;
  for (ResbufChain& chain : SourceEntities) {
    if (chain == nullptr) continue;
    int colour = kSourceColourNone;
    ResbufGetColor(chain.get(), false, colour);
    // BaseColor overrides the colour read from the chain.
    if (BaseColor) colour = kBaseColour;
    const std::int32_t made = Hooks->AddSourceEntity(chain.get(), colour, kSourceLineWidth);
    // One colour is stored for each entity made, so 3 entities add three equal entries. A negative
    // result counts as none; cast directly to size_t it would become a huge count.
    SourceColours.insert(SourceColours.end(), static_cast<std::size_t>(std::max(made, 0)), colour);
  }
}

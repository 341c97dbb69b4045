// What placed parts add to their segments and how they come off the route again.
#include <cmath>
#include <string>
#include <vector>

#include "route/geometry_conversions.h"
#include "route/number_text.h"
#include "route/route_design.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "win/codepage.h"
#include "win/message_box.h"

using qor::route::FormatFixed;
using qor::route::TextToDouble;

namespace {

// The straight duct that stays when the items behind it go, and the round duct end.
constexpr char kKeptDuct[] = "VPH0000-0006";
constexpr char kRoundDuctEnd[] = "VPH0000-0036";
// The messages of a neighbour that cannot be fitted again: a duct, any other fitting.
constexpr std::uint32_t kDuctDoesNotFit = 39;
constexpr std::uint32_t kFittingDoesNotFit = 40;
// A neighbour slides back only by more than this.
constexpr double kShortestSlide = 0.001;

}  // namespace

// Books the part's share on the segment's record and the same amount on the part, so that
// GiveBackPartLoss can later take off exactly what was added. False means nothing was booked,
// because there is no segment or the data lack the value; PlaceMadePart then takes the part off
// again.
bool RouteDesign::AddPartLoss(RoutePart& part, RouteSegment* segment, const resbuf_16* itemData,
                              std::string_view itemId, std::int32_t type) {
  const bool straight = type == kStraightDuct;
  std::string text;
  if (segment == nullptr || !GetPartParameter(itemData, straight ? "L" : "VO", text)) return false;
  RouteDimensions& record = *segment->Dimensions;
  if (straight) {
    const double length = TextToDouble(text);
    record.ExtraLength += length;
    part.AddedExtraLength += length;
  } else {
    double zeta = TextToDouble(text);
    LocalLossCoefficient(segment, itemData, itemId, type, zeta);
    const double v = record.Velocity;
    // The value is rounded to four decimals before it is booked, so the segment and the part hold
    // the same figure. With zeta 0.5, LastRo 1.2 and v 4 it is 0.5 * 1.2 * 16 * 0.5 = 4.8.
    const double z = TextToDouble(FormatFixed(zeta * TextToDouble(LastRo) * v * v * 0.5, 4));
    record.LocalLossSum += z;
    part.AddedLocalLoss += z;
  }
  FillLossTotals(segment);
  return true;
}

// The part's amounts are zeroed once given back, so a second call subtracts nothing.
void RouteDesign::GiveBackPartLoss(RoutePart& part) {
  RouteSegment* segment = Sections.GetAt(part.SegmentIndex);
  if (segment == nullptr) return;
  segment->Dimensions->ExtraLength -= part.AddedExtraLength;
  segment->Dimensions->LocalLossSum -= part.AddedLocalLoss;
  part.AddedExtraLength = 0.0;
  part.AddedLocalLoss = 0.0;
  FillLossTotals(segment);
}

void RouteDesign::GiveBackPartReach(RoutePart& part) {
  part.AddEndLengthsToSegments([this](std::int32_t index) {
    RouteSegment* segment = Sections.GetAt(index);
    return segment != nullptr ? segment->Dimensions.get() : nullptr;
  });
  // The ends are forgotten only after their lengths went back; -1 marks an end that reaches into
  // no section. A repeated call must not find the old ends and return their lengths twice.
  part.EndSegment.fill(-1);
  part.LinkedLengths.clear();
}

// With removeFromList the part leaves the list that owns it, so the caller must not use the
// reference afterwards. The loss goes back first, while the part still names its segment.
void RouteDesign::TakeItemOffRoute(RoutePart& part, bool removeFromList, bool releasePosition) {
  GiveBackPartLoss(part);
  // A part leaving the list is never drawn again, whether or not its position is released for another.
  if (releasePosition || removeFromList) {
    for (RoutePreviewEntity* entity : part.Entities) entity->SetHidden(true);
    part.Entities.clear();
    for (RoutePreviewEntity* entity : part.HiddenEntities) entity->SetHidden(false);
    part.HiddenEntities.clear();
  }
  // A part being replaced comes off with releasePosition false, and the marker of its position is
  // left as it is for the part that follows.
  if (releasePosition && part.Position != nullptr && part.Position->Entity != nullptr) {
    part.Position->Entity->SetHidden(false);
  }
  if (!removeFromList) return;
  RebuildItemFittings(part);
}

// Works in two passes around the removal: the neighbours and their slides are noted while the part
// and its connection positions still exist, then each neighbour is fitted again on the route
// without the part.
void RouteDesign::RebuildItemFittings(RoutePart& part) {
  // The neighbours standing on the part's connection positions, and how far each slides back: the length the
  // part's end there took of the route.
  struct Neighbour {
    std::int32_t key;
    Point3D point;
    Vector3D back;
  };
  std::vector<Neighbour> neighbours;
  // The end of a branch connection position: the branch end that reaches into its section.
  const auto branchEnd = [&part](std::int32_t segment) {
    // A part that reaches past its first section has its connection position on a section further
    // on, so the linked lengths are searched as well as EndSegment.
    for (int end : {2, 3}) {
      if (part.EndSegment[static_cast<std::size_t>(end)] == segment) return end;
      for (const RoutePart::LinkedLength& linked : part.LinkedLengths) {
        if (linked.end == end && linked.segment == segment) return end;
      }
    }
    return -1;
  };
  for (std::int32_t key : part.AttachedKeys) {
    RouteObject* position = FindRouteObject(key, &ObjectLists.Objects);
    if (position == nullptr) continue;
    const std::string& name = position->Description;
    const int end = name == "A" ? 0 : name == "B" ? 1 : branchEnd(position->SegmentIndex);
    RoutePart* next = PartStandingOn(*position);
    // The position goes when the part is removed, so no part may keep a pointer to it. The
    // neighbour was looked up before this, since PartStandingOn finds it by that same pointer.
    for (NodeList* node = ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
      auto* other = dynamic_cast<RoutePart*>(node);
      if (other != nullptr && other->Position == position) other->Position = nullptr;
    }
    if (next == nullptr || next == &part) continue;
    Vector3D back = position->Direction;
    if (back.Length() > 0.0) back.Normalize();
    // The position's direction points out of the part, so the negative reach leads back towards
    // it: direction (1,0,0) and a reach of 250 give (-250,0,0).
    back *= -part.EndReach(end);
    neighbours.push_back({next->Key, position->StartPoint, back});
  }
  // Must follow the loop above, which still needs the part's end segments and linked lengths, and
  // precede the removal of the part.
  GiveBackPartReach(part);
  // The part's connection positions die with it.
  ObjectLists.Parts.Remove(&part);

  for (const Neighbour& neighbour : neighbours) {
    // Looked up again by key, because refitting an earlier neighbour may have taken this one off
    // the route too.
    auto* next = dynamic_cast<RoutePart*>(FindRouteObject(neighbour.key, &ObjectLists.Parts));
    if (next == nullptr) continue;
    const bool slides = neighbour.back.Length() > kShortestSlide;
    Point3D point = neighbour.point;
    if (slides) point += neighbour.back;
    RouteObject* there = FreePositionAt(point);
    if (there != nullptr && there->TypeCode != next->TypeCode) {
      // Another kind of fitting belongs there: the neighbour cannot stay.
      const bool duct = qor::win::EqualNoCase(next->ItemId, kKeptDuct) ||
                        qor::win::EqualNoCase(next->ItemId, kRoundDuctEnd);
      // This refits the neighbour's own neighbours in turn, so one removal can run on along the
      // route. The kind of message is settled before the call because the neighbour is gone after
      // it.
      TakeItemOffRoute(*next, true, true);
      ShowMessage(duct ? kDuctDoesNotFit : kFittingDoesNotFit, MB_ICONWARNING);
      continue;
    }
    if (slides) next->MoveBy(neighbour.back);
    if (there != nullptr) {
      next->Position = there;
      if (there->Entity != nullptr) there->Entity->SetHidden(true);
      there->HideValue = 1;
    }
  }
}

// Gives the first position in list order that has a visible marker and no part standing on it.
// Heights are ignored: both points are compared with z set to 0.
RouteObject* RouteDesign::FreePositionAt(const Point3D& point) {
  const AcGePoint3d at(point.x, point.y, 0.0);
  for (NodeList* node = ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* object = dynamic_cast<RouteObject*>(node);
    if (object == nullptr || object->Entity == nullptr || object->Entity->IsHidden()) continue;
    if (!AcGePoint3d(object->StartPoint.x, object->StartPoint.y, 0.0).isEqualTo(at, Context().PointTolerance)) {
      continue;
    }
    if (PartStandingOn(*object) == nullptr) return object;
  }
  return nullptr;
}

RoutePart* RouteDesign::PartStandingOn(const RouteObject& object) {
  for (NodeList* node = ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* part = dynamic_cast<RoutePart*>(node);
    if (part != nullptr && part->Position == &object) return part;
  }
  return nullptr;
}

// Goes depth first, so the parts further out come off before the one they hang on. parallelOnly
// holds for the first step alone, as the recursion passes false. A neighbour that is the kept duct
// stays, but what lies behind it is still removed.
void RouteDesign::RemoveItemChain(RoutePart& part, bool removeThis, bool parallelOnly) {
  const AcGeVector3d endVector = VectorFromCoords(part.Shift[0]);
  for (std::int32_t key : std::vector<std::int32_t>(part.AttachedKeys)) {
    RouteObject* position = FindRouteObject(key, &ObjectLists.Objects);
    RoutePart* next = position != nullptr ? PartStandingOn(*position) : nullptr;
    if (next == nullptr || next == &part) continue;
    // Opposite directions count as parallel too.
    if (parallelOnly && !VectorFromCoords(next->Direction).isParallelTo(endVector)) continue;
    RemoveItemChain(*next, !qor::win::EqualNoCase(next->ItemId, kKeptDuct), false);
  }
  if (removeThis) TakeItemOffRoute(part, true, true);
}

void RouteDesign::RemoveAttachedItems(RoutePart& part) {
  for (std::int32_t key : std::vector<std::int32_t>(part.AttachedKeys)) {
    // Taking an item off can slide the one behind it onto the freed position, so the position is
    // looked up and emptied again until no part but this one stands there.
    for (bool removed = true; removed;) {
      removed = false;
      RouteObject* position = FindRouteObject(key, &ObjectLists.Objects);
      if (position == nullptr) break;
      if (RoutePart* item = PartStandingOn(*position); item != nullptr && item != &part) {
        TakeItemOffRoute(*item, true, true);
        removed = true;
      }
    }
  }
}

// Copies the kind and sizes to the positions on the segment; their lengths and losses are not
// touched here.
void RouteDesign::PropagateSegmentDims(const RouteSegment& segment) {
  const RouteDimensions& from = *segment.Dimensions;
  for (NodeList* node = ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* object = dynamic_cast<RouteObject*>(node);
    if (object == nullptr || object->SegmentIndex != segment.Index) continue;
    RouteDimensions& to = *object->Dimensions;
    to.FixedSide = from.FixedSide;
    object->SetSizeTexts(segment.GetDiameter(RouteSegment::kEffective), segment.GetWidth(RouteSegment::kEffective),
                         segment.GetHeight(RouteSegment::kEffective));
    to.PipeType = from.PipeType;
    to.TypeMatch = from.TypeMatch;
  }
}

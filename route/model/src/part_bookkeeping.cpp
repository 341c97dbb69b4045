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

using qor::route::FormatFixed;
using qor::route::TextToDouble;

namespace {

// The straight duct that stays when the items behind it go.
constexpr char kKeptDuct[] = "VPH0000-0006";

}  // namespace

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
    const double z = TextToDouble(FormatFixed(zeta * TextToDouble(LastRo) * v * v * 0.5, 4));
    record.LocalLossSum += z;
    part.AddedLocalLoss += z;
  }
  FillLossTotals(segment);
  return true;
}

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
  part.EndSegment.fill(-1);
}

void RouteDesign::TakeItemOffRoute(RoutePart& part, bool removeFromList, bool releasePosition) {
  GiveBackPartLoss(part);
  if (releasePosition) {
    for (RoutePreviewEntity* entity : part.Entities) entity->SetHidden(true);
    part.Entities.clear();
    if (part.Position != nullptr && part.Position->Entity != nullptr) part.Position->Entity->SetHidden(false);
  }
  if (!removeFromList) return;
  GiveBackPartReach(part);
  // The part's attached positions die with it: a part kept standing on one of them loses its position.
  for (std::int32_t key : part.AttachedKeys) {
    const RouteObject* position = FindRouteObject(key, &ObjectLists.Objects);
    if (position == nullptr) continue;
    for (NodeList* node = ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
      auto* other = dynamic_cast<RoutePart*>(node);
      if (other != nullptr && other->Position == position) other->Position = nullptr;
    }
  }
  ObjectLists.Parts.Remove(&part);
}

RoutePart* RouteDesign::PartStandingOn(const RouteObject& object) {
  for (NodeList* node = ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* part = dynamic_cast<RoutePart*>(node);
    if (part != nullptr && part->Position == &object) return part;
  }
  return nullptr;
}

void RouteDesign::RemoveItemChain(RoutePart& part, bool removeThis, bool parallelOnly) {
  const AcGeVector3d endVector = VectorFromCoords(part.Shift[0]);
  for (std::int32_t key : std::vector<std::int32_t>(part.AttachedKeys)) {
    RouteObject* position = FindRouteObject(key, &ObjectLists.Objects);
    RoutePart* next = position != nullptr ? PartStandingOn(*position) : nullptr;
    if (next == nullptr || next == &part) continue;
    if (parallelOnly && !VectorFromCoords(next->Direction).isParallelTo(endVector)) continue;
    RemoveItemChain(*next, !qor::win::EqualNoCase(next->ItemId, kKeptDuct), false);
  }
  if (removeThis) TakeItemOffRoute(part, true, true);
}

void RouteDesign::RemoveAttachedItems(RoutePart& part) {
  for (std::int32_t key : std::vector<std::int32_t>(part.AttachedKeys)) {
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

void RouteDesign::PropagateSegmentDims(const RouteSegment& segment) {
  // Removing items removes their attached positions from the list: walk by key.
  std::vector<std::int32_t> keys;
  for (NodeList* node = ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* object = dynamic_cast<const RouteObject*>(node);
    if (object != nullptr && object->SegmentIndex == segment.Index) keys.push_back(object->Key);
  }
  const RouteDimensions& from = *segment.Dimensions;
  for (std::int32_t key : keys) {
    RouteObject* object = FindRouteObject(key, &ObjectLists.Objects);
    if (object == nullptr || object->SegmentIndex != segment.Index) continue;
    RouteDimensions& to = *object->Dimensions;
    to.FixedSide = from.FixedSide;
    object->SetSizeTexts(segment.GetDiameter(RouteSegment::kEffective), segment.GetWidth(RouteSegment::kEffective),
                         segment.GetHeight(RouteSegment::kEffective));
    to.PipeType = from.PipeType;
    to.TypeMatch = from.TypeMatch;
    while (object != nullptr) {
      RoutePart* item = PartStandingOn(*object);
      if (item == nullptr) break;
      RemoveItemChain(*item, true, false);
      object = FindRouteObject(key, &ObjectLists.Objects);
    }
  }
}

// Continuing the route at a part just placed: at each of its further connections a connection position takes the
// sizes the part gives there, and the section it reaches into is shortened by the part's reach.
#include <memory>
#include <string>

#include "route/geometry_conversions.h"
#include "route/item_ids.h"
#include "route/part_placement.h"
#include "route/route_dialog.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "win/message_box.h"

namespace {

constexpr UINT kBranchWithoutSize = 40;
constexpr UINT kPartLongerThanSection = 86;
// A part whose route beyond cannot move to meet it: a branch fitting, any other part.
constexpr UINT kBranchFittingDoesNotFit = 40;
constexpr UINT kPartDoesNotFit = 39;
constexpr UINT kNothingFits = 8;
constexpr std::int32_t kRectangular = RouteDimensions::kRectangular;
constexpr std::int32_t kRound = RouteDimensions::kRoundDuct;
constexpr std::int32_t kBendType = 899;
constexpr std::int32_t kTransitionType = 8579;
constexpr std::int32_t kEndType = 33155;
constexpr std::int32_t kCrossType = 3459;
constexpr std::int32_t kTwoBranchType = 1073807489;

// The part's end at which a connection's shortening is kept: "A" 0, "B" 1, the branches 2 and 3.
int EndOf(const RoutePart& part, const std::string& connector) {
  if (connector == "A") return 0;
  if (connector == "B") return 1;
  return part.EndSegment[2] < 0 ? 2 : 3;
}

// Point carried through the part's mirror and placement.
Point3D Placed(Point3D p, const Matrix4x4& transform, const RoutePart& part) {
  p.Transform(transform);
  p.Transform(part.Placement);
  return p;
}

}  // namespace

int CQorRouteV::ContinueAtConnections(const PartConnectionArray& connections, const resbuf_16* partChain,
                                      const resbuf_16* itemData, RoutePart& part, std::int32_t type,
                                      std::int32_t segmentIndex, const Matrix4x4& mirror, bool warn) {
  int a = 0, b = 0, c = 0, branch = 0;
  for (std::size_t i = 0; i < connections.GetCount(); ++i) {
    const std::string& name = connections[i].name;
    const int n = static_cast<int>(i) + 1;
    if (name == "A") a = n;
    if (name == "B") b = n;
    if (name == "C" && c == 0) c = n;
    if (name == "c") branch = n;
  }
  if (a == 0) return 0;
  // The moves the connections make of the route beyond them: a part refused at a later connection takes them back.
  WalkedShifts.clear();
  const int result = ContinueAtEach(connections, partChain, itemData, part, type, segmentIndex, mirror, warn, a, b, c,
                                    branch);
  if (result != 1) {
    for (auto walk = WalkedShifts.rbegin(); walk != WalkedShifts.rend(); ++walk) {
      RouteSegment* section = Route.Sections.GetAt(walk->first);
      Vector3D back = walk->second;
      back *= -1.0;
      if (section != nullptr) Route.WalkRouteTree(*section, &part, back, true);
    }
  }
  WalkedShifts.clear();
  return result;
}

int CQorRouteV::ContinueAtEach(const PartConnectionArray& connections, const resbuf_16* partChain,
                               const resbuf_16* itemData, RoutePart& part, std::int32_t type,
                               std::int32_t segmentIndex, const Matrix4x4& mirror, bool warn, int a, int b, int c,
                               int branch) {
  auto place = [&](int n) {
    return PlaceConnectedObject(connections, partChain, itemData, part, type, n, segmentIndex,
                                connections[static_cast<std::size_t>(n - 1)], mirror, warn, false);
  };
  const bool openEnd = part.TypeCode == RouteDesign::kNodeOpenEnd;
  const bool automatic = part.Position != nullptr && part.Position->Key < Route.AutoPositionCount;
  int result = 1;
  if (((type == kEndType || type == kTransitionType || type == kBendType) && openEnd) || (!openEnd && automatic)) {
    result = place(a);
    if (result != 1) return result;
    if (type == kTransitionType && openEnd) {
      if (RouteObject* last = FindRouteObject(Route.ObjectKeyCounter - 1, &Route.ObjectLists.Objects)) {
        if (last->Entity != nullptr) last->Entity->SetHidden(true);
        last->HideValue = 1;
        last->PlacedFlag = 1;
      }
    }
  } else if (((part.TypeCode == RouteDesign::kNodeStraight && type == kTransitionType) ||
              (openEnd && type != kEndType)) &&
             part.Position != nullptr) {
    part.Position->PlacedFlag = 1;
  }
  if (b != 0 && ((type != kEndType && type != kBendType) || !openEnd)) result = place(b);
  for (int n : {c, branch}) {
    if (result != 1) break;
    if (n != 0) result = place(n);
  }
  return result;
}

Vector3D CQorRouteV::EndVectorAt(const PartConnectionArray& connections, const resbuf_16* itemData,
                                 const RoutePart& part, std::int32_t type, const std::string& connector,
                                 const RouteSegment& section, std::int32_t pipeType) const {
  EdgeOffsetInput input;
  input.connections = &connections;
  input.parameters = itemData;
  // Measured from the connection the part stands by: "B" from "A", "A" from "B", a second branch "c" from the
  // first "C", any other branch from "A".
  input.first = connector == "A" ? "B" : (connector == "c" && connections.Find("C") != nullptr ? "C" : "A");
  input.second = connector;
  const RouteSegment* own = Route.Sections.GetAt(part.SegmentIndex);
  input.firstPosition = own != nullptr ? own->Dimensions->Position : 1;
  input.firstPipe = part.Dimensions->PipeType;
  input.secondPosition = section.Dimensions->Position;
  input.secondPipe = pipeType;
  input.mirror = part.MirrorMatrix;
  return ComputeSectionFromPart(input, type, connector, Route.SystemIndex, part.Placement);
}

int CQorRouteV::PlaceConnectedObject(const PartConnectionArray& connections, const resbuf_16* partChain,
                                     const resbuf_16* itemData, RoutePart& part, std::int32_t type, int connection,
                                     std::int32_t segmentIndex, const PartConnection& record,
                                     const Matrix4x4& transform, bool warn, bool noShortening) {
  if (record.size.empty()) return 0;
  const std::string& connector = record.name;
  const std::string names = record.size.substr(1);
  Vector3D direction = Placed(record.end, transform, part) - Placed(record.start, transform, part);
  if (direction.Length() == 0.0) return 1;
  direction.Normalize();
  Point3D point;
  GetConnectionPoint(partChain, connection, point);
  point = Placed(point, transform, part);

  // The section the connection leads into.
  const bool openEnd = part.TypeCode == RouteDesign::kNodeOpenEnd;
  // A joint of a route read from the drawing: its "B" goes on in the section given.
  const bool readJoint = EditMode && part.Position != nullptr && part.Position->Key < Route.AutoPositionCount;
  std::int32_t index = segmentIndex;
  if (!(connector == "A" || openEnd ||
        (connector == "B" && part.TypeCode == RouteDesign::kNodeStraight && readJoint))) {
    index = FindSectionAt(segmentIndex, part.Side, direction);
    // Every connection of a fitting lies on a section's axis: one that leaves the node where no section does (the
    // square outlets of a cross at branches of 45 degrees) means the item does not fit here.
    if (index < 0) {
      ShowMessage(kNothingFits, MB_ICONERROR);
      return 0;
    }
  }
  RouteSegment* section = Route.Sections.GetAt(index);
  if (section == nullptr) return 1;

  auto made = std::make_unique<RouteObject>(part.Position != nullptr ? part.Position->Key : 0);
  RouteObject& object = *made;
  // The route beyond the connection keeps its section's family: its ducts are written with the section's type and
  // sizes, whatever the part that opens onto it.
  object.SetDimensions(section->Dimensions.get(), Route.DimensionsOnly);
  Route.BuildFamilyFilter(*section);
  object.Dimensions->PipeType = section->Dimensions->PipeType;
  object.Dimensions->TypeMatch = section->Dimensions->TypeMatch;
  object.SegmentIndex = index;
  object.Description = connector;
  if (type == kTransitionType || type == kEndType || IsBranchFittingType(type)) object.PlacedFlag = 1;
  if (type == kTransitionType && IsRoundDuctId(part.ItemId) && connector == "B") {
    object.Dimensions->PipeType = kRound;
    object.Dimensions->TypeMatch = "VPS*";
  }

  // The sizes the part gives the connection, else the section's.
  auto value = [&](const std::string& name, const std::string& otherwise) {
    std::string text;
    return RouteDesign::GetPartParameter(itemData, name, text) ? text : otherwise;
  };
  // A connection naming two sides gives a rectangular section beyond it its sides (and a transition onto a round
  // one the part's); a round section beyond it keeps its own diameter. A connection naming one size gives it to a
  // round section; a rectangular section beyond a round part keeps its own sides.
  std::string transitionNames;
  std::string transitionValues;
  const std::size_t slash = names.find('/');
  const bool twoSides = slash != std::string::npos;
  const bool rectangularObject = object.Dimensions->PipeType == kRectangular;
  if (rectangularObject && part.Dimensions->PipeType == kRectangular && !twoSides) return 1;
  const std::string width = twoSides ? value(names.substr(0, slash), section->GetWidth(RouteSegment::kEffective))
                                     : section->GetWidth(RouteSegment::kEffective);
  const std::string height = twoSides ? value(slash + 2 <= names.size() ? names.substr(slash + 2) : std::string(),
                                              section->GetHeight(RouteSegment::kEffective))
                                      : section->GetHeight(RouteSegment::kEffective);
  if (rectangularObject) {
    object.SetWidthText(width);
    object.SetHeightText(height);
  } else {
    if (twoSides) {
      transitionNames = "#A/#B";
      transitionValues = width + "/" + height;
    }
    const std::string diameter = twoSides ? section->GetDiameter(RouteSegment::kEffective)
                                          : value(names, section->GetDiameter(RouteSegment::kEffective));
    if (diameter.empty() && (connector == "c" || connector.find('C') != std::string::npos)) {
      ShowMessage(kBranchWithoutSize, MB_ICONEXCLAMATION);
      return 0;
    }
    object.SetDiameterText(diameter);
  }

  // The part keeps the end vector of the connection continued last. Beyond a second branch of a fitting with two
  // branches, and beyond the straight-through "B" of a transition or a branch fitting, the route moves by it so that
  // the section's edge meets the part's; where it cannot, the part does not stand.
  part.Shift[0] = EndVectorAt(connections, itemData, part, type, connector, *section, object.Dimensions->PipeType);
  const bool branchRule = IsBranchFittingType(type);
  const bool secondBranch = connector == "c" && (type == kCrossType || type == kTwoBranchType);
  const bool through = connector == "B" && (type == kTransitionType || branchRule);
  if ((secondBranch || through) && part.Shift[0].Length() > Route.Context().PointTolerance.equalPoint()) {
    Vector3D shift = part.Shift[0];
    if (Route.WalkRouteTree(*section, &part, shift, true) == 0) {
      ShowMessage(branchRule ? kBranchFittingDoesNotFit : kPartDoesNotFit, MB_ICONEXCLAMATION);
      return 0;
    }
    WalkedShifts.emplace_back(section->Index, part.Shift[0]);
  }

  object.TypeCode = RouteDesign::kNodeStraight;
  object.StartPoint = point;
  object.Direction = direction;
  const Vector3D along = section->Direction();
  object.Side = direction.x * along.x + direction.y * along.y + direction.z * along.z > 0.0 ? 1 : 0;

  // The part reaches into the section by the connection point's distance from the plane through its position.
  const Point3D base = part.Position != nullptr ? part.Position->StartPoint : Point3D();
  const double reach = (point.x - base.x) * direction.x + (point.y - base.y) * direction.y;
  const double tolerance = Route.Context().PointTolerance.equalPoint();
  const int end = EndOf(part, connector);
  if (!noShortening) {
    section->AddLength(-reach);
    part.EndSegment[static_cast<std::size_t>(end)] = index;
    // A part reaching further than the section takes the rest of the straight run beyond.
    double beyond = 0.0;
    if (section->Dimensions->LengthSum < -tolerance) {
      beyond = -section->Dimensions->LengthSum;
      std::int32_t landing = index;
      if (Route.LinkItemToSegment(part, end, direction, landing) == 0) {
        section->AddLength(reach);
        part.EndSegment[static_cast<std::size_t>(end)] = -1;
        if (warn) ShowMessage(kPartLongerThanSection, MB_ICONEXCLAMATION);
        return -1;
      }
      index = landing;
      section = Route.Sections.GetAt(index);
      object.SegmentIndex = index;
    }
    part.EndLength[static_cast<std::size_t>(end)] = reach - beyond;
  }

  // The section's own position at the connection point goes under the part.
  const AcGePoint3d at(point.x, point.y, 0.0);
  for (NodeList* node = Route.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* there = dynamic_cast<RouteObject*>(node);
    if (there == nullptr || there == part.Position || there->SegmentIndex != index) continue;
    if (!AcGePoint3d(there->StartPoint.x, there->StartPoint.y, 0.0).isEqualTo(at, Route.Context().PointTolerance))
      continue;
    if (there->Entity != nullptr) {
      there->Entity->SetHidden(true);
      part.HiddenEntities.push_back(there->Entity);
    }
    const bool atOpenEnd = object.Side == 1 ? section->Next.IsEmpty() : section->Previous.IsEmpty();
    if (atOpenEnd && there->Entity != nullptr && there->Entity->GetShape() == RoutePreviewEntity::Shape::kPickPoint && object.PlacedFlag == 0) {
      there->PlacedFlag = 1;
    }
    break;
  }
  if (section->Dimensions->LengthSum < tolerance) return 1;

  object.Key = Route.ObjectKeyCounter++;
  if (Preview.GetScene() != nullptr) object.Entity = DrawConnectionMarker(object);
  part.AttachedKeys.push_back(object.Key);
  Route.ObjectLists.Objects.AddTail(std::move(made));
  const bool rectangularKind = part.TypeCode == RouteDesign::kNodeBranch90 ||
                               (part.TypeCode >= RouteDesign::kNodeCross && part.TypeCode <= RouteDesign::kNodeSplit);
  if (part.Dimensions->PipeType == kRectangular && rectangularKind &&
      section->Dimensions->PipeType != kRectangular) {
    PlaceRoundTransition(object, transitionNames, transitionValues);
    if (object.Entity != nullptr) object.Entity->SetHidden(true);
  }
  return 1;
}

std::int32_t CQorRouteV::FindSectionAt(std::int32_t segmentIndex, int side, const Vector3D& direction) {
  const RouteSegment* segment = Route.Sections.GetAt(segmentIndex);
  if (segment == nullptr) return -1;
  const RouteSegmentArray& beside = side == 1 ? segment->Previous : segment->Next;
  const double sign = side == 1 ? -1.0 : 1.0;
  const AcGeVector3d wanted(direction.x * sign, direction.y * sign, direction.z * sign);
  for (std::int32_t i = 0; i < beside.GetSize(); ++i) {
    const RouteSegment* next = beside.GetAt(i);
    if (next == nullptr) continue;
    Vector3D along = next->Direction();
    along.Normalize();
    if (AcGeVector3d(along.x, along.y, along.z).isEqualTo(wanted, Route.Context().VectorTolerance)) return next->Index;
  }
  return -1;
}

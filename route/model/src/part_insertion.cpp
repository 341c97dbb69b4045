// Placing one part on the route: the item taken and its values collected, the part laid onto its position and
// continued at its connections into the sections it meets.
#include <cmath>
#include <memory>
#include <string>

#include "host_api/item_recordset.h"
#include "route/geometry_conversions.h"
#include "route/item_ids.h"
#include "route/item_query_text.h"
#include "route/number_text.h"
#include "route/part_list.h"
#include "route/part_placement.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "route/route_stage.h"
#include "win/message_box.h"

namespace {

constexpr std::uint32_t kNoInsertionConnection = 3;
constexpr std::uint32_t kNothingFits = 8;
constexpr std::uint32_t kPartDoesNotFit = 39;
constexpr std::uint32_t kFittingDoesNotFit = 40;
constexpr std::uint32_t kPartLongerThanSection = 285;
constexpr std::uint32_t kPartValueMissing = 142;
constexpr std::uint32_t kAcrossFamilies = 144;
constexpr std::uint32_t kPartOfOtherFamily = 203;
constexpr std::uint32_t kNoTransitionInCatalogue = 204;
constexpr std::uint32_t kNoRoomForTransition = 205;
constexpr std::int32_t kRectangular = RouteDimensions::kRectangular;
constexpr std::int32_t kRound = RouteDimensions::kRoundDuct;
constexpr std::int32_t kBendType = 899;
constexpr std::int32_t kTransitionType = 8579;
constexpr std::int32_t kEndType = 33155;
constexpr std::int32_t kBranchType = 1411;
constexpr std::int32_t kCrossType = 3459;
constexpr std::int32_t kTwoBranchType = 1073807489;

// The family of a connection by its size names ("#d", "#d1", "#DN": round; "#A/#B", "#A3/#B3": rectangular) and
// of a section by its pipe type (round, spiral and flexible ducts are round: they have a diameter only). kNone: the
// names or the type say no family, and nothing is judged by it.
enum class Family { kNone, kRectangular, kRound };

Family FamilyOfSize(const std::string& size) {
  const std::size_t at = size.find_first_not_of('#');
  if (at == std::string::npos) return Family::kNone;
  if (size[at] == 'd' || size[at] == 'D') return Family::kRound;
  if (size[at] == 'A' || size[at] == 'B') return Family::kRectangular;
  return Family::kNone;
}

Family FamilyOfPipe(std::int32_t pipeType) {
  if (pipeType == kRectangular) return Family::kRectangular;
  if (pipeType == kRound || pipeType == RouteDimensions::kSpiralDuct || pipeType == RouteDimensions::kFlexibleDuct) {
    return Family::kRound;
  }
  return Family::kNone;
}

double Parameter(const resbuf_16* itemData, const std::string& name) {
  std::string text;
  return RouteDesign::GetPartParameter(itemData, name, text) ? qor::route::TextToDouble(text) : 0.0;
}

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

RouteStage::RouteStage(RouteDesign& route, ItemRecordset* database, const PartMaker* maker)
    : route_(route), database_(database), maker_(maker) {}

// ---- Insertion ---------------------------------------------------------------------------------------------------

int RouteStage::PrepareInsertion(Insertion& insertion, PartList& list, const resbuf_16* chosen) {
  if (database_ == nullptr || database_->GoToRecord(insertion.recordId) != kItemDbOk) return kRefused;
  int type = 0;
  database_->GetType(&type);
  insertion.type = type;
  insertion.connections.Clear();
  if (!ReadPartConnections(database_, insertion.definition, nullptr, insertion.connections)) return kRefused;
  BSTR id = nullptr;
  database_->GetItemId(&id);
  insertion.itemId = qor::route::TakeText(id);

  // A straight duct at a joint lies on the section beyond it: a duct of another family than that section's would
  // leave the section with a part it cannot have.
  const RouteObject* position = FindRouteObject(insertion.positionKey, &route_.ObjectLists.Objects);
  if (type == RouteDesign::kStraightDuct && position != nullptr) {
    if (RouteSegment* beyond = route_.SectionBeyondJoint(insertion.segmentIndex, position->Side, insertion.kind)) {
      route_.BuildFamilyFilter(*beyond);
      const std::string& family = beyond->Dimensions->TypeMatch;
      if (family != position->GetTypeMatch()) {
        const std::string families = position->GetTypeMatch() + " / " + family;
        route_.ShowMessage(kAcrossFamilies, MB_ICONEXCLAMATION, families.c_str());
        return kRefused;
      }
    }
  }

  // A part joins its position's section with a connection of that section's family: a round connection ("#d")
  // on a rectangular section, or a rectangular one ("#A/#B") on a round section, would join two families without
  // a transition.
  if (type != RouteDesign::kStraightDuct && position != nullptr) {
    const PartConnection* a = insertion.connections.Find("A");
    const Family end = FamilyOfSize(a != nullptr ? a->size : std::string());
    const Family section = FamilyOfPipe(position->Dimensions->PipeType);
    if (end != Family::kNone && section != Family::kNone && end != section) {
      const std::string families = position->GetTypeMatch() + " / " + insertion.itemId;
      route_.ShowMessage(kPartOfOtherFamily, MB_ICONEXCLAMATION, families.c_str());
      return kRefused;
    }
  }

  // The part's values for this position.
  const int collected = route_.CollectPartParameters(
      list, database_, insertion.positionKey, insertion.segmentIndex, insertion.side, insertion.pipeType,
      insertion.typeMatch, insertion.connections, insertion.itemId, route_.DivisionText, &insertion.signY, chosen);
  if (collected == kValuesNotStored) return kValuesNotStored;
  if (collected == 0) {
    // A fitting with two branches finds no branches to take its sizes from, or the part's ranges refuse a value
    // the route gives it.
    route_.ShowMessage(kFittingDoesNotFit, MB_ICONEXCLAMATION);
    return kRefused;
  }
  return kPrepared;
}

int RouteStage::PlaceMadePart(Insertion& insertion, ResbufChain entities, ResbufChain itemData, bool mirrored,
                              RoutePart* replaced) {
  int anchor = 0;
  FindConnectionByName(insertion.connections, "A", anchor);
  if (anchor == 0) {
    route_.ShowMessage(kNoInsertionConnection, MB_ICONEXCLAMATION);
    return 0;
  }
  const std::int32_t key = insertion.positionKey;
  Vector3D& facing = insertion.facing;
  Point3D& point = insertion.point;
  if (replaced != nullptr) {
    route_.TakeItemOffRoute(*replaced, true, false);
    route_.GetFittingPlacementByKey(key, facing, point, &route_.ObjectLists.Objects);
  }

  // A branch fitting on a position gives the position the size it has at "A".
  RouteObject* position = FindRouteObject(key, &route_.ObjectLists.Objects);
  if (insertion.type == kBranchType && position != nullptr) {
    std::string size;
    const std::string name = ConnectionParameterName(insertion.connections, "A", insertion.pipeType, 0);
    if (RouteDesign::GetPartParameter(itemData.get(), name, size)) {
      if (insertion.pipeType == kRectangular) {
        position->SetWidthText(size);
      } else {
        position->SetDiameterText(size);
      }
      route_.GetFittingPlacementByKey(key, facing, point, &route_.ObjectLists.Objects);
    }
  }

  // At an open end a part stands in the route with its "A" the route's open end, facing out of it; an end piece
  // (drawn mirrored) faces into the route with its "A" instead. A part that is not aligned by its ends there stands
  // off the end by half its "B" size and faces the other way round.
  if (insertion.kind == RouteDesign::kNodeOpenEnd) {
    const bool standsOff = SkipsEndAlignment(insertion.kind, insertion.type, insertion.itemId);
    if (standsOff) {
      const double half = Parameter(itemData.get(), ConnectionParameterName(insertion.connections, "B",
                                                                             insertion.pipeType, 0)) /
                          2.0 * route_.UnitsPerMetre() * 0.001;
      point.x += facing.x * half;
      point.y += facing.y * half;
    }
    if ((insertion.type == kEndType) != standsOff) facing *= -1.0;
  }

  PartPlacement request;
  if (!ReadPartConnections(database_, insertion.definition, entities.get(), request.connections)) return 0;
  request.facing = facing;
  request.routePoint = &point;
  request.positionKey = key;
  request.partChain = entities.get();
  request.itemData = itemData.get();
  RouteSegment* segment = route_.Sections.GetAt(insertion.segmentIndex);
  request.segment = segment;
  request.connectionVariant = insertion.definition;
  request.insertionConnection = anchor;
  request.itemId = insertion.itemId;
  request.recordId = insertion.recordId;
  request.type = insertion.type;
  request.nodeKind = insertion.kind;
  request.side = insertion.side;
  request.typeMatch = insertion.typeMatch;
  request.pipeType = insertion.pipeType;
  request.signY = insertion.signY;
  request.mirrored = mirrored && UsesWizardMirror(insertion.kind, insertion.type, insertion.itemId);
  request.segmentIndex = insertion.segmentIndex;
  const std::int32_t partKey = route_.PartKeyCounter;
  int placed = PlacePart(request);
  if (placed == 1) {
    if (auto* made = dynamic_cast<RoutePart*>(FindRouteObject(partKey, &route_.ObjectLists.Parts))) {
      // A part whose data lack the value its loss is booked by does not stand: the route would go on without it.
      if (segment != nullptr && !route_.AddPartLoss(*made, segment, itemData.get(), insertion.itemId,
                                                    insertion.type)) {
        const std::string missing = std::string(insertion.type == RouteDesign::kStraightDuct ? "\"L\"" : "\"VO\"") +
                                    " (" + insertion.itemId + ")";
        route_.TakeItemOffRoute(*made, true, true);
        route_.ShowMessage(kPartValueMissing, MB_ICONEXCLAMATION, missing.c_str());
        placed = 0;
      }
    }
  }
  return placed;
}

// ---- Placement ---------------------------------------------------------------------------------------------------

int RouteStage::PlacePart(PartPlacement& request) {
  auto made = std::make_unique<RoutePart>();
  RoutePart& part = *made;
  part.Side = request.side;
  Point3D& routePoint = *request.routePoint;

  part.Mirrored = request.mirrored;
  if (part.Mirrored) MirrorSignsOfWizard(request.connections, request.itemId, request.signX, request.signY);
  // The part's orienting connections laid onto the segments there.
  Vector3D offset;
  Vector3D shift;
  RouteObject* position = FindRouteObject(request.positionKey, &route_.ObjectLists.Objects);
  const char* second = nullptr;
  switch (request.type) {
    case kBendType:
      second = "B";
      break;
    case kEndType:
      if (!SkipsEndAlignment(request.nodeKind, request.type, request.itemId)) second = "B";
      break;
    case kTransitionType:
      if (request.positionKey < route_.AutoPositionCount && request.nodeKind != RouteDesign::kNodeOpenEnd) {
        second = "B";
      }
      break;
    case kCrossType:
    case kTwoBranchType:
      second = "C";
      break;
    default:
      if (IsBranchFittingType(request.type)) second = "c";
      break;
  }
  if (second != nullptr) {
    route_.AlignPartToRoute(request.type, request.segmentIndex, request.connections, "A", second, request.signX,
                            request.signY, offset, shift, request.side);
    // A fitting with two branches mirrored about its run (its branches exchanged) takes the offset mirrored with
    // it: the node, where the run meets the first branch's axis, stays where it is along the run.
    if ((request.type == kCrossType || request.type == kTwoBranchType) && request.signY == -1.0) offset.y = -offset.y;
  }
  Point3D base;
  GetConnectionPoint(request.partChain, request.insertionConnection, base);
  base = MirroredBasePoint(base, offset, request.nodeKind, request.type, request.itemId, request.signX,
                           request.signY);
  part.DirectionSignX = request.signX;
  part.DirectionSignY = request.signY;
  part.MirrorMatrix = PartMirrorMatrix(request.signX, request.signY);

  // Turned so that the insertion connection, as the mirrored part shows it, points the way the position asks.
  Vector3D insertion;
  if (request.insertionConnection >= 1 &&
      static_cast<std::size_t>(request.insertionConnection) <= request.connections.GetCount()) {
    const PartConnection& connection = request.connections[static_cast<std::size_t>(request.insertionConnection - 1)];
    insertion = connection.end - connection.start;
    insertion.Transform(part.MirrorMatrix);
  }
  const double angle = insertion.Length() > 0.0 && request.facing.Length() > 0.0
                           ? PartRotation(request.facing, insertion)
                           : 0.0;
  part.SegmentIndex = request.segmentIndex;
  part.Key = route_.PartKeyCounter;
  part.ItemId = request.itemId;
  part.RecordId = request.recordId;
  const double k = route_.UnitsPerMetre() * 0.001;
  part.Placement = PartPlacementMatrix(k, angle);
  part.Direction = Vector3D(1.0, 0.0, 0.0);
  part.Direction.Transform(part.Placement);
  part.TypeCode = request.nodeKind;
  part.InsertionConnection = request.insertionConnection;
  part.OwnerList = &route_.ObjectLists.Objects;
  part.DefinitionChain = CopyChain(request.partChain);
  part.DataChain = CopyChain(request.itemData);
  part.ConnectionVariant = request.connectionVariant;
  part.Dimensions->PipeType = request.pipeType;
  part.Dimensions->TypeMatch = request.typeMatch;
  part.Position = position;

  Point3D placedBase(base.x - offset.x, base.y - offset.y, base.z - offset.z);
  placedBase.Transform(part.Placement);
  routePoint = Point3D(routePoint.x - placedBase.x + shift.x, routePoint.y - placedBase.y + shift.y,
                       routePoint.z - placedBase.z + shift.z);
  part.StartPoint = routePoint;
  part.Placement.SetTranslation(routePoint);

  // The key counter grows before the route is continued at the part's other connections; the part keeps its key.
  ++route_.PartKeyCounter;
  const int result = ContinueAtConnections(request.connections, request.partChain, request.itemData, part,
                                           request.type, request.segmentIndex, part.MirrorMatrix, true);
  if (result != 1) {
    // The part does not stand: the sections get back what it took of them; its connection positions go with it.
    route_.GiveBackPartReach(part);
  } else {
    if (route_.Hooks != nullptr) route_.Hooks->ShowPart(part);
    route_.ObjectLists.Parts.AddTail(std::move(made));
    part.MoveBy(part.Displacement);
    part.Displacement = Vector3D();
  }
  if (route_.Hooks != nullptr) route_.Hooks->Repaint();
  return result;
}

// ---- Continuation ------------------------------------------------------------------------------------------------

int RouteStage::ContinueAtConnections(const PartConnectionArray& connections, const resbuf_16* partChain,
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
  // The moves the connections make of the route beyond them, and the transitions made at its ends: a part refused
  // at a later connection takes them back.
  walkedShifts_.clear();
  const std::int32_t firstMade = route_.PartKeyCounter;
  const int result =
      ContinueAtEach(connections, partChain, itemData, part, type, segmentIndex, mirror, warn, a, b, c, branch);
  if (result != 1) {
    for (NodeList* node = route_.ObjectLists.Parts.GetHead(); node != nullptr;) {
      NodeList* next = node->GetNext();
      auto* made = dynamic_cast<RoutePart*>(node);
      if (made != nullptr && made->MadeByStage && made->Key >= firstMade) {
        route_.GiveBackPartReach(*made);
        route_.ObjectLists.Parts.Remove(made);
      }
      node = next;
    }
    for (auto walk = walkedShifts_.rbegin(); walk != walkedShifts_.rend(); ++walk) {
      RouteSegment* section = route_.Sections.GetAt(walk->first);
      Vector3D back = walk->second;
      back *= -1.0;
      if (section != nullptr) route_.WalkRouteTree(*section, &part, back, true);
    }
  }
  walkedShifts_.clear();
  return result;
}

void RouteStage::TurnIntoSection(RouteObject* object) const {
  if (object == nullptr) return;
  const RouteSegment* section = route_.Sections.GetAt(object->SegmentIndex);
  if (section == nullptr) return;
  const Point3D& at = object->StartPoint;
  const double toStart = std::hypot(at.x - section->AxisStart.x, at.y - section->AxisStart.y);
  const double toEnd = std::hypot(at.x - section->AxisEnd.x, at.y - section->AxisEnd.y);
  const Point3D& far = toStart < toEnd ? section->AxisEnd : section->AxisStart;
  const Vector3D into(far.x - at.x, far.y - at.y, far.z - at.z);
  if (object->Direction.Dot(into) < 0.0) object->Direction *= -1.0;
}

int RouteStage::ContinueAtEach(const PartConnectionArray& connections, const resbuf_16* partChain,
                               const resbuf_16* itemData, RoutePart& part, std::int32_t type,
                               std::int32_t segmentIndex, const Matrix4x4& mirror, bool warn, int a, int b, int c,
                               int branch) {
  auto place = [&](int n) {
    return PlaceConnectedObject(connections, partChain, itemData, part, type, n, segmentIndex,
                                connections[static_cast<std::size_t>(n - 1)], mirror, warn);
  };
  const bool openEnd = part.TypeCode == RouteDesign::kNodeOpenEnd;
  const bool automatic = part.Position != nullptr && part.Position->Key < route_.AutoPositionCount;
  int result = 1;
  // A part with the one connection "A" (an air terminal) ends the route as an end piece does: the section goes on
  // from it, so that its ducts are written.
  const bool endPart = b == 0 && c == 0 && branch == 0;
  if (((type == kEndType || type == kTransitionType || type == kBendType || endPart) && openEnd) ||
      (!openEnd && automatic)) {
    const std::int32_t keysBefore = route_.ObjectKeyCounter;
    result = place(a);
    if (result != 1) return result;
    if (endPart && openEnd && route_.ObjectKeyCounter != keysBefore) {
      TurnIntoSection(FindRouteObject(route_.ObjectKeyCounter - 1, &route_.ObjectLists.Objects));
    }
    if (type == kTransitionType && openEnd) {
      if (RouteObject* last = FindRouteObject(route_.ObjectKeyCounter - 1, &route_.ObjectLists.Objects)) {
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

Vector3D RouteStage::EndVectorAt(const PartConnectionArray& connections, const resbuf_16* itemData,
                                 const RoutePart& part, std::int32_t type, const std::string& connector,
                                 const RouteSegment& section, std::int32_t pipeType) const {
  EdgeOffsetInput input;
  input.connections = &connections;
  input.parameters = itemData;
  // Measured from the connection the part stands by: "B" from "A", "A" from "B", a second branch "c" from the
  // first "C", any other branch from "A".
  input.first = connector == "A" ? "B" : (connector == "c" && connections.Find("C") != nullptr ? "C" : "A");
  input.second = connector;
  const RouteSegment* own = route_.Sections.GetAt(part.SegmentIndex);
  input.firstPosition = own != nullptr ? own->Dimensions->Position : 1;
  input.firstPipe = part.Dimensions->PipeType;
  input.secondPosition = section.Dimensions->Position;
  input.secondPipe = pipeType;
  input.mirror = part.MirrorMatrix;
  return ComputeSectionFromPart(input, type, connector, route_.SystemIndex, part.Placement);
}

int RouteStage::PlaceConnectedObject(const PartConnectionArray& connections, const resbuf_16* partChain,
                                     const resbuf_16* itemData, RoutePart& part, std::int32_t type, int connection,
                                     std::int32_t segmentIndex, const PartConnection& record,
                                     const Matrix4x4& transform, bool warn) {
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
  std::int32_t index = segmentIndex;
  if (!(connector == "A" || openEnd)) {
    index = FindSectionAt(segmentIndex, part.Side, direction);
    // Every connection of a fitting lies on a section's axis: one that leaves the node where no section does (the
    // square outlets of a cross at branches of 45 degrees) means the item does not fit here.
    if (index < 0) {
      route_.ShowMessage(kNothingFits, MB_ICONERROR);
      return 0;
    }
  }
  RouteSegment* section = route_.Sections.GetAt(index);
  if (section == nullptr) return 1;

  // Every joint joins one family. An end of the other family than the section it opens onto gets the catalogue's
  // rectangular-to-round transition there: a rectangular end onto a round section its rectangular end, a round end
  // onto a rectangular section its round end (the transition turned round). A transition's own rectangular outlet
  // onto a round section takes the section's diameter on both its sides instead. Without that transition in the
  // catalogue the part does not stand.
  route_.BuildFamilyFilter(*section);
  const Family endFamily = FamilyOfSize(record.size);
  const Family sectionFamily = FamilyOfPipe(section->Dimensions->PipeType);
  const bool otherFamily = endFamily != Family::kNone && sectionFamily != Family::kNone && endFamily != sectionFamily;
  const bool transitionOutlet = type == kTransitionType && connector == "B" && endFamily == Family::kRectangular;
  const bool transition = otherFamily && !transitionOutlet;
  const bool turned = transition && endFamily == Family::kRound;
  const std::string families = section->Dimensions->TypeMatch + " / " + part.ItemId;
  if (transition && !HasRoundTransition()) {
    route_.ShowMessage(kNoTransitionInCatalogue, MB_ICONEXCLAMATION, families.c_str());
    return 0;
  }

  auto made = std::make_unique<RouteObject>(part.Position != nullptr ? part.Position->Key : 0);
  RouteObject& object = *made;
  // The route beyond the connection keeps its section's family: its ducts are written with the section's type and
  // sizes, whatever the part that opens onto it.
  object.SetDimensions(section->Dimensions.get(), route_.DimensionsOnly);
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
  if (rectangularObject && part.Dimensions->PipeType == kRectangular && !twoSides && !turned) return 1;
  const std::string width = twoSides ? value(names.substr(0, slash), section->GetWidth(RouteSegment::kEffective))
                                     : section->GetWidth(RouteSegment::kEffective);
  const std::string height = twoSides ? value(slash + 2 <= names.size() ? names.substr(slash + 2) : std::string(),
                                              section->GetHeight(RouteSegment::kEffective))
                                      : section->GetHeight(RouteSegment::kEffective);
  if (rectangularObject) {
    object.SetWidthText(width);
    object.SetHeightText(height);
    // A transition turned round: its rectangular end has the section's sides, its round end the part's diameter.
    if (turned) {
      transitionNames = "#A/#B";
      transitionValues = width + "/" + height;
    }
  } else {
    if (twoSides) {
      transitionNames = "#A/#B";
      transitionValues = width + "/" + height;
    }
    const std::string diameter = twoSides ? section->GetDiameter(RouteSegment::kEffective)
                                          : value(names, section->GetDiameter(RouteSegment::kEffective));
    if (diameter.empty() && (connector == "c" || connector.find('C') != std::string::npos)) {
      route_.ShowMessage(kFittingDoesNotFit, MB_ICONEXCLAMATION);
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
  if ((secondBranch || through) && part.Shift[0].Length() > route_.Context().PointTolerance.equalPoint()) {
    Vector3D shift = part.Shift[0];
    if (route_.WalkRouteTree(*section, &part, shift, true) == 0) {
      route_.ShowMessage(branchRule ? kFittingDoesNotFit : kPartDoesNotFit, MB_ICONEXCLAMATION);
      return 0;
    }
    walkedShifts_.emplace_back(section->Index, part.Shift[0]);
  }

  object.TypeCode = RouteDesign::kNodeStraight;
  object.StartPoint = point;
  object.Direction = direction;
  const Vector3D along = section->Direction();
  object.Side = direction.x * along.x + direction.y * along.y + direction.z * along.z > 0.0 ? 1 : 0;

  // The part reaches into the section by the connection point's distance from the plane through its position.
  const Point3D base = part.Position != nullptr ? part.Position->StartPoint : Point3D();
  const double reach = (point.x - base.x) * direction.x + (point.y - base.y) * direction.y;
  const double tolerance = route_.Context().PointTolerance.equalPoint();
  const int end = EndOf(part, connector);
  section->AddLength(-reach);
  part.EndSegment[static_cast<std::size_t>(end)] = index;
  // A part reaching further than the section takes the rest of the straight run beyond.
  double beyond = 0.0;
  if (section->Dimensions->LengthSum < -tolerance) {
    beyond = -section->Dimensions->LengthSum;
    std::int32_t landing = index;
    if (route_.LinkItemToSegment(part, end, direction, landing) == 0) {
      section->AddLength(reach);
      part.EndSegment[static_cast<std::size_t>(end)] = -1;
      if (warn) {
        // Why, in millimetres: how far the part reaches into the section and how long the section is (its length
        // given back above).
        const double mm = 1000.0 / route_.UnitsPerMetre();
        const std::string why = "it reaches " + qor::route::FormatFixed(reach * mm, 2) + " mm into section " +
                                std::to_string(index + 1) + ", which is " +
                                qor::route::FormatFixed(section->Dimensions->LengthSum * mm, 2) +
                                " mm long, and no straight run goes on beyond it";
        route_.ShowMessage(kPartLongerThanSection, MB_ICONEXCLAMATION, why.c_str());
      }
      return -1;
    }
    index = landing;
    section = route_.Sections.GetAt(index);
    object.SegmentIndex = index;
  }
  part.EndLength[static_cast<std::size_t>(end)] = reach - beyond;
  // The transition needs the section beyond the part's end.
  if (transition && section->Dimensions->LengthSum < tolerance) {
    route_.ShowMessage(kNoRoomForTransition, MB_ICONEXCLAMATION, families.c_str());
    return 0;
  }

  // The section's own position at the connection point goes under the part.
  const AcGePoint3d at(point.x, point.y, 0.0);
  for (NodeList* node = route_.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* there = dynamic_cast<RouteObject*>(node);
    if (there == nullptr || there == part.Position || there->SegmentIndex != index) continue;
    if (!AcGePoint3d(there->StartPoint.x, there->StartPoint.y, 0.0).isEqualTo(at, route_.Context().PointTolerance)) {
      continue;
    }
    if (there->Entity != nullptr) {
      there->Entity->SetHidden(true);
      part.HiddenEntities.push_back(there->Entity);
    }
    const bool atOpenEnd = object.Side == 1 ? section->Next.IsEmpty() : section->Previous.IsEmpty();
    if (atOpenEnd && there->Entity != nullptr &&
        there->Entity->GetShape() == RoutePreviewEntity::Shape::kPickPoint && object.PlacedFlag == 0) {
      there->PlacedFlag = 1;
    }
    break;
  }
  if (section->Dimensions->LengthSum < tolerance) return 1;

  object.Key = route_.ObjectKeyCounter++;
  if (route_.Hooks != nullptr) object.Entity = route_.Hooks->AddConnectionMarker(object);
  part.AttachedKeys.push_back(object.Key);
  route_.ObjectLists.Objects.AddTail(std::move(made));
  if (transition) {
    // Turned round, the transition takes the diameter the part's data give its end.
    const std::string roundEnd = turned ? value(names, std::string()) : std::string();
    if (turned && roundEnd.empty()) {
      const std::string missing = "\"" + names + "\" (" + part.ItemId + ")";
      route_.ShowMessage(kPartValueMissing, MB_ICONEXCLAMATION, missing.c_str());
      return 0;
    }
    const TransitionPlaced placed = PlaceRoundTransition(object, transitionNames, transitionValues, roundEnd);
    if (placed != TransitionPlaced::kPlaced) {
      route_.ShowMessage(placed == TransitionPlaced::kNoRoom ? kNoRoomForTransition : kNoTransitionInCatalogue,
                         MB_ICONEXCLAMATION, families.c_str());
      return 0;
    }
    if (object.Entity != nullptr) object.Entity->SetHidden(true);
  }
  return 1;
}

std::int32_t RouteStage::FindSectionAt(std::int32_t segmentIndex, int side, const Vector3D& direction) const {
  const RouteSegment* segment = route_.Sections.GetAt(segmentIndex);
  if (segment == nullptr) return -1;
  const RouteSegmentArray& beside = side == 1 ? segment->Previous : segment->Next;
  const double sign = side == 1 ? -1.0 : 1.0;
  const AcGeVector3d wanted(direction.x * sign, direction.y * sign, direction.z * sign);
  for (std::int32_t i = 0; i < beside.GetSize(); ++i) {
    const RouteSegment* next = beside.GetAt(i);
    if (next == nullptr) continue;
    Vector3D along = next->Direction();
    along.Normalize();
    if (AcGeVector3d(along.x, along.y, along.z).isEqualTo(wanted, route_.Context().VectorTolerance)) {
      return next->Index;
    }
  }
  return -1;
}

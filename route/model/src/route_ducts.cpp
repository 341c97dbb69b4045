// The parts the stage makes itself: the straight ducts from a route object on, and the rectangular-to-round
// transition where a part's end opens onto a section of the other family.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"
#include "route/item_data.h"
#include "route/item_query_text.h"
#include "route/number_text.h"
#include "route/part_connections.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "route/route_stage.h"

using qor::route::QuotedPattern;
using qor::route::TextToDouble;

namespace {

constexpr std::int32_t kStraightDuctType = 387;
constexpr char kTransitionFilter[] = "ID LIKE \"VPH0000-0006\" ";

// The 1-based number of the first connection of the name; 0 when none is.
std::int32_t ConnectionNumber(const PartConnectionArray& connections, const char* name) {
  for (std::size_t i = 0; i < connections.GetCount(); ++i) {
    if (connections[i].name == name) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}
std::int32_t ConnectionA(const PartConnectionArray& connections) { return ConnectionNumber(connections, "A"); }

// The maker's part of the current record for the names and values, with its connections: the number of its
// connection "A", 0 when the maker gives no part or the part has no "A".
std::int32_t MakeConnected(const PartMaker& maker, ItemRecordset* database, const std::string& names,
                           const std::string& values, ResbufChain& entities, ResbufChain& itemData,
                           PartConnectionArray& connections) {
  if (!maker.Make(database, 0, names, values, entities, itemData)) return 0;
  return ReadPartConnections(database, 0, entities.get(), connections) ? ConnectionA(connections) : 0;
}

std::string Fixed2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// A part the stage makes from the maker's drawing: along `direction` (the X axis of its drawing, scaled from
// millimetres to drawing units), placed so that its connection A lies on `start`.
std::unique_ptr<RoutePart> MakePart(ResbufChain entities, ResbufChain itemData, const PartConnectionArray& connections,
                                    std::int32_t insertion, const Vector3D& direction, const Point3D& start,
                                    double unitsPerMetre) {
  auto part = std::make_unique<RoutePart>();
  part->MadeByStage = true;
  const double angle = Vector3D::XAxis.AngleAround(direction, Vector3D::ZAxis);
  Matrix4x4 scale;
  scale.SetScale(unitsPerMetre * 0.001);
  Matrix4x4 rotation;
  rotation.SetRotationZ(angle);
  part->Placement = scale;
  part->Placement.Multiply(rotation);
  part->MirrorMatrix.SetIdentity();
  part->Direction = Vector3D::XAxis;
  part->Direction.Transform(part->Placement);
  part->InsertionConnection = insertion;
  part->DefinitionChain = std::move(entities);
  part->DataChain = std::move(itemData);
  // Connection A on the start point.
  Vector3D a(connections[static_cast<std::size_t>(insertion - 1)].start);
  a.Transform(part->Placement);
  part->StartPoint = Point3D(start.x - a.x, start.y - a.y, start.z);
  part->Placement.SetTranslation(part->StartPoint);
  return part;
}

}  // namespace

bool RouteStage::GoToFirst(const std::string& filter) const {
  if (database_ == nullptr) return false;
  if (database_->FindFirst(filter.c_str()) != kItemDbOk) return false;
  int id = 0;
  return database_->GetRecordId(&id) == kItemDbOk && database_->GoToRecord(id) == kItemDbOk;
}

void RouteStage::PlaceStraightDuct(RouteObject& object) {
  RouteSegment* section = route_.Sections.GetAt(object.SegmentIndex);
  const double tolerance = route_.Context().VectorTolerance.equalVector();
  if (maker_ == nullptr || section == nullptr) return;
  // Every duct of a section is of the section's family, whatever part the object was continued from.
  route_.BuildFamilyFilter(*section);
  const std::string& family = section->Dimensions->TypeMatch;
  char filter[512];
  std::snprintf(filter, sizeof filter, "ID LIKE %s AND (Type=%d)", QuotedPattern(family).c_str(),
                kStraightDuctType);
  if (!GoToFirst(filter)) {
    std::vector<bool>& sections = MissingStraightDucts[family];
    sections.resize(static_cast<std::size_t>(std::max<std::int32_t>(route_.Sections.GetSize(), 0)), false);
    if (object.SegmentIndex >= 0 && object.SegmentIndex < route_.Sections.GetSize()) {
      sections[static_cast<std::size_t>(object.SegmentIndex)] = true;
    }
    return;
  }
  RouteDimensions& record = *section->Dimensions;
  if (std::fabs(record.LengthSum) < tolerance) return;

  // The division is typed in millimetres; the section's length is in drawing units.
  const double division = TextToDouble(route_.DivisionText) * route_.UnitsPerMetre() * 0.001;

  const RouteObject* keyed = FindRouteObject(object.Key, &route_.ObjectLists.Objects);
  if (keyed == nullptr || keyed->Direction.Length() == 0.0) return;
  Vector3D direction = keyed->Direction;
  direction.Normalize();
  Vector3D along = section->Direction();
  along.Normalize();
  const bool against = direction.Dot(along) < 0.0 && std::fabs(std::fabs(direction.Dot(along)) - 1.0) < tolerance;
  // The section is covered end to end: the first piece as the division gives it (the rest the whole divisions
  // leave, when the duct runs against the section), then whole divisions, the last piece what remains.
  const double sectionLength = record.LengthSum;
  double pieceLength = route_.StraightDuctLength(sectionLength, division, against, record.Position);
  double left = sectionLength;
  // The pieces lie on the route's own level, whatever level the object's marker is shown at.
  Point3D start(object.StartPoint.x, object.StartPoint.y, section->AxisStart.z);
  while (left >= tolerance && pieceLength >= tolerance) {
    const double length = std::fmin(pieceLength, left);
    if (!PlaceDuctPiece(object, *section, direction, start, length, against)) break;
    left -= length;
    start = Point3D(start.x + direction.x * length, start.y + direction.y * length, start.z + direction.z * length);
    pieceLength = division >= tolerance ? division : left;
  }
  if (route_.Hooks != nullptr) route_.Hooks->Repaint();
}

bool RouteStage::PlaceDuctPiece(RouteObject& object, RouteSegment& section, const Vector3D& direction,
                                const Point3D& start, double length, bool against) {
  const RouteDimensions& record = *section.Dimensions;
  // The maker's length is in millimetres.
  const double lengthMm = length * 1000.0 / route_.UnitsPerMetre();
  const bool rectangular = record.PipeType == RouteDimensions::kRectangular;
  const std::string names = rectangular ? "#A/#B/#L" : "#d/#L";
  const std::string values = rectangular ? section.GetWidth(RouteSegment::kEffective) + "/" +
                                               section.GetHeight(RouteSegment::kEffective) + "/" + Fixed2(lengthMm)
                                         : section.GetDiameter(RouteSegment::kEffective) + "/" + Fixed2(lengthMm);
  ResbufChain entities;
  ResbufChain itemData;
  PartConnectionArray connections;
  const std::int32_t insertion = MakeConnected(*maker_, database_, names, values, entities, itemData, connections);
  if (insertion == 0) return false;

  std::unique_ptr<RoutePart> part = MakePart(std::move(entities), std::move(itemData), connections, insertion,
                                             direction, start, route_.UnitsPerMetre());
  resbuf_16* cursor = part->DataChain.get();
  while (cursor != nullptr && cursor->next != nullptr) cursor = cursor->next;
  if (cursor != nullptr) XdataAppendInt(cursor, "_POSITION", record.Position);
  part->SegmentIndex = object.SegmentIndex;
  part->Dimensions->PipeType = record.PipeType;
  part->Dimensions->TypeMatch = record.TypeMatch;
  part->TypeCode = kStraightDuctType;

  // The far end: a position there on the same section takes the duct's size as its dimension text when the duct
  // ends the route there.
  Vector3D reach = part->Direction;
  reach.Normalize();
  const Point3D far(part->StartPoint.x + reach.x * length, part->StartPoint.y + reach.y * length,
                    part->StartPoint.z + reach.z * length);
  if (RouteObject* end = route_.FindPositionAtPoint(object.SegmentIndex, far, part.get())) {
    const bool routeEnds = against ? section.Previous.IsEmpty() : section.Next.IsEmpty();
    if (routeEnds && end->Entity != nullptr && end->Entity->GetShape() == RoutePreviewEntity::Shape::kPickPoint) {
      end->PlacedFlag = 1;
      end->SetSizeTexts(object.GetDiameterText(), object.GetWidthText(), object.GetHeightText());
    }
  }

  // Joining the part into the route's fittings is the fitting placement's; the duct joins the parts.
  part->Key = route_.PartKeyCounter++;
  route_.ObjectLists.Parts.AddTail(std::move(part));
  return true;
}

bool RouteStage::HasRoundTransition() const { return maker_ != nullptr && GoToFirst(kTransitionFilter); }

RouteStage::TransitionPlaced RouteStage::PlaceRoundTransition(RouteObject& object, std::string& names,
                                                              std::string& values, const std::string& roundEnd) {
  RouteSegment* section = route_.Sections.GetAt(object.SegmentIndex);
  if (maker_ == nullptr || section == nullptr || !GoToFirst(kTransitionFilter)) return TransitionPlaced::kNotMade;
  int recordId = -1;
  database_->GetRecordId(&recordId);
  BSTR idText = nullptr;
  database_->GetItemId(&idText);
  const std::string itemId = qor::route::TakeText(idText);

  const bool turned = !roundEnd.empty();
  names += "/#d";
  values += "/" + (turned ? roundEnd : object.GetDiameterText());
  ResbufChain entities;
  ResbufChain itemData;
  PartConnectionArray connections;
  const std::int32_t a = MakeConnected(*maker_, database_, names, values, entities, itemData, connections);
  const RouteObject* keyed = FindRouteObject(object.Key, &route_.ObjectLists.Objects);
  // Turned round, the transition stands with its round end "B" on the object's start and runs against its own
  // direction into the section; its rectangular end "A" is the outlet the section goes on from.
  const std::int32_t inlet = turned ? ConnectionNumber(connections, "B") : a;
  if (a == 0 || inlet == 0 || keyed == nullptr || keyed->Direction.Length() == 0.0) return TransitionPlaced::kNotMade;
  Vector3D direction = keyed->Direction;
  direction.Normalize();
  Vector3D along = direction;
  if (turned) along *= -1.0;
  std::unique_ptr<RoutePart> part = MakePart(std::move(entities), std::move(itemData), connections, inlet, along,
                                             object.StartPoint, route_.UnitsPerMetre());
  // Written and read back by its "A", as every part is.
  part->InsertionConnection = a;
  part->SegmentIndex = object.SegmentIndex;
  part->Key = route_.PartKeyCounter;
  part->RecordId = recordId;
  part->ItemId = itemId;
  // The transition is an item of the rectangular family, whatever the section it opens onto.
  part->Dimensions->PipeType = RouteDimensions::kRectangular;
  part->Dimensions->TypeMatch = "VPH*";

  // The far end at the transition's outlet (its reach along the object's direction), or the section's end when it
  // reaches that far; a transition reaching beyond the section does not fit.
  const PartConnection* outlet = connections.Find(turned ? "A" : "B");
  Point3D far = object.StartPoint;
  if (outlet != nullptr) {
    far = outlet->start;
    far.Transform(part->Placement);
  }
  const double length = (far.x - object.StartPoint.x) * direction.x + (far.y - object.StartPoint.y) * direction.y;
  const double tolerance = route_.Context().PointTolerance.equalPoint();
  if (length > section->Dimensions->LengthSum + tolerance) return TransitionPlaced::kNoRoom;
  const bool shorter = length < section->Dimensions->LengthSum - tolerance;
  if (!shorter) {
    Point3D start, end;
    section->CurrentAxis(start, end);
    far = route_.SystemIndex == 1 ? end : start;
  }
  if (RouteObject* end = route_.FindPositionAtPoint(object.SegmentIndex, far, part.get())) {
    end->SetSizeTexts(object.GetDiameterText(), object.GetWidthText(), object.GetHeightText());
  }
  if (shorter) ContinueBeyondTransition(object, *section, *part, far, length);
  ++route_.PartKeyCounter;
  route_.ObjectLists.Parts.AddTail(std::move(part));
  if (route_.Hooks != nullptr) route_.Hooks->Repaint();
  return TransitionPlaced::kPlaced;
}

void RouteStage::ContinueBeyondTransition(const RouteObject& object, RouteSegment& section, RoutePart& transition,
                                          const Point3D& outlet, double length) {
  // The section gives the transition its length and goes on from the transition's outlet, in its own family.
  section.AddLength(-length);
  transition.EndSegment[1] = object.SegmentIndex;
  transition.EndLength[1] = length;
  auto made = std::make_unique<RouteObject>(object.Key);
  RouteObject& beyond = *made;
  beyond.SetDimensions(section.Dimensions.get(), route_.DimensionsOnly);
  beyond.Dimensions->PipeType = object.Dimensions->PipeType;
  beyond.Dimensions->TypeMatch = object.GetTypeMatch();
  if (object.Dimensions->PipeType == RouteDimensions::kRectangular) {
    beyond.SetWidthText(object.GetWidthText());
    beyond.SetHeightText(object.GetHeightText());
  } else {
    beyond.SetDiameterText(object.GetDiameterText());
  }
  beyond.SegmentIndex = object.SegmentIndex;
  beyond.Description = "B";
  beyond.TypeCode = RouteDesign::kNodeStraight;
  beyond.StartPoint = outlet;
  beyond.Direction = object.Direction;
  beyond.Side = object.Side;
  beyond.Key = route_.ObjectKeyCounter++;
  if (route_.Hooks != nullptr) beyond.Entity = route_.Hooks->AddConnectionMarker(beyond);
  transition.OwnerList = &route_.ObjectLists.Objects;
  transition.AttachedKeys.push_back(beyond.Key);
  route_.ObjectLists.Objects.AddTail(std::move(made));
}

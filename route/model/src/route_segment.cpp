/*
 * Models one straight section of the route and keeps its preview entities, axis and dimensions
 * record in step as it is moved, reversed, sized or recoloured. Translate and Shift read the axis
 * from AxisLine, or from the stored ends if there is no line, and write it through SetAxis, which
 * leaves the stored ends alone so that ResetGeometry can return to them. Neighbour searches use
 * the Previous and Next lists with the tolerances of the owner's context. Preview entities may be
 * null and are checked, but Dimensions is used unchecked and must exist.
 */
#include "route/route_segment.h"

#include <utility>

#include "acge/linear_ent3d.h"
#include "route/geometry_conversions.h"
#include "route/route_context.h"
#include "route/route_design.h"
#include "route/route_object.h"
#include "scene/matrix4x4.h"

namespace {

constexpr double kMarkerLength = 15.0;
constexpr double kWideMarkerLength = 20.0;  // the right marker of a segment at position 2

AcGeVector3d AcVector(const Vector3D& v) { return AcGeVector3d(v.x, v.y, v.z); }

}  // namespace

RouteSegment::RouteSegment(RouteDesign* owner, std::int32_t index, const resbuf_16* chain)
    : Owner(owner),
      Index(index),
      Air(std::make_unique<RouteAirData>()),
      EntityChain(CopyChain(chain)) {}

const RouteContext& RouteSegment::Context() const {
  return Owner != nullptr ? Owner->Context() : RouteContext::Default();
}

bool RouteSegment::InDimensionsOnlyMode() const { return Owner != nullptr && Owner->DimensionsOnly; }

// The effective diameter is variant 1; any other variant is passed through as asked.
const std::string& RouteSegment::GetDiameter(int variant) const {
  return Dimensions->GetDiameter(variant == kEffective ? 1 : variant);
}

// A sized section's given side is its variant 0 and the other side, worked out and rounded, its variant 1. Where
// only dimensions are designed both sides are chosen, and both are variant 1.
const std::string& RouteSegment::GetWidth(int variant) const {
  if (variant == kEffective) {
    variant = InDimensionsOnlyMode() || Dimensions->FixedSide != RouteDimensions::kWidthGiven
                  ? RouteDimensions::kChosen
                  : RouteDimensions::kComputed;
  }
  return Dimensions->GetWidth(variant);
}

// The counterpart of GetWidth: with the width given, the height is the side worked out and reads
// kChosen while the width reads kComputed; with any other fixed side the two change roles.
const std::string& RouteSegment::GetHeight(int variant) const {
  if (variant == kEffective) {
    variant = InDimensionsOnlyMode() || Dimensions->FixedSide == RouteDimensions::kWidthGiven
                  ? RouteDimensions::kChosen
                  : RouteDimensions::kComputed;
  }
  return Dimensions->GetHeight(variant);
}

// Returns false and leaves the fixed side alone when the type does not change. A rectangular
// section takes the owner's last given side, or the height without an owner; any other type is
// sized by its diameter.
bool RouteSegment::SetPipeType(std::int32_t type) {
  if (Dimensions->PipeType == type) return false;
  const std::int32_t givenSide = Owner != nullptr ? Owner->LastAorB : RouteDimensions::kHeightGiven;
  Dimensions->FixedSide = type == RouteDimensions::kRectangular ? givenSide : RouteDimensions::kDiameterGiven;
  Dimensions->PipeType = type;
  return true;
}

void RouteSegment::AddLength(double d) { Dimensions->LengthSum += d; }

// Measures the preview line only, without falling back on the stored ends, so a segment without a
// line has length 0.
double RouteSegment::Length() const {
  Point3D start;
  Point3D end;
  if (AxisLine == nullptr || !AxisLine->GetLinePoints(start, end)) return 0.0;
  return (end - start).Length();
}

// The direction is kept in the pick point and not derived from the axis, which is why Reverse has
// to turn it separately.
Vector3D RouteSegment::Direction() const { return PickPoint != nullptr ? PickPoint->GetDirection(0) : Vector3D(); }

void RouteSegment::CurrentAxis(Point3D& start, Point3D& end) const {
  if (AxisLine == nullptr || !AxisLine->GetLinePoints(start, end)) {
    start = AxisStart;
    end = AxisEnd;
  }
}

void RouteSegment::SetAxis(const Point3D& start, const Point3D& end) {
  Point3D oldStart;
  Point3D oldEnd;
  // Read before the line is changed, since the label's move below is measured from the old start.
  CurrentAxis(oldStart, oldEnd);
  if (AxisLine != nullptr) AxisLine->SetLinePoints(start, end);
  const Vector3D along = end - start;
  if (PickPoint != nullptr) {
    PickPoint->SetPosition(Point3D(start.x + along.x * 0.5, start.y + along.y * 0.5, start.z + along.z * 0.5));
  }
  // Markers sit about two thirds along the axis: for one from 0 to 300 the pick point lies at 150
  // and the markers at 199.8.
  const Point3D markerBase(start.x + along.x * 0.666, start.y + along.y * 0.666, start.z + along.z * 0.666);
  if (MarkerLeft != nullptr) MarkerLeft->SetPosition(markerBase);
  if (MarkerRight != nullptr) MarkerRight->SetPosition(markerBase);
  if (LabelPoint != nullptr) {
    Matrix4x4 move;
    // The label follows the start only and keeps its offset from it; moving just the end leaves
    // the label in place.
    move.SetTranslation(start - oldStart);
    LabelPoint->Transform(move);
  }
}

void RouteSegment::ResetGeometry() { SetAxis(AxisStart, AxisEnd); }

void RouteSegment::ResetLength() {
  ResetGeometry();
  // Clearing first drops every correction added so far, leaving only the length of the restored
  // line.
  Dimensions->LengthSum = 0.0;
  AddLength(Length());
}

void RouteSegment::Translate(const Vector3D& v) {
  Point3D start;
  Point3D end;
  CurrentAxis(start, end);
  start += v;
  end += v;
  SetAxis(start, end);
}

void RouteSegment::ShiftStart(const RouteSegment* other, Vector3D& v, double& out, bool move, bool second) {
  Shift(other, v, out, move, second, true);
}

void RouteSegment::ShiftEnd(const RouteSegment* other, Vector3D& v, double& out, bool move, bool second) {
  Shift(other, v, out, move, second, false);
}

// The far end moves by v in every case, the near end only when move is set. Given another segment,
// the near end is then placed where the two axes cross, and v is rewritten to the displacement it
// really made, so the caller must expect v to change.
void RouteSegment::Shift(const RouteSegment* other, Vector3D& v, double& out, bool move, bool second, bool atStart) {
  Point3D axisStart;
  Point3D axisEnd;
  CurrentAxis(axisStart, axisEnd);
  // "Near" is the end the operation is named after, "far" the other one.
  const Point3D oldNear = atStart ? axisStart : axisEnd;
  Point3D nearEnd = oldNear;
  Point3D farEnd = atStart ? axisEnd : axisStart;
  const double oldLength = (axisEnd - axisStart).Length();
  if (move) nearEnd += v;
  farEnd += v;
  if (move && other != nullptr && other != this) {
    Point3D otherStart;
    Point3D otherEnd;
    other->CurrentAxis(otherStart, otherEnd);
    const AcGeLine3d moved(PointFromCoords(nearEnd), PointFromCoords(farEnd));
    const AcGeLine3d otherAxis(PointFromCoords(otherStart), PointFromCoords(otherEnd));
    AcGePoint3d cut;
    // Both axes are taken as unbounded lines, so the crossing may lie beyond either segment.
    // Parallel axes have none, and the near end stays where v put it.
    if (moved.intersectWith(otherAxis, cut, Context().PointTolerance)) {
      nearEnd = ToPoint3d(cut);
      v = nearEnd - oldNear;
    }
  }
  if (atStart) {
    SetAxis(nearEnd, farEnd);
  } else {
    SetAxis(farEnd, nearEnd);
  }
  // With neither flag set, out is just the length of v and LengthSum is not touched.
  if (!move && !second) {
    out = v.Length();
    return;
  }
  // The signed change in length: if only the far end of an axis from 0 to 100 moves by 20, out is
  // 20 and LengthSum grows by 20; moving both ends by v gives 0.
  out = (farEnd - nearEnd).Length() - oldLength;
  AddLength(out);
}

void RouteSegment::Reverse() {
  if (PickPoint != nullptr) {
    for (int i = 0; i < 2; ++i) {
      Vector3D direction = PickPoint->GetDirection(i);
      direction.x = -direction.x;
      direction.y = -direction.y;
      PickPoint->SetDirection(i, direction);
    }
  }
  Point3D start;
  Point3D end;
  if (AxisLine != nullptr && AxisLine->GetLinePoints(start, end)) AxisLine->SetLinePoints(end, start);
  // Both ends are saved first because the assignments below overwrite them.
  const Point3D oldStart = AxisStart;
  const Point3D oldEnd = AxisEnd;
  StartNode = AxisStart = oldEnd;
  EndNode = AxisEnd = oldStart;
  std::swap(DrawnStart, DrawnEnd);
  Previous.Swap(Next);
  std::swap(MarkerLeft, MarkerRight);
  // Left and right trade places when the direction turns, so 0 and 2 are exchanged and 1 stays.
  if (Dimensions->Position == 0) {
    Dimensions->Position = 2;
  } else if (Dimensions->Position == 2) {
    Dimensions->Position = 0;
  }
  for (RouteAirData* air : {Air.Get(), Terminal.Get()}) {
    if (air != nullptr) air->Side = air->Side == 0 ? 1 : 0;
  }
}

std::int32_t RouteSegment::AxisOffset(Vector3D& out, double unitsPerMetre) const {
  // The direction goes in through out and comes back as the offset. The factor turns thousandths
  // of a metre into drawing units: 1000 units per metre gives 1, and 1 unit per metre gives 0.001.
  out = Direction();
  const std::int32_t position = Dimensions->AxisOffset(out);
  out *= unitsPerMetre * 0.001;
  return position;
}

void RouteSegment::SetPosition(std::int32_t position, NodeList* objects, std::int32_t guard) {
  // A guard of -1 applies the position unconditionally; with any other value only a segment shown
  // as selected takes it.
  if (guard != -1 && (AxisLine == nullptr || AxisLine->GetColor() != kColourSelected)) return;
  Dimensions->Position = position;
  // Both markers get their full length before one is cut to zero, so a marker hidden by an earlier
  // position reappears.
  SetLeftMarkerLength(kMarkerLength);
  SetRightMarkerLength(kMarkerLength);
  if (position == 2) SetLeftMarkerLength(0.0);
  if (position == 0) SetRightMarkerLength(0.0);
  if (objects == nullptr) return;
  for (NodeList* node = objects->GetHead(); node != nullptr; node = node->GetNext()) {
    auto* object = dynamic_cast<RouteObject*>(node);
    // Route objects on this segment take the same position, so their records agree with the
    // segment's.
    if (object != nullptr && object->SegmentIndex == Index) object->Dimensions->Position = position;
  }
}

// Changes the markers alone; the position in the record stays as it is.
void RouteSegment::SetMarkersForPosition(std::int32_t position) {
  switch (position) {
    case 0:
      SetLeftMarkerLength(kMarkerLength);
      SetRightMarkerLength(0.0);
      break;
    case 1:
      SetLeftMarkerLength(kMarkerLength);
      SetRightMarkerLength(kMarkerLength);
      break;
    case 2:
      SetLeftMarkerLength(0.0);
      SetRightMarkerLength(kWideMarkerLength);
      break;
    default:
      break;
  }
}

std::int32_t RouteSegment::UpdatePosition() {
  if (MarkerLeft == nullptr || MarkerRight == nullptr) return Dimensions->Position;
  // The exact comparison works because a hidden marker is given exactly 0.0. The left one is
  // tested first, so two hidden markers read as position 2.
  if (MarkerLeft->GetLength() == 0.0) {
    Dimensions->Position = 2;
  } else if (MarkerRight->GetLength() == 0.0) {
    Dimensions->Position = 0;
  } else {
    Dimensions->Position = 1;
  }
  return Dimensions->Position;
}

void RouteSegment::SetColor(std::int32_t colour) {
  for (RoutePreviewEntity* entity : {AxisLine, PickPoint, LabelPoint}) {
    if (entity != nullptr) entity->SetColor(colour);
  }
  // The owner is told of a selection only, not of a return to another colour.
  if (colour == kColourSelected && Owner != nullptr) Owner->NoteShownSelected(Index);
}

void RouteSegment::ToggleColor() {
  // A segment without an axis line always becomes selected; one in any colour but normal returns
  // to normal.
  SetColor(AxisLine == nullptr || AxisLine->GetColor() == kColourNormal ? kColourSelected : kColourNormal);
}

void RouteSegment::SetLabelSize(double size) {
  if (LabelPoint != nullptr) LabelPoint->SetSize(size);
}

void RouteSegment::SetLeftMarkerLength(double length) {
  if (MarkerLeft != nullptr) MarkerLeft->SetLength(length);
}

void RouteSegment::SetRightMarkerLength(double length) {
  if (MarkerRight != nullptr) MarkerRight->SetLength(length);
}

void RouteSegment::SetAirListText(const char* text, std::int32_t index, int list) {
  if (Air) Air->SetListText(text, index, list);
}

void RouteSegment::SetAirText(int field, const char* text) {
  // A continued record takes its flow from the neighbouring segments, so room values entered for
  // it are ignored.
  if (!Air || Air->FlowMethod == RouteAirData::kContinued) return;
  switch (field) {
    case 5:
      Air->SetRoomArea(text);
      break;
    case 6:
      Air->SetRoomHeight(text);
      break;
    case 7:
      Air->SetAirChanges(text);
      break;
    case 8:
      Air->SetPersons(text);
      break;
    case 9:
      Air->SetFlowPerPerson(text);
      break;
    default:
      break;
  }
}

RouteSegment* RouteSegment::FindPrevious() const {
  const double tolerance = Context().PointTolerance.equalPoint();
  for (RouteSegment* segment : Previous) {
    // Being in the list is not enough: the neighbour's stored end must lie within the tolerance of
    // this start. One drawn the other way round is passed over.
    if (segment != nullptr && segment != this && (segment->EndNode - StartNode).Length() < tolerance) return segment;
  }
  return nullptr;
}

RouteSegment* RouteSegment::FindNext() const {
  const double tolerance = Context().PointTolerance.equalPoint();
  for (RouteSegment* segment : Next) {
    if (segment != nullptr && segment != this && (segment->StartNode - EndNode).Length() < tolerance) return segment;
  }
  return nullptr;
}

// Returns the section index of the first match in list order, not its place in the list, or -1.
// For own direction (1,0), a neighbour at (-1,0) counts only when acceptOpposite is 1.
std::int32_t RouteSegment::FindCollinearNeighbour(int useNext, int acceptOpposite) const {
  const AcGeTol& tolerance = Context().VectorTolerance;
  const AcGeVector3d own = AcVector(Direction());
  for (const RouteSegment* segment : useNext != 0 ? Next : Previous) {
    if (segment == nullptr) continue;
    const AcGeVector3d other = AcVector(segment->Direction());
    if (!own.isParallelTo(other, tolerance)) continue;
    if (acceptOpposite == 1 || own.isCodirectionalTo(other, tolerance)) return segment->Index;
  }
  return -1;
}

bool RouteSegment::IsStraightThrough(bool atEnd) const {
  const RouteSegmentArray& list = atEnd ? Next : Previous;
  if (list.GetSize() == 3) return true;
  if (list.GetSize() != 2) return false;
  // Any nonzero first argument selects Next, so 2 works like 1 here.
  if (FindCollinearNeighbour(atEnd ? 2 : 0, 0) != -1) return true;
  const RouteSegment* first = list.GetAt(0);
  const RouteSegment* second = list.GetAt(1);
  if (first == nullptr || second == nullptr) return false;
  const AcGeTol& tolerance = Context().VectorTolerance;
  const AcGeVector3d a = AcVector(first->Direction());
  const AcGeVector3d b = AcVector(second->Direction());
  // Two neighbours running opposite ways also pass: (0,1) with (0,-1) gives true, (0,1) with (0,1)
  // gives false.
  return a.isParallelTo(b, tolerance) && !a.isCodirectionalTo(b, tolerance);
}

// Each size is written to both variants, so GetWidth, GetHeight and GetDiameter return the new
// text whichever variant they choose.
void RouteSegment::TakeSize(int kind, const std::string& text) {
  RouteDimensions& record = *Dimensions;
  switch (kind) {
    case 0:
      record.SetDiameter(text, RouteDimensions::kComputed);
      record.SetDiameter(text, RouteDimensions::kChosen);
      DiameterByUser = true;
      break;
    case 1:
      record.SetWidth(text, RouteDimensions::kComputed);
      record.SetWidth(text, RouteDimensions::kChosen);
      (record.FixedSide == RouteDimensions::kWidthGiven ? HeightByUser : WidthByUser) = true;
      break;
    case 2:
      record.SetHeight(text, RouteDimensions::kComputed);
      record.SetHeight(text, RouteDimensions::kChosen);
      (record.FixedSide == RouteDimensions::kHeightGiven ? WidthByUser : HeightByUser) = true;
      break;
    default:
      break;
  }
}

/*
 * Copies, removes and moves a part of the route along with the objects attached to it, and tells
 * what the part adds to the lengths of the segments at its ends. Attached objects are held as keys
 * and looked up in OwnerList at each use, so one that is gone is skipped. For a snapshot, the
 * loops over preview entities and attached objects do not run.
 */
#include "route/route_part.h"

#include "acge/vector3d.h"
#include "route/geometry_checks.h"
#include "route/geometry_conversions.h"

RoutePart::RoutePart() : RouteObject(0) {}

// The two chains are duplicated, while OwnerList and the entity pointers are shared with the
// source. Of the shifts only the first is carried over; the other three start with segment -1.
RoutePart::RoutePart(const RoutePart& source, bool bothVariants)
    : RouteObject(source, bothVariants),
      InsertionConnection(source.InsertionConnection),
      ItemId(source.ItemId),
      RecordId(source.RecordId),
      PartData(source.PartData),
      OwnerList(source.OwnerList),
      AttachedKeys(source.AttachedKeys),
      Position(source.Position),
      HiddenEntities(source.HiddenEntities),
      Entities(source.Entities),
      DirectionSignX(source.DirectionSignX),
      DirectionSignY(source.DirectionSignY),
      Mirrored(source.Mirrored),
      Placement(source.Placement),
      MirrorMatrix(source.MirrorMatrix),
      DefinitionChain(CopyChain(source.DefinitionChain.get())),
      DataChain(CopyChain(source.DataChain.get())),
      ConnectionVariant(source.ConnectionVariant),
      EndSegment(source.EndSegment),
      EndLength(source.EndLength),
      LinkedLengths(source.LinkedLengths),
      Shift{source.Shift[0], Vector3D(), Vector3D(), Vector3D()},
      ShiftSegment{source.ShiftSegment[0], -1, -1, -1},
      Displacement(source.Displacement),
      AddedExtraLength(source.AddedExtraLength),
      AddedLocalLoss(source.AddedLocalLoss) {}

RoutePart::~RoutePart() {
  if (IsSnapshot() || OwnerList == nullptr) return;
  for (std::int32_t key : AttachedKeys) {
    RouteObject* object = FindRouteObject(key, OwnerList);
    // A part listed under its own key must not remove itself while it is being destroyed.
    if (object == nullptr || object == this) continue;
    if (object->Entity != nullptr) object->Entity->Suppress(true);
    OwnerList->Remove(object);
  }
}

void RoutePart::MoveBy(const Vector3D& v) {
  const double length = v.Length();
  if (NearlyEqual(length, 0.0, 1e-4)) return;
  Matrix4x4 t;
  t.SetTranslation(v);
  Transform(t);
  if (IsSnapshot()) return;
  for (RoutePreviewEntity* entity : Entities) {
    if (entity == nullptr) continue;
    const RoutePreviewEntity::Shape shape = entity->GetShape();
    if (shape == RoutePreviewEntity::Shape::kLine || shape == RoutePreviewEntity::Shape::kArc) entity->Transform(t);
  }
  const AcGeVector3d move = VectorFromCoords(v);
  for (std::int32_t key : AttachedKeys) {
    RouteObject* object = FindRouteObject(key, OwnerList);
    if (object == nullptr || object == this) continue;
    object->TransformWithEntity(t);
    const AcGeVector3d direction = VectorFromCoords(object->Direction);
    // An object lying along the move changes length by the distance moved: a move of 50 in its
    // direction takes 50 off LengthSum, one against it adds 50, and a sideways move changes
    // nothing.
    if (move.isParallelTo(direction)) {
      object->Dimensions->LengthSum += move.isCodirectionalTo(direction) ? -length : length;
    }
  }
}

void RoutePart::AddEndLengthsToSegments(const std::function<RouteDimensions*(std::int32_t)>& recordOf) const {
  if (!recordOf) return;
  for (std::size_t end = 0; end < EndSegment.size(); ++end) {
    // A negative index means no segment is joined at this end.
    if (EndSegment[end] < 0) continue;
    if (RouteDimensions* record = recordOf(EndSegment[end])) record->LengthSum += EndLength[end];
  }
  for (const LinkedLength& linked : LinkedLengths) {
    if (RouteDimensions* record = recordOf(linked.segment)) record->LengthSum += linked.length;
  }
}

// With EndLength 100 and a linked length of 30 at the same end the reach is 130; without a segment
// there it is 30.
double RoutePart::EndReach(int end) const {
  if (end < 0 || end >= static_cast<int>(EndLength.size())) return 0.0;
  double reach = EndSegment[static_cast<std::size_t>(end)] >= 0 ? EndLength[static_cast<std::size_t>(end)] : 0.0;
  for (const LinkedLength& linked : LinkedLengths) {
    if (linked.end == end) reach += linked.length;
  }
  return reach;
}

std::int32_t RoutePart::GetColor() const {
  if (Entities.empty() || Entities[0] == nullptr) return 7;
  const std::int32_t first = Entities[0]->GetColor();
  if (first == 4 && Entities.size() > 1 && Entities[1] != nullptr) return Entities[1]->GetColor();
  return first;
}

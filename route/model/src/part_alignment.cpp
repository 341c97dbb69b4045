// How a part's orienting connections are laid onto the segments where it is placed.
#include <cmath>
#include <string>

#include "acge/vector3d.h"
#include "route/geometry_checks.h"
#include "route/geometry_conversions.h"
#include "route/item_ids.h"
#include "route/part_connections.h"
#include "route/route_design.h"
#include "route/route_segment.h"

namespace {

constexpr std::int32_t kBendType = 899;
constexpr std::int32_t kTransitionType = 8579;

// The part of a half cross size that a body alignment puts off the axis: position 0 one way, 2 the other, 1 none.
double AlignmentSign(std::int32_t position, bool firstWay) {
  if (position == 0) return firstWay ? 1.0 : -1.0;
  if (position == 2) return firstWay ? -1.0 : 1.0;
  return 0.0;
}

// A zero vector comes back unchanged, as it has no direction to scale.
Vector3D Unit(Vector3D v) {
  if (v.Length() > 0.0) v.Normalize();
  return v;
}

double TurnAbout(const Vector3D& from, const Vector3D& to) {
  return from.AngleAround(to, Vector3D::ZAxis);
}

}  // namespace

// Results leave through signX, signY, offset and shift alone, and an early return leaves those not
// yet set at the caller's values. RouteStage::PlacePart then subtracts offset from the part's base
// point and adds shift to the route point.
void RouteDesign::AlignPartToRoute(std::int32_t type, std::int32_t segmentIndex,
                                   const PartConnectionArray& connections, std::string_view first,
                                   std::string_view second, double& signX, double& signY, Vector3D& offset,
                                   Vector3D& shift, int side) {
  const PartConnection* a = connections.Find(std::string(first));
  const PartConnection* b = connections.Find(std::string(second));
  if (a == nullptr || b == nullptr) return;
  // The first connection is taken backwards and the second forwards, so the pair reads as a run in
  // at one and out at the other, comparable with two segment directions. With the first from (0,0)
  // to (-1,0) and the second from (0,0) to (0,1), the run turns from (1,0) to (0,1).
  const Vector3D firstDirection = a->start - a->end;
  const Vector3D secondDirection = b->end - b->start;
  const double bend = TurnAbout(firstDirection, secondDirection);
  Point3D cut;
  if (IntersectPlanLines(a->start, a->end, b->start, b->end, cut) != kPlanLinesCut) {
    offset = b->start - a->start;
    if (type != kTransitionType) return;
  } else if (type != kTransitionType) {
    offset = a->start - cut;
  }

  RouteSegment* segment = Sections.GetAt(segmentIndex);
  if (segment == nullptr) return;
  const double k = UnitsPerMetre() * 0.001;
  const double tolerance = Context().VectorTolerance.equalVector();
  const RouteSegmentArray& upstream = SystemIndex == 1 ? segment->Next : segment->Previous;
  Vector3D axisOffset;

  if (type == kBendType) {
    if (side != 0 || segment->Next.GetSize() != 1) return;
    RouteSegment& next = *segment->Next.GetAt(0);
    const Vector3D along = Unit(segment->Direction());
    const Vector3D onward = Unit(next.Direction());
    const double s = TurnAbout(along, onward);
    // A part bending a quarter turn one way where the route turns a quarter the other way differs
    // by half a turn, so it is mirrored.
    if (std::fabs(s - bend) > tolerance) signX = -1.0;
    // Moving by h / sin(s) along one axis moves h square to the other, so shift leads to where the
    // two displaced axes meet. With s = 90 degrees, both sizes 200, both positions 0 and k = 1,
    // here is 100 and there is -100.
    const double m = 1.0 / std::sin(s);
    const double here = segment->Dimensions->CrossSize() / 2.0 * m * k *
                        AlignmentSign(segment->UpdatePosition(), true);
    const double there = next.Dimensions->CrossSize() / 2.0 * m * k *
                         AlignmentSign(next.UpdatePosition(), false);
    shift = Vector3D(onward.x * here + along.x * there, onward.y * here + along.y * there, 0.0);
  } else if (type == 3459 || type == 1073807489) {
    const RouteSegment* branch = Sections.GetAt(segment->BranchNext2);
    if (branch == nullptr) return;
    branch->AxisOffset(axisOffset, UnitsPerMetre());
    shift = axisOffset;
  } else if (IsBranchFittingType(type)) {
    if (upstream.GetSize() != 2) return;
    const RouteSegment* h = upstream.GetAt(0);
    const AcGeVector3d along = VectorFromCoords(segment->Direction());
    // Of the two neighbours, the one running the same way as the segment is the through run; the
    // other is the branch.
    if (VectorFromCoords(h->Direction()).isCodirectionalTo(along)) h = upstream.GetAt(1);
    if (std::fabs(TurnAbout(segment->Direction(), h->Direction()) - bend) > tolerance) {
      // A run drawn along x stays on its line when Y is flipped, and the branch changes sides; a
      // run drawn otherwise is flipped in X.
      if (std::fabs(Unit(firstDirection).y) < 1e-10) {
        signY = -1.0;
      } else {
        signX = -1.0;
      }
    }
    h->AxisOffset(axisOffset, UnitsPerMetre());
    shift = axisOffset;
  } else if (type == kTransitionType) {
    // Drops the offset taken from the connections above, so that the segment's axis offset alone
    // moves a transition.
    offset = Vector3D();
    segment->AxisOffset(axisOffset, UnitsPerMetre());
    shift = axisOffset;
  }
}

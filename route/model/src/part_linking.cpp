// A part whose end reaches further than the section it stands on: the end is linked through the straight run of
// sections beyond, which give up the length the section lacks.
#include <algorithm>
#include <vector>

#include "route/geometry_conversions.h"
#include "route/route_design.h"
#include "route/route_part.h"
#include "route/route_segment.h"

namespace {

// The end of the section's axis that lies furthest along the direction.
AcGePoint3d FarEnd(const RouteSegment& section, const AcGeVector3d& direction) {
  Point3D start;
  Point3D end;
  section.CurrentAxis(start, end);
  const AcGePoint3d a = PointFromCoords(start);
  const AcGePoint3d b = PointFromCoords(end);
  return (b - a).dotProduct(direction) >= 0.0 ? b : a;
}

// Two sections of one duct: the same pipe type and the same effective sizes.
bool SameDuct(const RouteSegment& a, const RouteSegment& b) {
  return a.Dimensions->PipeType == b.Dimensions->PipeType &&
         a.GetWidth(RouteSegment::kEffective) == b.GetWidth(RouteSegment::kEffective) &&
         a.GetHeight(RouteSegment::kEffective) == b.GetHeight(RouteSegment::kEffective) &&
         a.GetDiameter(RouteSegment::kEffective) == b.GetDiameter(RouteSegment::kEffective);
}

}  // namespace

RouteSegment* RouteDesign::StraightRunBeyond(const RouteSegment& section, const Vector3D& direction) const {
  const AcGeVector3d along = VectorFromCoords(direction);
  const AcGeVector3d own = VectorFromCoords(section.Direction());
  if (!own.isParallelTo(along, Context().VectorTolerance)) return nullptr;
  const bool atEnd = own.dotProduct(along) > 0.0;
  const RouteSegmentArray& beyond = atEnd ? section.Next : section.Previous;
  if (beyond.GetSize() != 1) return nullptr;
  RouteSegment* next = Sections.GetAt(section.FindCollinearNeighbour(atEnd ? 1 : 0, 1));
  if (next == nullptr || !SameDuct(section, *next)) return nullptr;
  // The joint must join these two alone, seen from the far side as well.
  for (const RouteSegmentArray* back : {&next->Previous, &next->Next}) {
    const bool holdsSection = std::find(back->begin(), back->end(), &section) != back->end();
    if (holdsSection && back->GetSize() != 1) return nullptr;
  }
  // It leads on beyond the joint.
  return FarEnd(*next, along).isEqualTo(FarEnd(section, along), Context().PointTolerance) ? nullptr : next;
}

int RouteDesign::LinkItemToSegment(RoutePart& part, int end, const Vector3D& direction, std::int32_t& segmentIndex) {
  RouteSegment* section = Sections.GetAt(segmentIndex);
  if (section == nullptr) return 0;
  const double tolerance = Context().PointTolerance.equalPoint();
  const AcGeVector3d along = VectorFromCoords(direction).normal();
  double missing = -section->Dimensions->LengthSum;
  if (missing <= tolerance) return 1;

  // The sections of the run beyond, each with the length taken of it, until one has room enough.
  struct Taken {
    RouteSegment* section;
    double length;
  };
  std::vector<Taken> taken;
  const AcGePoint3d joint = FarEnd(*section, along);
  RouteSegment* last = section;
  while (missing > tolerance) {
    RouteSegment* next = StraightRunBeyond(*last, direction);
    if (next == nullptr) return 0;
    for (const Taken& passed : taken) {
      if (passed.section == next) return 0;  // a ring of sections
    }
    const double room = next->Dimensions->LengthSum;
    const double length = room > missing ? missing : (room > 0.0 ? room : 0.0);
    taken.push_back({next, length});
    missing -= length;
    last = next;
  }
  const double overrun = -section->Dimensions->LengthSum;

  // The positions the end now covers, from the joint to its connection point: none may hold another part.
  std::vector<RouteObject*> covered;
  for (NodeList* node = ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* object = dynamic_cast<RouteObject*>(node);
    if (object == nullptr || object == part.Position) continue;
    bool onRun = object->SegmentIndex == section->Index;
    for (const Taken& passed : taken) onRun = onRun || object->SegmentIndex == passed.section->Index;
    if (!onRun) continue;
    const double t = (PointFromCoords(object->StartPoint) - joint).dotProduct(along);
    if (t < -tolerance || t >= overrun - tolerance) continue;
    RoutePart* holder = PartStandingOn(*object);
    if (holder != nullptr && holder != &part) return 0;
    covered.push_back(object);
  }

  section->Dimensions->LengthSum = 0.0;
  for (const Taken& passed : taken) {
    passed.section->Dimensions->LengthSum -= passed.length;
    part.LinkedLengths.push_back({end, passed.section->Index, passed.length});
  }
  for (RouteObject* object : covered) {
    if (object->Entity == nullptr || object->Entity->IsHidden()) continue;
    object->Entity->SetHidden(true);
    part.HiddenEntities.push_back(object->Entity);
  }
  segmentIndex = last->Index;
  return 1;
}

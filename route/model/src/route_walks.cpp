// Route walks and item moves: positions and neighbours found along the route, where a fitting goes, parts moved
// with what is attached to them, an elbow moved, the route shifted beyond a segment, and the longest path.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "route/geometry_conversions.h"
#include "route/route_design.h"
#include "route/route_part.h"
#include "win/message_box.h"

namespace {

constexpr std::uint32_t kNoStraightRun = 3;
// Shifts shorter than this are not given back.
constexpr double kShortestShift = 0.001;
constexpr int kNoSide = 2;

Matrix4x4 Translation(const Vector3D& v) {
  Matrix4x4 m;
  m.SetIdentity().SetTranslation(v.x, v.y, v.z);
  return m;
}

Vector3D Negated(const Vector3D& v) { return Vector3D(-v.x, -v.y, -v.z); }

bool IsOneOf(std::int32_t value, std::initializer_list<std::int32_t> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

template <typename T, typename F>
void ForEach(NodeList& list, F&& action) {
  for (NodeList* node = list.GetHead(); node != nullptr; node = node->GetNext()) {
    if (auto* object = dynamic_cast<T*>(node)) {
      if (action(*object)) return;
    }
  }
}

}  // namespace

RouteObject* RouteDesign::AutoPositionAt(std::int32_t index, int side, bool last) const {
  RouteObject* found = nullptr;
  ForEach<RouteObject>(const_cast<NodeList&>(ObjectLists.Objects), [&](RouteObject& object) {
    if (object.SegmentIndex != index || object.Side != side || !IsAutomatic(object)) return false;
    found = &object;
    return !last;
  });
  return found;
}

RouteObject* RouteDesign::FindPositionAtPoint(std::int32_t index, const Point3D& point, RoutePart* part) {
  const double tolerance = Context().PointTolerance.equalPoint();
  RouteObject* found = nullptr;
  ForEach<RouteObject>(ObjectLists.Objects, [&](RouteObject& object) {
    if (object.SegmentIndex != index) return false;
    // How far the point lies from the object's cross-section plane.
    const AcGeVector3d normal = VectorFromCoords(object.Direction).normal();
    const double distance = std::fabs((PointFromCoords(point) - PointFromCoords(object.StartPoint)).dotProduct(normal));
    if (distance >= tolerance || object.Entity == nullptr || object.Entity->IsHidden()) return false;
    object.Entity->SetHidden(true);
    // The part shows the marker again when it is taken off.
    if (part != nullptr) part->HiddenEntities.push_back(object.Entity);
    found = &object;
    return true;
  });
  return found;
}

std::int32_t RouteDesign::FindNeighbourByDirection(std::int32_t index, bool previousSide, Vector3D& direction) const {
  direction.Normalize();
  const RouteSegment* segment = Sections.GetAt(index);
  if (segment == nullptr) return -1;
  if (previousSide) direction.Negate();
  const double tolerance = Context().VectorTolerance.equalVector();
  for (const RouteSegment* neighbour : previousSide ? segment->Previous : segment->Next) {
    if (neighbour == nullptr) continue;
    Vector3D theirs = neighbour->Direction();
    theirs.Normalize();
    if (std::fabs(theirs.x - direction.x) <= tolerance && std::fabs(theirs.y - direction.y) <= tolerance &&
        std::fabs(theirs.z - direction.z) <= tolerance) {
      return neighbour->Index;
    }
  }
  return -1;
}

void RouteDesign::GetFittingPlacement(const RouteObject& object, Vector3D& facing, Point3D& point) const {
  point = object.StartPoint;
  const RouteSegment* segment = Sections.GetAt(object.SegmentIndex);
  if (segment == nullptr) return;
  Vector3D along = segment->Direction();
  along.z = 0.0;
  if (along.Length() > 0.0) along.Normalize();
  if (!IsAutomatic(object)) {
    Vector3D back(-object.Direction.x, -object.Direction.y, 0.0);
    facing = back.Length() > 0.0 ? back.Normalize() : along;
    return;
  }
  // Into the segment from its node: along it from its start, against it from its end; out of the route at an open
  // end.
  const bool atStart = object.Side == 1;
  const bool openEnd = object.TypeCode == kNodeOpenEnd;
  facing = atStart != openEnd ? along : Vector3D(-along.x, -along.y, 0.0);
  Vector3D offset = segment->Direction();
  if (object.TypeCode == kNodeStraight || object.TypeCode == kNodeElbow) {
    offset = Vector3D();
  } else {
    object.Dimensions->AxisOffset(offset);
  }
  offset *= UnitsPerMetre() * 0.001;
  point += offset;
}

void RouteDesign::GetFittingPlacementByKey(std::int32_t key, Vector3D& facing, Point3D& point, NodeList* list) const {
  if (const RouteObject* object = FindRouteObject(key, list)) GetFittingPlacement(*object, facing, point);
}

void RouteDesign::UpdatePositionAtSegmentEnd(const RouteSegment& segment, bool move, int side, const Vector3D& v) {
  if (side == kNoSide) return;
  RouteObject* position = AutoPositionAt(segment.Index, side, true);
  if (position == nullptr || position->Entity == nullptr ||
      position->Entity->GetShape() != RoutePreviewEntity::Shape::kPickPoint) {
    return;
  }
  if (move) {
    const Matrix4x4 shift = Translation(v);
    position->Transform(shift);
    position->Entity->Transform(shift);
  } else {
    position->Dimensions->LengthSum = segment.Length();
  }
}

RoutePart* RouteDesign::ItemAtPosition(const RouteSegment& segment, int side) {
  RoutePart* found = nullptr;
  ForEach<RoutePart>(ObjectLists.Parts, [&](RoutePart& part) {
    const RouteObject* position = part.Position;
    if (position == nullptr || position->SegmentIndex != segment.Index || position->Side != side ||
        !IsAutomatic(*position)) {
      return false;
    }
    found = &part;
    return true;
  });
  return found;
}

RoutePart* RouteDesign::MoveItemAtPosition(const RouteSegment& segment, int side, const Vector3D& v) {
  RoutePart* found = ItemAtPosition(segment, side);
  if (found != nullptr) found->MoveBy(v);
  return found;
}

void RouteDesign::MoveItemWithAttached(RoutePart& part, const Vector3D& v, bool top) {
  // Parts attached in a ring would move each other for ever: each part moves once.
  std::vector<const RoutePart*> moved;
  const auto move = [&](const auto& self, RoutePart& item, bool topLevel) -> void {
    if (std::find(moved.begin(), moved.end(), &item) != moved.end()) return;
    moved.push_back(&item);
    const AcGeVector3d endVector = VectorFromCoords(item.Shift[0]);
    for (std::int32_t key : item.AttachedKeys) {
      RoutePart* attached = nullptr;
      ForEach<RoutePart>(ObjectLists.Parts, [&](RoutePart& candidate) {
        if (candidate.Position == nullptr || candidate.Position->Key != key) return false;
        attached = &candidate;
        return true;
      });
      if (attached == nullptr) continue;
      if (topLevel && VectorFromCoords(attached->Direction).isParallelTo(endVector)) continue;
      self(self, *attached, true);
    }
    if (topLevel) item.MoveBy(v);
  };
  move(move, part, top);
}

bool RouteDesign::ShiftAtElbow(RouteSegment& segment, RoutePart& part, const Vector3D& given) {
  if (part.Position == nullptr || part.Position->TypeCode != kNodeElbow) return false;
  const std::int32_t elbow = part.ShiftSegment[0];
  const bool previousSide = elbow == 0;
  RouteSegment* q = (previousSide ? segment.Previous : segment.Next).GetAt(0);
  if (q == nullptr) return false;
  const RouteSegmentArray& beyond = previousSide ? q->Previous : q->Next;
  if (beyond.GetSize() > 1) return false;
  RouteSegment* r = beyond.GetAt(0);
  part.Displacement += given;

  Vector3D v = given;
  double scratch = 0.0;
  // The items attached to the moved item I are taken off by the item bookkeeping (RemoveItemChain), which is not
  // part of the route model yet; the moves below leave them where they are.
  if (elbow == 1) {
    segment.ShiftStart(q, v, scratch, false, true);
    UpdatePositionAtSegmentEnd(segment, true, 0, v);
    q->ShiftEnd(r, v, scratch, true, true);
    UpdatePositionAtSegmentEnd(*q, true, 0, v);
    MoveItemAtPosition(*q, 0, v);
    if (r != nullptr) {
      r->ShiftEnd(q, v, scratch, false, true);
      UpdatePositionAtSegmentEnd(*q, false, 0, v);
    }
  } else {
    segment.ShiftEnd(q, v, scratch, false, true);
    UpdatePositionAtSegmentEnd(*q, true, 0, v);
    q->ShiftStart(r, v, scratch, true, true);
    if (r == nullptr) {
      UpdatePositionAtSegmentEnd(*q, true, 1, v);
      MoveItemAtPosition(*q, 1, v);
    } else {
      UpdatePositionAtSegmentEnd(*r, true, 0, v);
      MoveItemAtPosition(*r, 0, v);
      r->ShiftStart(q, v, scratch, false, true);
      UpdatePositionAtSegmentEnd(*r, false, 0, v);
    }
  }
  return true;
}

void RouteDesign::TryLinkReversed(RoutePart& part, const Vector3D& v, std::int32_t index) {
  if (v.Length() <= kShortestShift) return;
  const Vector3D back = Negated(v);
  RouteSegment* segment = Sections.GetAt(index);
  if (segment == nullptr || back.Length() <= kShortestShift) return;
  if (!ShiftAtElbow(*segment, part, back)) ShowMessage(kNoStraightRun, MB_ICONWARNING);
}

std::int32_t RouteDesign::WalkRouteTree(RouteSegment& start, RoutePart* startPart, Vector3D& v, bool startFirst) {
  // The walk is made twice: first only to see that every segment taking up the shift keeps a length, then moving.
  Vector3D trial = v;
  if (!WalkRouteSteps(start, startPart, trial, startFirst, false)) return 0;
  return WalkRouteSteps(start, startPart, v, startFirst, true) ? 1 : 0;
}

bool RouteDesign::TakesUpLength(const RouteSegment& segment, double change) const {
  return segment.Dimensions->LengthSum + change >= -Context().PointTolerance.equalPoint();
}

bool RouteDesign::TakesUpShift(const RouteSegment& segment, bool atStart, const Vector3D& v) const {
  Point3D from;
  Point3D to;
  segment.CurrentAxis(from, to);
  const Vector3D before = to - from;
  (atStart ? from : to) += v;
  const Vector3D after = to - from;
  // A segment turned round or shrunk to nothing does not take the shift.
  if (after.Length() <= Context().PointTolerance.equalPoint() || after.Dot(before) <= 0.0) return false;
  return TakesUpLength(segment, after.Length() - before.Length());
}

bool RouteDesign::WalkRouteSteps(RouteSegment& start, RoutePart* startPart, Vector3D& v, bool startFirst, bool move) {
  const bool towardEnd = SystemIndex == 0;
  RouteSegment* segment = &start;
  RoutePart* part = startPart;
  bool first = startFirst;
  // A looped route would lead the walk round for ever: it stops at a segment it has already moved beyond, and at a
  // segment it comes back to with the same part.
  std::vector<const RouteSegment*> passed;
  std::vector<std::pair<const RouteSegment*, const RoutePart*>> visits;
  while (true) {
    if (std::find(passed.begin(), passed.end(), segment) != passed.end()) return true;
    const std::pair<const RouteSegment*, const RoutePart*> visit(segment, part);
    if (std::find(visits.begin(), visits.end(), visit) != visits.end()) return true;
    visits.push_back(visit);

    const RouteSegmentArray& far = towardEnd ? segment->Previous : segment->Next;
    Vector3D direction = segment->Direction();
    bool joint = false;
    std::int32_t index = -1;
    const RouteObject* connection = part != nullptr ? part->Position : nullptr;
    if (connection != nullptr && (connection->TypeCode != kNodeStraight || connection->Description == "x")) {
      connection = nullptr;
    }
    const RouteObject* origin = connection != nullptr ? FindRouteObject(connection->Kind, &ObjectLists.Objects)
                                                      : nullptr;
    const std::int32_t originKind = origin != nullptr ? origin->TypeCode : 0;
    const bool connectionA = connection != nullptr && connection->Description == "A";
    const bool connectionB = connection != nullptr && connection->Description == "B";
    if (connection != nullptr) {
      direction = connection->Direction;
      joint = true;
      index = segment->Index;
      if (connectionA && IsOneOf(originKind, {1, 5, 6, 7, 8})) index = segment->StraightNext;
    } else {
      if (towardEnd) direction.Negate();
      index = FindNeighbourByDirection(segment->Index, towardEnd, direction);
    }

    RouteSegment* next = Sections.GetAt(index);
    double scratch = 0.0;
    if (next == nullptr) {
      // The straight run ends here: the shift is taken up at the segment's far end.
      RouteSegment* n = far.GetAt(0);
      if (!move) return n == nullptr || TakesUpShift(*n, !towardEnd, v);
      if (!towardEnd) {
        segment->ShiftEnd(n, v, scratch, true, true);
        UpdatePositionAtSegmentEnd(*segment, true, 0, v);
        if (n != nullptr) {
          n->ShiftEnd(nullptr, v, scratch, false, true);
          UpdatePositionAtSegmentEnd(*n, false, 0, v);
        }
      } else {
        segment->ShiftStart(n, v, scratch, true, false);
        if (n != nullptr) {
          UpdatePositionAtSegmentEnd(*n, true, 0, v);
          n->ShiftStart(nullptr, v, scratch, false, true);
        }
      }
      if (joint && far.GetSize() == 1) return true;
      if (far.IsEmpty()) {
        if (towardEnd) {
          const bool along = joint && VectorFromCoords(direction).isCodirectionalTo(
                                          VectorFromCoords(part->Position->Direction), Context().VectorTolerance);
          const int side = along ? 0 : 1;
          MoveItemAtPosition(*segment, side, v);
          UpdatePositionAtSegmentEnd(*segment, true, side, v);
        } else {
          MoveItemAtPosition(*segment, 0, v);
        }
      } else {
        MoveItemAtPosition(towardEnd && n != nullptr ? *n : *segment, 0, v);
      }
      return true;
    }

    if (!first) {
      if (move && part != nullptr) part->Displacement += v;
      if (move) segment->Translate(v);
    } else if (connection != nullptr) {
      const bool giveBack = (connectionA && !IsOneOf(originKind, {4, 2})) || (connectionB && IsOneOf(originKind, {4, 2}));
      if (giveBack) {
        v = Negated(v);
        if (move) part->Displacement += v;
      }
    } else if (move) {
      segment->Translate(v);
    }

    // The branches at the node take up the shift.
    std::int32_t branch1 = -1, branch2 = -1;
    AssignBranches(far, joint && originKind == kNodeSplit ? -1 : index, branch1, branch2);
    const RouteSegment* positionSegment = segment;
    int side = 0;
    if (RouteSegment* b1 = Sections.GetAt(branch1)) {
      double length = v.Length();
      const int codirectional =
          VectorFromCoords(b1->Direction()).isCodirectionalTo(VectorFromCoords(v), Context().VectorTolerance) ? 1 : 0;
      if (codirectional == SystemIndex) length = -length;
      RouteSegment* b2 = Sections.GetAt(branch2);
      if (!move) {
        if (!TakesUpLength(*b1, length) || (b2 != nullptr && !TakesUpLength(*b2, -length))) return false;
      } else {
        b1->AddLength(length);
        if (b2 != nullptr) b2->AddLength(-length);
      }
      side = 1 - SystemIndex;
    } else {
      side = joint && IsOneOf(originKind, {4, 2}) ? kNoSide : 0;
      positionSegment = towardEnd ? next : segment;
    }
    RoutePart* item = nullptr;
    if (move) {
      UpdatePositionAtSegmentEnd(*positionSegment, true, side, v);
      // The items attached to it that run along its end vector would no longer meet it: they come off; the others
      // move with it.
      item = MoveItemAtPosition(*positionSegment, side, v);
      if (item != nullptr) {
        RemoveItemChain(*item, false, true);
        MoveItemWithAttached(*item, v, false);
      }
    } else {
      item = ItemAtPosition(*positionSegment, side);
    }

    if (joint && connectionA && !IsOneOf(originKind, {1, 2, 4, 5, 6, 7, 8})) return true;
    if (next != segment) passed.push_back(segment);
    segment = next;
    part = item;
    first = false;
  }
}

RouteSegment* RouteDesign::PathSuccessor(const RouteSegment& segment) const {
  const bool towardEnd = SystemIndex == 0;
  const AcGeTol& tolerance = Context().PointTolerance;
  const AcGePoint3d node = PointFromCoords(towardEnd ? segment.EndNode : segment.StartNode);
  for (RouteSegment* candidate : towardEnd ? segment.Next : segment.Previous) {
    if (candidate == nullptr) continue;
    if (PointFromCoords(towardEnd ? candidate->StartNode : candidate->EndNode).isEqualTo(node, tolerance)) {
      return candidate;
    }
  }
  return nullptr;
}

void RouteDesign::FindLongestPath() {
  const bool towardEnd = SystemIndex == 0;
  LongestPath.RemoveAll();
  // Each segment has at most one successor on a path, so the length of the walk from every segment is worked out
  // once, from the route's end back (a walk that comes round to a segment it passed covers that loop once): the
  // route is measured in one pass however many leaves it has.
  std::unordered_map<const RouteSegment*, std::size_t> place;
  std::vector<RouteSegment*> segments;
  for (RouteSegment* segment : Sections) {
    if (segment != nullptr && place.emplace(segment, segments.size()).second) segments.push_back(segment);
  }
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> successor(segments.size(), kNone);
  bool closed = true;  // every successor is one of the sections
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (const RouteSegment* next = PathSuccessor(*segments[i])) {
      const auto found = place.find(next);
      if (found == place.end()) {
        closed = false;
        break;
      }
      successor[i] = found->second;
    }
  }
  enum : unsigned char { kUnseen, kOnWalk, kMeasured };
  std::vector<unsigned char> state(segments.size(), kUnseen);
  std::vector<double> reach(segments.size(), 0.0);
  if (closed) {
    std::vector<std::size_t> walk;
    for (std::size_t first = 0; first < segments.size(); ++first) {
      if (state[first] != kUnseen) continue;
      std::size_t at = first;
      while (at != kNone && state[at] == kUnseen) {
        state[at] = kOnWalk;
        walk.push_back(at);
        at = successor[at];
      }
      double beyond = 0.0;
      if (at != kNone && state[at] == kMeasured) {
        beyond = reach[at];
      } else if (at != kNone) {
        // A loop: every segment on it reaches round it once.
        const auto loopStart = std::find(walk.begin(), walk.end(), at);
        double loop = 0.0;
        for (auto k = loopStart; k != walk.end(); ++k) loop += segments[*k]->Length();
        for (auto k = loopStart; k != walk.end(); ++k) {
          reach[*k] = loop;
          state[*k] = kMeasured;
        }
        walk.erase(loopStart, walk.end());
        beyond = loop;
      }
      while (!walk.empty()) {
        const std::size_t k = walk.back();
        walk.pop_back();
        reach[k] = segments[k]->Length() + beyond;
        state[k] = kMeasured;
        beyond = reach[k];
      }
    }
  }

  // The leaves in the order of the sections; the earlier of two leaves of equal length wins. Lengths summed in
  // another order may differ in the last digits, so the leaves within a hair of the best are measured again as
  // the walk adds them up.
  std::vector<std::size_t> leaves;
  double most = -1.0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (!(towardEnd ? segments[i]->Previous : segments[i]->Next).IsEmpty()) continue;
    leaves.push_back(i);
    most = std::max(most, reach[i]);
  }
  const double hair = std::max(1.0, std::fabs(most)) * 1e-9;
  double best = -1.0;
  for (std::size_t leaf : leaves) {
    if (closed && reach[leaf] < most - hair) continue;
    RouteSegmentArray path;
    double length = 0.0;
    WalkPathLength(*segments[leaf], path, length);
    if (length > best) {
      best = length;
      LongestPath = path;
    }
  }
}

void RouteDesign::WalkPathLength(RouteSegment& start, RouteSegmentArray& path, double& length) const {
  std::unordered_set<const RouteSegment*> onPath(path.begin(), path.end());
  for (RouteSegment* segment = &start; segment != nullptr; segment = PathSuccessor(*segment)) {
    if (!onPath.insert(segment).second) return;  // a loop: the path ends
    length += segment->Length();
    path.Add(segment);
  }
}

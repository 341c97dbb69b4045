// The route check: topology, whole-route tests, node direction test and flow sense; the branch nodes with their
// bookkeeping and cross test; the runs.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "route/geometry_conversions.h"
#include "route/near_points.h"
#include "route/route_design.h"
#include "route/route_messages.h"
#include "win/message_box.h"

namespace {

constexpr std::uint32_t kNoRouteStart = 6;
constexpr std::uint32_t kNoRouteEnd = 7;
constexpr std::uint32_t kManyStartsAndEnds = 45;
constexpr std::uint32_t kContradiction = 30;
constexpr std::uint32_t kNoStraightRun = 3;
constexpr std::uint32_t kCrossNotSymmetric = 26;
constexpr std::uint32_t kTurnsBack = 138;
// How close to a right angle a branch must leave to name its main run.
constexpr double kRightAngleTolerance = 0.001;
constexpr double kCrossAngleTolerance = 1e-6;

// The indices of a node's neighbours: at most three (the callers look at nodes of two or three), kept in place
// rather than on the heap, as the check runs once per branch node.
struct NodeIndices {
  std::array<std::int32_t, 3> values{};
  std::size_t size = 0;

  bool empty() const { return size == 0; }
  std::int32_t front() const { return values[0]; }
  std::int32_t back() const { return values[size - 1]; }
};

NodeIndices Indices(const RouteSegmentArray& list) {
  NodeIndices indices;
  for (const RouteSegment* segment : list) {
    if (segment != nullptr && indices.size < indices.values.size()) indices.values[indices.size++] = segment->Index;
  }
  return indices;
}

void Erase(NodeIndices& indices, std::int32_t index) {
  const auto end = indices.values.begin() + static_cast<std::ptrdiff_t>(indices.size);
  const auto found = std::find(indices.values.begin(), end, index);
  if (found == end) return;
  std::copy(found + 1, end, found);
  --indices.size;
}

bool Contains(const NodeIndices& indices, std::int32_t index) {
  const auto end = indices.values.begin() + static_cast<std::ptrdiff_t>(indices.size);
  return std::find(indices.values.begin(), end, index) != end;
}

bool Holds(const RouteSegmentArray& list, const RouteSegment* segment) {
  return std::find(list.begin(), list.end(), segment) != list.end();
}

// Each of the 1 to 3 neighbours on one side has as many neighbours on that same side, this segment among them:
// every segment at the node starts there, or every one ends there.
bool SideContradicts(const RouteSegment& segment, bool previousSide) {
  const RouteSegmentArray& list = previousSide ? segment.Previous : segment.Next;
  const std::int32_t k = list.GetSize();
  if (k < 1 || k > 3) return false;
  for (const RouteSegment* neighbour : list) {
    if (neighbour == nullptr) return false;
    const RouteSegmentArray& theirs = previousSide ? neighbour->Previous : neighbour->Next;
    if (theirs.GetSize() != k || !Holds(theirs, &segment)) return false;
  }
  return true;
}

// The direction in which the section leaves the node at its start (atStart) or its end.
AcGeVector3d Leaving(const RouteSegment& segment, bool atStart) {
  const AcGeVector3d along = VectorFromCoords(segment.Direction());
  return atStart ? along : -along;
}

}  // namespace

std::string RouteDesign::FindTurnBack() const {
  const AcGeTol& vectors = Context().VectorTolerance;
  const AcGeTol& points = Context().PointTolerance;
  for (const RouteSegment* segment : Sections) {
    if (segment == nullptr) continue;
    Point3D start, end;
    segment->CurrentAxis(start, end);
    for (const bool atStart : {true, false}) {
      const AcGePoint3d node = PointFromCoords(atStart ? start : end);
      for (const RouteSegment* other : atStart ? segment->Previous : segment->Next) {
        if (other == nullptr || other->Index <= segment->Index) continue;
        Point3D otherStart, otherEnd;
        other->CurrentAxis(otherStart, otherEnd);
        const bool otherAtStart = PointFromCoords(otherStart).isEqualTo(node, points);
        if (!Leaving(*segment, atStart).isCodirectionalTo(Leaving(*other, otherAtStart), vectors)) continue;
        return std::to_string(segment->Index + 1) + " and " + std::to_string(other->Index + 1);
      }
    }
  }
  return {};
}

void RouteDesign::ShowMessage(std::uint32_t id, std::uint32_t type, const char* argument) const {
  if (Quiet) {
    QuietMessages.push_back(id);
    return;
  }
  if (Hooks != nullptr) Hooks->ShowMessage(id, type, argument);
}

std::int32_t RouteDesign::CheckRouteGeometry(bool showMessages) {
  // The sums that wait are worked out over the links they were carried along, before the links are made anew.
  SettleFlows();
  const AcGeTol& tolerance = Context().PointTolerance;
  // The ends of every section, filed by place: a section meets only sections with an end near one of its own.
  std::vector<RouteSegment*> listed;
  std::vector<AcGePoint3d> endPoints;
  for (RouteSegment* segment : Sections) {
    if (segment == nullptr) continue;
    Point3D start, end;
    segment->CurrentAxis(start, end);
    listed.push_back(segment);
    endPoints.push_back(PointFromCoords(start));
    endPoints.push_back(PointFromCoords(end));
  }
  const qor::route::NearPoints near(endPoints, tolerance.equalPoint());
  std::vector<std::size_t> found, others;
  std::vector<RouteSegment*> previous, next;
  std::int32_t segments = 0, starts = 0, ends = 0;
  // The sections whose end meets another's end: drawn against each other, one of them to be reversed.
  std::vector<bool> endToEnd(static_cast<std::size_t>(std::max<std::int32_t>(Sections.GetSize(), 0)), false);
  for (std::size_t s = 0; s < listed.size(); ++s) {
    RouteSegment* segment = listed[s];
    ++segments;
    segment->Previous.RemoveAll();
    segment->Next.RemoveAll();
    const AcGePoint3d& start = endPoints[2 * s];
    const AcGePoint3d& end = endPoints[2 * s + 1];
    // The sections in list order, as a walk over all of them meets them.
    others.clear();
    for (const AcGePoint3d& p : {start, end}) {
      near.Candidates(p, found);
      for (const std::size_t point : found) others.push_back(point / 2);
    }
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    // The neighbours are gathered first, so that each list is allocated once at its size.
    previous.clear();
    next.clear();
    for (const std::size_t o : others) {
      RouteSegment* other = listed[o];
      if (other == segment) continue;
      const AcGePoint3d& otherStart = endPoints[2 * o];
      const AcGePoint3d& otherEnd = endPoints[2 * o + 1];
      if (start.isEqualTo(otherStart, tolerance) || start.isEqualTo(otherEnd, tolerance)) {
        previous.push_back(other);
      } else if (end.isEqualTo(otherStart, tolerance) || end.isEqualTo(otherEnd, tolerance)) {
        next.push_back(other);
        if (end.isEqualTo(otherEnd, tolerance)) {
          for (const RouteSegment* marked : {segment, other}) {
            if (marked->Index >= 0 && static_cast<std::size_t>(marked->Index) < endToEnd.size()) {
              endToEnd[static_cast<std::size_t>(marked->Index)] = true;
            }
          }
        }
      }
    }
    segment->Previous.Reserve(static_cast<std::int32_t>(previous.size()));
    for (RouteSegment* other : previous) segment->Previous.Add(other);
    segment->Next.Reserve(static_cast<std::int32_t>(next.size()));
    for (RouteSegment* other : next) segment->Next.Add(other);
    if (segment->Previous.IsEmpty()) ++starts;
    if (segment->Next.IsEmpty()) ++ends;
  }

  const auto fail = [this, showMessages](std::uint32_t id, const char* argument = nullptr) {
    RouteInvalid = true;
    if (showMessages) ShowMessage(id, MB_ICONERROR, argument);
  };
  if (segments == 0 || starts == 0) {
    fail(kNoRouteStart);
  } else if (ends == 0) {
    // The message names the sections drawn against each other; a loop has none.
    const std::string against = SectionNumbers(endToEnd);
    const std::string why = against.empty() ? std::string("its lines form a loop")
                                            : "sections " + against + " meet end to end, drawn against each other";
    fail(kNoRouteEnd, why.c_str());
  } else if (starts > 1 && ends > 1) {
    fail(kManyStartsAndEnds);
  }

  if (!RouteInvalid) {
    for (const RouteSegment* segment : Sections) {
      if (segment == nullptr) continue;
      if (SideContradicts(*segment, true) || SideContradicts(*segment, false)) {
        ShowMessage(kContradiction, MB_ICONERROR);
        RouteInvalid = true;
        return 1;
      }
    }
  }

  // Two sections that leave a node the same way lie on each other: the route turns back there, and no fitting joins
  // sections of opposite direction as a straight run.
  if (!RouteInvalid) {
    if (const std::string turn = FindTurnBack(); !turn.empty()) {
      ShowMessage(kTurnsBack, MB_ICONERROR, turn.c_str());
      RouteInvalid = true;
      return 1;
    }
  }

  if (ends == 1) {
    SystemIndex = 0;
  } else if (starts == 1) {
    SystemIndex = 1;
  }
  return AnalyseBranchNodes();
}

std::int32_t RouteDesign::AnalyseBranchNodes() {
  const AcGeTol& tolerance = Context().VectorTolerance;
  const auto direction = [this](std::int32_t index) {
    const RouteSegment* segment = Sections.GetAt(index);
    return segment != nullptr ? VectorFromCoords(segment->Direction()) : AcGeVector3d();
  };
  const auto parallel = [&](std::int32_t a, std::int32_t b) {
    return direction(a).isParallelTo(direction(b), tolerance);
  };
  const auto fail = [this](std::uint32_t id) {
    ShowMessage(id, MB_ICONERROR);
    return 0;
  };
  // A node side with no collinear neighbour of the segment: its first two neighbours, or the first and the third,
  // must run straight through; their cross test.
  const auto runWithoutSegment = [&](const RouteSegment& segment, const RouteSegmentArray& list, bool& crossOk) {
    const std::int32_t a = list.GetAt(0)->Index;
    const std::int32_t b = list.GetAt(1)->Index;
    if (parallel(a, b)) {
      crossOk = IsCrossSymmetric(segment.Index, a, b, list);
      return true;
    }
    if (list.GetSize() == 2 || list.GetAt(2) == nullptr) return false;
    const std::int32_t c = list.GetAt(2)->Index;
    if (!parallel(a, c)) return false;
    crossOk = IsCrossSymmetric(segment.Index, a, c, list);
    return true;
  };

  for (RouteSegment* segment : Sections) {
    if (segment == nullptr) return 0;
    const std::int32_t index = segment->Index;

    if (segment->Previous.GetSize() >= 2) {
      bool crossOk = true;
      const std::int32_t k = segment->FindCollinearNeighbour(0, 1);
      if (k != -1) {
        crossOk = IsCrossSymmetric(index, index, k, segment->Previous);
      } else if (!runWithoutSegment(*segment, segment->Previous, crossOk)) {
        return fail(kNoStraightRun);
      }
      if (!crossOk) return fail(kCrossNotSymmetric);
    }

    if (segment->Next.GetSize() < 2) continue;
    const std::int32_t k = segment->FindCollinearNeighbour(1, 1);
    segment->StraightNext = k;
    if (k != -1) {
      if (!IsCrossSymmetric(index, index, k, segment->Next)) return fail(kCrossNotSymmetric);
      segment->StraightNext = segment->FindCollinearNeighbour(1, 0);
      if (segment->StraightNext == -1) continue;
      AssignBranches(segment->Next, segment->StraightNext, segment->BranchNext1, segment->BranchNext2);
      const auto perpendicular = [&](std::int32_t branch) {
        return std::fabs(direction(index).angleTo(direction(branch)) - std::numbers::pi / 2) <=
               kRightAngleTolerance;
      };
      if (RouteSegment* first = Sections.GetAt(segment->BranchNext1); first != nullptr && perpendicular(first->Index)) {
        first->MainRun = index;
        first->BranchNext1 = segment->BranchNext2;
      }
      if (RouteSegment* second = Sections.GetAt(segment->BranchNext2);
          second != nullptr && perpendicular(second->Index)) {
        second->MainRun = index;
      }
      continue;
    }
    bool crossOk = true;
    const bool straightPair = parallel(segment->Next.GetAt(0)->Index, segment->Next.GetAt(1)->Index);
    if (!runWithoutSegment(*segment, segment->Next, crossOk)) return fail(kNoStraightRun);
    if (!crossOk) return fail(kCrossNotSymmetric);
    if (straightPair) {
      // A T reached from its stem: both halves of the bar are branches.
      segment->StraightNext = segment->FindCollinearNeighbour(1, 0);
      AssignBranches(segment->Next, segment->StraightNext, segment->BranchNext1, segment->BranchNext2);
    }
  }
  return 1;
}

bool RouteDesign::IsCrossSymmetric(std::int32_t segment, std::int32_t a, std::int32_t b,
                                   const RouteSegmentArray& list) const {
  if (list.GetSize() != 3) return true;
  NodeIndices rest = Indices(list);
  Erase(rest, b);
  std::int32_t first = -1, second = -1;
  if (Contains(rest, a)) {
    Erase(rest, a);
    first = rest.empty() ? -1 : rest.front();
    second = segment;
  } else {
    first = rest.empty() ? -1 : rest.front();
    second = rest.empty() ? -1 : rest.back();
  }
  const RouteSegment* run = Sections.GetAt(a);
  const RouteSegment* one = Sections.GetAt(first);
  const RouteSegment* other = Sections.GetAt(second);
  if (run == nullptr || one == nullptr || other == nullptr) return true;
  const AcGeVector3d along = VectorFromCoords(run->Direction());
  const double angleOne = along.angleTo(VectorFromCoords(one->Direction()));
  const double angleOther = along.angleTo(VectorFromCoords(other->Direction()));
  return std::fabs(angleOne - angleOther) <= kCrossAngleTolerance;
}

void RouteDesign::AssignBranches(const RouteSegmentArray& list, std::int32_t straight, std::int32_t& branch1,
                                 std::int32_t& branch2) {
  // Only a node of two or three neighbours has branches to name.
  if (list.GetSize() != 2 && list.GetSize() != 3) return;
  NodeIndices rest = Indices(list);
  if (list.GetSize() == 2) {
    Erase(rest, straight);
    if (rest.empty()) return;
    branch1 = rest.front();
    if (straight == -1) branch2 = rest.back();
  } else if (list.GetSize() == 3) {
    Erase(rest, straight);
    if (branch1 != -1) {
      Erase(rest, branch1);
    } else if (!rest.empty()) {
      branch1 = rest.front();
    }
    if (!rest.empty()) branch2 = rest.back();
  }
}

std::int32_t RouteDesign::CheckSegments() {
  SectionGroups.clear();
  const std::size_t count = static_cast<std::size_t>(std::max<std::int32_t>(Sections.GetSize(), 0));
  // The sections no run has taken yet, each pass starting from the lowest of them; and, per section, the last walk
  // back to a run's head and the last run that passed it: stamps, so that a run of thousands of sections is walked
  // in linear time.
  std::vector<bool> pooled(count, true);
  std::size_t firstPooled = 0;
  std::vector<std::uint32_t> passedIn(count, 0);
  std::vector<std::uint32_t> runIn(count, 0);
  std::uint32_t walk = 0;
  std::uint32_t runs = 0;

  // The next segment of a run on one side: the only neighbour, or the codirectional one at a branch node.
  const auto step = [](const RouteSegment& segment, bool forward) {
    const RouteSegmentArray& list = forward ? segment.Next : segment.Previous;
    if (list.GetSize() == 1) return list.GetAt(0) != nullptr ? list.GetAt(0)->Index : -1;
    if (list.GetSize() >= 2) return segment.FindCollinearNeighbour(forward ? 1 : 0, 0);
    return -1;
  };
  const auto slot = [](std::int32_t index) { return static_cast<std::size_t>(index); };

  // The run from the head forward, its segments taken from the pool; false when it comes back to itself. A run
  // that takes no segment from the pool (all of it found before) is not kept again.
  const auto walkRun = [&](std::int32_t head) {
    ++runs;
    std::vector<std::int32_t> run;
    bool taken = false;
    for (std::int32_t at = head; at != -1 && Sections.GetAt(at) != nullptr;) {
      if (runIn[slot(at)] == runs) return false;  // the head too: a run that closes on itself ends here
      runIn[slot(at)] = runs;
      taken = taken || pooled[slot(at)];
      pooled[slot(at)] = false;
      run.push_back(at);
      at = step(*Sections.GetAt(at), true);
    }
    if (run.empty()) pooled[slot(head)] = false;  // a missing segment makes no run
    else if (taken) SectionGroups.push_back(std::move(run));
    return true;
  };

  for (;;) {
    while (firstPooled < count && !pooled[firstPooled]) ++firstPooled;
    if (firstPooled == count) break;
    ++walk;
    const auto start = static_cast<std::int32_t>(firstPooled);
    std::int32_t head = start;
    for (std::int32_t at = head; at != -1 && Sections.GetAt(at) != nullptr;) {
      if (passedIn[slot(at)] == walk) {
        ShowMessage(kContradiction, MB_ICONERROR);
        return 0;
      }
      passedIn[slot(at)] = walk;
      head = at;
      at = step(*Sections.GetAt(at), false);
    }
    // The walk forward from the head may turn off at a branch node before it reaches the start (the start's only
    // previous segment goes on codirectionally into another one): the start then heads a run of its own. Each
    // pass so takes the start from the pool.
    if (!walkRun(head) || (pooled[slot(start)] && !walkRun(start))) {
      ShowMessage(kContradiction, MB_ICONERROR);
      return 0;
    }
  }
  return 1;
}

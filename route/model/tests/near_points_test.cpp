// The route's checks find the segments and sections that meet through a search by place (NearPoints,
// NearSegmentPairs) instead of a walk over every pair. These tests hold the cutting of the axes and the route
// check to the walks over every pair they replace, kept here as they were, on generated plans: a main line with
// branches, grids of crossing lines, tees, corners, near-parallel and overlapping lines, points that meet within
// the tolerance and lines far apart, so that every output keeps its content and its order. The rules the walks
// share with the search are held to hand-worked plans of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "acge/linear_ent3d.h"
#include "route/geometry_checks.h"
#include "route/near_points.h"
#include "route/route_axis.h"
#include "route_fixture.h"

namespace qor::route::test {
namespace {

AcGeTol Tolerance(double equalPoint) {
  AcGeTol tol;
  tol.setEqualPoint(equalPoint);
  return tol;
}

// --- The walks over every pair, as they were ---

void ReferenceReportPair(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, std::vector<AcGePoint3d>& problemPairs) {
  problemPairs.push_back(a.startPoint());
  problemPairs.push_back(a.endPoint());
  problemPairs.push_back(b.startPoint());
  problemPairs.push_back(b.endPoint());
}

bool ReferenceInside(const AcGeLineSeg3d& segment, const AcGePoint3d& point, double equalPoint) {
  const double fromStart = segment.startPoint().distanceTo(point);
  return std::fabs(fromStart - segment.length()) > equalPoint && fromStart > equalPoint;
}

void ReferenceCut(std::vector<AcGePoint3d>& axisPoints, std::vector<AcGePoint3d>& problemPairs, int& result,
                  const AcGeTol& pointTolerance) {
  const double equalPoint = pointTolerance.equalPoint();
  const std::size_t count = axisPoints.size() / 2;
  std::vector<std::vector<AcGePoint3d>> cuts(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      const AcGeLineSeg3d first(axisPoints[2 * i], axisPoints[2 * i + 1]);
      const AcGeLineSeg3d second(axisPoints[2 * j], axisPoints[2 * j + 1]);
      AcGePoint3d cut;
      if (!first.intersectWith(second, cut, pointTolerance)) continue;
      const bool insideFirst = ReferenceInside(first, cut, equalPoint);
      const bool insideSecond = ReferenceInside(second, cut, equalPoint);
      if (!insideFirst && !insideSecond) continue;
      double angle = 0.0;
      if (!IsFittingAngle(first, second, angle, false)) {
        ReferenceReportPair(first, second, problemPairs);
        result = 0;
      }
      if (insideFirst) cuts[i].push_back(cut);
      if (insideSecond) cuts[j].push_back(cut);
    }
  }
  std::vector<AcGePoint3d> pieces;
  for (std::size_t i = 0; i < count; ++i) {
    const AcGePoint3d start = axisPoints[2 * i];
    std::vector<AcGePoint3d>& at = cuts[i];
    std::sort(at.begin(), at.end(), [&](const AcGePoint3d& a, const AcGePoint3d& b) {
      return start.distanceTo(a) < start.distanceTo(b);
    });
    AcGePoint3d from = start;
    for (const AcGePoint3d& cut : at) {
      if (cut.isEqualTo(from, pointTolerance)) continue;
      pieces.push_back(from);
      pieces.push_back(cut);
      from = cut;
    }
    pieces.push_back(from);
    pieces.push_back(axisPoints[2 * i + 1]);
  }
  if (axisPoints.size() % 2 != 0) pieces.push_back(axisPoints.back());
  axisPoints = std::move(pieces);
}

int ReferenceSplit(std::vector<AcGePoint3d>& axisPoints, std::vector<AcGePoint3d>& problemPairs,
                   std::vector<AcGePoint3d>& problemJunctions, bool noCutting, const AcGeTol& pointTolerance) {
  if (axisPoints.size() < 3) return 1;
  int result = 1;
  if (!noCutting) ReferenceCut(axisPoints, problemPairs, result, pointTolerance);
  const std::size_t count = axisPoints.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      const AcGeLineSeg3d first(axisPoints[2 * i], axisPoints[2 * i + 1]);
      const AcGeLineSeg3d second(axisPoints[2 * j], axisPoints[2 * j + 1]);
      AcGePoint3d cut;
      if (!first.intersectWith(second, cut, pointTolerance)) continue;
      double angle = 0.0;
      std::size_t meeting = 0;
      for (const AcGePoint3d& p : axisPoints) {
        if (p.isEqualTo(cut, pointTolerance)) ++meeting;
      }
      if (meeting > 4) {
        bool known = false;
        for (const AcGePoint3d& p : problemJunctions) known = known || p.isEqualTo(cut, pointTolerance);
        if (!known) problemJunctions.push_back(cut);
        result = 0;
      } else if (meeting >= 3 && !IsFittingAngle(first, second, angle, false)) {
        ReferenceReportPair(first, second, problemPairs);
        result = 0;
      }
    }
  }
  return result;
}

// The neighbour lists of the route check, as it made them.
std::vector<std::string> ReferenceNeighbours(RouteDesign& design, const AcGeTol& tolerance) {
  std::vector<std::string> lists;
  const auto same = [&](const Point3D& a, const Point3D& b) {
    return AcGePoint3d(a.x, a.y, a.z).isEqualTo(AcGePoint3d(b.x, b.y, b.z), tolerance);
  };
  for (RouteSegment* segment : design.Sections) {
    if (segment == nullptr) continue;
    std::string previous, next;
    Point3D start, end;
    segment->CurrentAxis(start, end);
    for (RouteSegment* other : design.Sections) {
      if (other == nullptr || other == segment) continue;
      Point3D otherStart, otherEnd;
      other->CurrentAxis(otherStart, otherEnd);
      if (same(start, otherStart) || same(start, otherEnd)) {
        previous += std::to_string(other->Index) + ",";
      } else if (same(end, otherStart) || same(end, otherEnd)) {
        next += std::to_string(other->Index) + ",";
      }
    }
    lists.push_back(std::to_string(segment->Index) + " p[" + previous + "] n[" + next + "]");
  }
  return lists;
}

std::vector<std::string> Neighbours(RouteDesign& design) {
  std::vector<std::string> lists;
  for (RouteSegment* segment : design.Sections) {
    if (segment == nullptr) continue;
    std::string previous, next;
    for (const RouteSegment* other : segment->Previous) previous += std::to_string(other->Index) + ",";
    for (const RouteSegment* other : segment->Next) next += std::to_string(other->Index) + ",";
    lists.push_back(std::to_string(segment->Index) + " p[" + previous + "] n[" + next + "]");
  }
  return lists;
}

// --- Generated plans ---

struct Plan {
  const char* name;
  double tolerance;
  // Segments as point pairs, from the seed.
  std::vector<AcGePoint3d> (*make)(std::mt19937& random);
};

double Uniform(std::mt19937& random, double from, double to) {
  return std::uniform_real_distribution<double>(from, to)(random);
}
int Below(std::mt19937& random, int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

void Line(std::vector<AcGePoint3d>& points, double x1, double y1, double x2, double y2) {
  points.emplace_back(x1, y1, 0.0);
  points.emplace_back(x2, y2, 0.0);
}

// A main line drawn whole with branches leaving it (some crossing it, some at 60 degrees, some ending short of it
// within the tolerance), and now and then a second branch at the same foot.
std::vector<AcGePoint3d> MainLineWithBranches(std::mt19937& random) {
  std::vector<AcGePoint3d> points;
  const int branches = 5 + Below(random, 60);
  Line(points, 0, 0, 1000.0 * (branches + 1), 0);
  for (int i = 1; i <= branches; ++i) {
    const double x = 1000.0 * i + (Below(random, 4) == 0 ? Uniform(random, -0.004, 0.004) : 0.0);
    const double foot = Below(random, 5) == 0 ? Uniform(random, -0.006, 0.006) : 0.0;
    switch (Below(random, 4)) {
      case 0:
        Line(points, x, -1500, x, 1500);  // crossing
        break;
      case 1:
        Line(points, x, foot, x + 1000, 1732.05);  // 60 degrees
        break;
      default:
        Line(points, x, foot, x, 2000);
        if (Below(random, 6) == 0) Line(points, x, foot, x, -2000);
    }
  }
  return points;
}

// Lines on a coarse grid: long and short, crossing, overlapping, meeting at their ends, some points repeated.
std::vector<AcGePoint3d> Grid(std::mt19937& random) {
  std::vector<AcGePoint3d> points;
  const int lines = 4 + Below(random, 80);
  for (int i = 0; i < lines; ++i) {
    const double x = 500.0 * Below(random, 12), y = 500.0 * Below(random, 12);
    const double length = 500.0 * (1 + Below(random, Below(random, 4) == 0 ? 12 : 3));
    switch (Below(random, 5)) {
      case 0:
        Line(points, x, y, x + length, y);
        break;
      case 1:
        Line(points, x, y, x, y + length);
        break;
      case 2:
        Line(points, x, y, x + length, y + length);
        break;
      case 3:
        Line(points, x + length, y, x, y);
        break;
      default:
        Line(points, x, y, x + Uniform(random, -length, length), y + Uniform(random, -length, length));
    }
  }
  if (Below(random, 3) == 0) points.emplace_back(500.0 * Below(random, 12), 0.0, 0.0);  // an odd last point
  return points;
}

// Lines at random over a large plan and a small one together: far apart pairs, near-parallel ones, tiny ones.
std::vector<AcGePoint3d> Scattered(std::mt19937& random) {
  std::vector<AcGePoint3d> points;
  const int lines = 2 + Below(random, 60);
  const double plan = Below(random, 2) == 0 ? 1e6 : 50.0;
  for (int i = 0; i < lines; ++i) {
    const double x = Uniform(random, 0, plan), y = Uniform(random, 0, plan);
    const double angle = Below(random, 3) == 0 ? Uniform(random, -1e-7, 1e-7) : Uniform(random, 0, 6.3);
    const double length = Below(random, 6) == 0 ? Uniform(random, 0, 0.05) : Uniform(random, 0, plan);
    Line(points, x, y, x + length * std::cos(angle), y + length * std::sin(angle));
  }
  if (Below(random, 8) == 0) points[static_cast<std::size_t>(Below(random, static_cast<int>(points.size())))].x =
      std::numeric_limits<double>::quiet_NaN();
  return points;
}

// A grid's lines and one to five pieces far out, as a damaged or hand-edited drawing may hold them: lines from the
// plan straight out to 1e12 or 1e20 either way, pairs crossing each other wholly out there, lines from far out on one
// side across the plan to far out on the other.
std::vector<AcGePoint3d> FarOut(std::mt19937& random) {
  std::vector<AcGePoint3d> points = Grid(random);
  const bool odd = points.size() % 2 != 0;
  const AcGePoint3d last = odd ? points.back() : AcGePoint3d();
  if (odd) points.pop_back();
  for (int pieces = 1 + Below(random, 5); pieces > 0; --pieces) {
    const double far = (Below(random, 2) == 0 ? 1e12 : 1e20) * (Below(random, 2) == 0 ? 1.0 : -1.0);
    const double x = 500.0 * Below(random, 12), y = 500.0 * Below(random, 12);
    const double arm = std::fabs(far) * 1e-6;  // far above the rounding out there
    switch (Below(random, 4)) {
      case 0:
        Line(points, x, y, x, far);
        break;
      case 1:
        Line(points, x, y, far, y);
        break;
      case 2:
        Line(points, far - arm, far, far + arm, far);
        Line(points, far, far - arm, far, far + arm);
        break;
      case 3:
        Line(points, -far, y + 250.0, far, y + 250.0);
        break;
      default:
        // Across the whole range of doubles: the box of the line is wider than the largest double.
        Line(points, Below(random, 2) == 0 ? -1e308 : -std::numeric_limits<double>::max(), y + 250.0,
             Below(random, 2) == 0 ? 1e308 : std::numeric_limits<double>::max(), y + 250.0);
    }
  }
  if (odd) points.push_back(last);
  return points;
}

// A grid whose lines are each drawn twice (copied in place, now and then turned round or moved within the
// tolerance), and now and then diagonals through its crossings: more than four pieces meet at every crossing, each
// a junction that many pairs of pieces find.
std::vector<AcGePoint3d> GridDrawnTwice(std::mt19937& random) {
  std::vector<AcGePoint3d> points;
  const int lines = 2 + Below(random, 6);
  const double length = 1000.0 * (lines - 1);
  const auto twice = [&](double x1, double y1, double x2, double y2) {
    Line(points, x1, y1, x2, y2);
    const double shift = Below(random, 4) == 0 ? Uniform(random, -0.004, 0.004) : 0.0;
    if (Below(random, 3) == 0) {
      Line(points, x2 + shift, y2, x1 + shift, y1);
    } else {
      Line(points, x1, y1 + shift, x2, y2 + shift);
    }
  };
  for (int i = 0; i < lines; ++i) {
    twice(0.0, 1000.0 * i, length, 1000.0 * i);
    twice(1000.0 * i, 0.0, 1000.0 * i, length);
  }
  if (Below(random, 2) == 0) {
    for (int i = 1 - lines; i < lines; ++i) {
      const double x0 = std::max(0.0, 1000.0 * i), x1 = std::min(length, length + 1000.0 * i);
      if (x1 > x0) Line(points, x0, x0 - 1000.0 * i, x1, x1 - 1000.0 * i);
    }
  }
  return points;
}

const Plan kPlans[] = {
    {"main line with branches", 0.01, MainLineWithBranches},
    {"grid", 0.01, Grid},
    {"grid, tolerance 0", 0.0, Grid},
    {"scattered", 0.01, Scattered},
    {"scattered, tolerance 1", 1.0, Scattered},
    {"far out", 0.01, FarOut},
    {"grid drawn twice", 0.01, GridDrawnTwice},
};

void ExpectSamePoints(const std::vector<AcGePoint3d>& a, const std::vector<AcGePoint3d>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool same = (a[i].x == b[i].x || (std::isnan(a[i].x) && std::isnan(b[i].x))) && a[i].y == b[i].y &&
                      a[i].z == b[i].z;
    ASSERT_TRUE(same) << what << " point " << i;
  }
}

// Plans small enough to work out by hand, tolerance 0.01: where the axes are cut, which pairs and junctions are
// reported, and the result. They pin down the rules the walks above share with the search (a cut counts where it
// lies farther than the tolerance from both ends of a segment; the fitting angles 0, 15, 30, 45 and 90 degrees;
// a junction of more than four ends), so that the walks are no copy taken on trust.
TEST(NearPairs, HandDrawnPlansAreCutAndCheckedAsWorkedOut) {
  using Points = std::vector<AcGePoint3d>;
  struct Row {
    const char* name;
    Points axes;
    int result;
    Points cut;
    Points pairs;
    Points junctions;
  };
  const Row kRows[] = {
      // The crossing (4, 0) lies inside both: each is cut in two, at 90 degrees.
      {"a cross at right angles",
       {{0, 0, 0}, {10, 0, 0}, {4, -3, 0}, {4, 7, 0}},
       1,
       {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {10, 0, 0}, {4, -3, 0}, {4, 0, 0}, {4, 0, 0}, {4, 7, 0}},
       {},
       {}},
      // The branch starts on the main line: only the main line is cut; three ends meet at (4, 0), at 90 degrees.
      {"a tee",
       {{0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {4, 7, 0}},
       1,
       {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {10, 0, 0}, {4, 0, 0}, {4, 7, 0}},
       {},
       {}},
      // Two ends meet at (10, 0): a corner passes at any angle (here atan(4 / 3) = 53.13 degrees).
      {"a corner at an angle no fitting has",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {13, 4, 0}},
       1,
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {13, 4, 0}},
       {},
       {}},
      // (1, -4) + 0.5 (6, 8) = (4, 0) lies inside both at 53.13 degrees: the pair as drawn is reported, and both are
      // cut. Then four pieces meet at (4, 0): of the six pairs of pieces the two along one line pass (0 degrees),
      // the four across are reported, in the order of the pieces.
      {"a cross at an angle no fitting has",
       {{0, 0, 0}, {10, 0, 0}, {1, -4, 0}, {7, 4, 0}},
       0,
       {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {10, 0, 0}, {1, -4, 0}, {4, 0, 0}, {4, 0, 0}, {7, 4, 0}},
       {{0, 0, 0}, {10, 0, 0}, {1, -4, 0}, {7, 4, 0},    // as drawn
        {0, 0, 0}, {4, 0, 0}, {1, -4, 0}, {4, 0, 0},     // pieces 1 and 3
        {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {7, 4, 0},      // 1 and 4
        {4, 0, 0}, {10, 0, 0}, {1, -4, 0}, {4, 0, 0},    // 2 and 3
        {4, 0, 0}, {10, 0, 0}, {4, 0, 0}, {7, 4, 0}},    // 2 and 4
       {}},
      // Three lines through (0, 0) at 0, 45 and 90 degrees: each is cut, and six ends meet there, a junction no
      // fitting makes (reported once).
      {"three lines through one point",
       {{-5, 0, 0}, {5, 0, 0}, {0, -5, 0}, {0, 5, 0}, {-5, -5, 0}, {5, 5, 0}},
       0,
       {{-5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {0, -5, 0}, {0, 0, 0}, {0, 0, 0}, {0, 5, 0}, {-5, -5, 0},
        {0, 0, 0}, {0, 0, 0}, {5, 5, 0}},
       {},
       {{0, 0, 0}}},
      // The crossing lies 0.01 from the first line's start, at the tolerance: one point with the start, so only the
      // second line is cut; 0.02 from it, both are.
      {"a crossing at the tolerance from an end",
       {{0, 0, 0}, {10, 0, 0}, {0.01, -3, 0}, {0.01, 3, 0}},
       1,
       {{0, 0, 0}, {10, 0, 0}, {0.01, -3, 0}, {0.01, 0, 0}, {0.01, 0, 0}, {0.01, 3, 0}},
       {},
       {}},
      {"a crossing beyond the tolerance from an end",
       {{0, 0, 0}, {10, 0, 0}, {0.02, -3, 0}, {0.02, 3, 0}},
       1,
       {{0, 0, 0}, {0.02, 0, 0}, {0.02, 0, 0}, {10, 0, 0}, {0.02, -3, 0}, {0.02, 0, 0}, {0.02, 0, 0}, {0.02, 3, 0}},
       {},
       {}},
  };
  for (const Row& row : kRows) {
    Points axes = row.axes, pairs, junctions;
    EXPECT_EQ(SplitAxesAtIntersections(axes, pairs, junctions, false, Tolerance(0.01)), row.result) << row.name;
    ExpectSamePoints(axes, row.cut, std::string(row.name) + ": axes");
    ExpectSamePoints(pairs, row.pairs, std::string(row.name) + ": problem pairs");
    ExpectSamePoints(junctions, row.junctions, std::string(row.name) + ": problem junctions");
  }
}

TEST(NearPairs, CuttingTheAxesGivesWhatTheWalkOverEveryPairGave) {
  for (const Plan& plan : kPlans) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
      std::mt19937 random(seed);
      const std::vector<AcGePoint3d> axes = plan.make(random);
      for (const bool noCutting : {false, true}) {
        const std::string what =
            std::string(plan.name) + " seed " + std::to_string(seed) + (noCutting ? " without cutting" : "");
        std::vector<AcGePoint3d> points = axes, pairs, junctions;
        std::vector<AcGePoint3d> referencePoints = axes, referencePairs, referenceJunctions;
        const AcGeTol tolerance = Tolerance(plan.tolerance);
        EXPECT_EQ(SplitAxesAtIntersections(points, pairs, junctions, noCutting, tolerance),
                  ReferenceSplit(referencePoints, referencePairs, referenceJunctions, noCutting, tolerance))
            << what;
        ExpectSamePoints(points, referencePoints, what + ": axes");
        ExpectSamePoints(pairs, referencePairs, what + ": problem pairs");
        ExpectSamePoints(junctions, referenceJunctions, what + ": problem junctions");
        if (HasFailure()) return;
      }
    }
  }
}

TEST(NearPairs, TheRouteCheckFindsTheNeighboursTheWalkOverEveryPairFound) {
  for (const Plan& plan : kPlans) {
    if (plan.tolerance != 0.01) continue;  // the route's own point tolerance
    for (unsigned seed = 1; seed <= 30; ++seed) {
      std::mt19937 random(seed);
      std::vector<AcGePoint3d> axes = plan.make(random);
      if (std::any_of(axes.begin(), axes.end(), [](const AcGePoint3d& p) { return std::isnan(p.x); })) continue;
      std::vector<AcGePoint3d> pairs, junctions;
      SplitAxesAtIntersections(axes, pairs, junctions, false, Tolerance(0.01));
      RouteFixture route;
      for (std::size_t i = 0; i + 1 < axes.size(); i += 2) {
        route.Add(Point3D(axes[i].x, axes[i].y, 0), Point3D(axes[i + 1].x, axes[i + 1].y, 0));
      }
      route.design.CheckRouteGeometry(false);
      const std::string what = std::string(plan.name) + " seed " + std::to_string(seed);
      EXPECT_EQ(Neighbours(route.design), ReferenceNeighbours(route.design, route.context.PointTolerance)) << what;
      if (HasFailure()) return;
    }
  }
}

// The search by place gives every point within the reach (a superset), whatever the scale of the plan and with a
// tenth of its points far out.
TEST(NearPairs, NearPointsMissNoPointWithinTheReach) {
  struct Row {
    const char* name;
    double reach;
    double scale;
    double far;  // a tenth of the points this far out, on cells of their own levels (0: none)
  };
  const Row kRows[] = {{"millimetres", 0.01, 1e4, 0.0},
                       {"reach 0", 0.0, 100.0, 0.0},
                       {"large plan", 0.01, 1e12, 0.0},
                       {"reach larger than the plan", 50.0, 10.0, 0.0},
                       {"a few at 1e12", 0.01, 1e4, 1e12},
                       {"a few at 1e20", 0.01, 1e4, 1e20},
                       {"a few at 1e300, reach 0", 0.0, 1e4, 1e300}};
  for (const Row& row : kRows) {
    std::mt19937 random(7);
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < 300; ++i) {
      if (i > 0 && Below(random, 3) == 0) {
        const AcGePoint3d& near = points[static_cast<std::size_t>(Below(random, i))];
        const double angle = Uniform(random, 0, 6.3), distance = Uniform(random, 0, row.reach);
        points.emplace_back(near.x + distance * std::cos(angle), near.y + distance * std::sin(angle), 0.0);
      } else {
        const double scale = row.far > 0.0 && Below(random, 10) == 0 ? row.far : row.scale;
        points.emplace_back(Uniform(random, -scale, scale), Uniform(random, -scale, scale), 0.0);
      }
    }
    // Pairs exactly the reach apart, across, along and diagonal to the sides of cells twice the reach wide, from
    // points on a side, in the middle and a hair beside either.
    const double twice = 2.0 * row.reach;
    for (const double at : {0.0, 0.5, 0.5 - 1e-12, 0.5 + 1e-12, 1.0 - 1e-12, 1e-12}) {
      for (const double k : {-3.0, 0.0, 7.0, 12345.0}) {
        const AcGePoint3d base((k + at) * twice, (at - k) * twice, 0.0);
        points.push_back(base);
        for (const double angle : {0.0, 0.7853981633974483, 1.5707963267948966, 3.141592653589793, 4.71238898038469}) {
          points.emplace_back(base.x + row.reach * std::cos(angle), base.y + row.reach * std::sin(angle), 0.0);
        }
      }
    }
    const NearPoints near(points, row.reach);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < points.size(); ++i) {
      near.Candidates(points[i], found);
      for (std::size_t j = 0; j < points.size(); ++j) {
        if (points[i].distanceTo(points[j]) > row.reach) continue;
        EXPECT_NE(std::find(found.begin(), found.end(), j), found.end()) << row.name << ": " << i << " misses " << j;
      }
    }
  }
}

// The search by place in plain containers: a vector of ids for each cell, in a map by level and cell numbers,
// looked up in the cells the reach touches at the point's level and the two beside it. The cells of level 0 are
// twice the reach wide, or a billionth for a reach of 0; a point goes to the least level whose cells, twice as wide
// at each step, are a billionth of its own distance from the origin wide. Its candidates, content and order, are
// what the packed cells give.
class ReferenceNearPoints {
 public:
  ReferenceNearPoints(const std::vector<AcGePoint3d>& points, double reach) {
    reach_ = std::isfinite(reach) && reach > 0.0 ? reach : 0.0;
    base_ = std::max(2.0 * reach_, 1e-9);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!Finite(points[i])) continue;
      const int level = Level(points[i]);
      const double cell = std::ldexp(base_, level);
      cells_[{level, Number(points[i].x / cell), Number(points[i].y / cell)}].push_back(i);
    }
  }
  std::vector<std::size_t> Candidates(const AcGePoint3d& point) const {
    std::vector<std::size_t> ids;
    if (!Finite(point)) return ids;
    const int level = Level(point);
    for (int l = std::max(level - 1, 0); l <= level + 1; ++l) {
      const double cell = std::ldexp(base_, l);
      const double side = reach_ / cell + 1e-6;
      const std::int64_t cx = Number(point.x / cell), cy = Number(point.y / cell);
      // The cells beside the point's own that its reach (with the margin) touches.
      const double fx = Clamped(point.x / cell) - static_cast<double>(cx);
      const double fy = Clamped(point.y / cell) - static_cast<double>(cy);
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        if ((dx == -1 && !(fx < side)) || (dx == 1 && !(fx > 1.0 - side))) continue;
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
          if ((dy == -1 && !(fy < side)) || (dy == 1 && !(fy > 1.0 - side))) continue;
          const auto found = cells_.find({l, cx + dx, cy + dy});
          if (found != cells_.end()) ids.insert(ids.end(), found->second.begin(), found->second.end());
        }
      }
    }
    return ids;
  }

 private:
  static bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
  static double Distance(const AcGePoint3d& p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }
  static double Clamped(double value) {
    constexpr double kLimit = 4503599627370496.0;
    return std::clamp(value, -kLimit, kLimit);
  }
  static std::int64_t Number(double value) { return static_cast<std::int64_t>(std::floor(Clamped(value))); }
  int Level(const AcGePoint3d& p) const {
    int level = 0;
    while (std::ldexp(1.0, level) < Distance(p) * 1e-9 / base_) ++level;
    return level;
  }
  double reach_ = 0.0;
  double base_ = 1.0;
  std::map<std::tuple<int, std::int64_t, std::int64_t>, std::vector<std::size_t>> cells_;
};

// Generated plans (clusters within the reach, scattered points, a grid of shared cells, points that are not finite,
// points far out, an empty list): every query, of a filed point or of one elsewhere, gives the reference's ids in its order.
TEST(NearPairs, PackedCellsGiveTheCandidatesOfAMapOfCells) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  for (int size : {0, 1, 7, 300, 3000}) {
    for (double reach : {0.0, 0.01, 5.0}) {
      std::mt19937 random(static_cast<unsigned>(size * 31 + reach * 100));
      std::vector<AcGePoint3d> points;
      for (int i = 0; i < size; ++i) {
        switch (Below(random, 6)) {
          case 0:
            if (i > 0) {
              const AcGePoint3d& near = points[static_cast<std::size_t>(Below(random, i))];
              points.emplace_back(near.x + Uniform(random, -reach, reach), near.y + Uniform(random, -reach, reach), 0);
              break;
            }
            [[fallthrough]];
          case 1:
            points.emplace_back(Uniform(random, -1e4, 1e4), Uniform(random, -1e4, 1e4), 0.0);
            break;
          case 2:
            points.emplace_back(std::floor(Uniform(random, 0, 20)), std::floor(Uniform(random, 0, 20)), 0.0);
            break;
          case 3:
            points.emplace_back(Uniform(random, -50, 50), Uniform(random, -50, 50), Uniform(random, -1, 1));
            break;
          case 4:
            points.emplace_back(Below(random, 2) == 0 ? kNaN : kInf, 1.0, 0.0);
            break;
          default: {
            // Far out, on cells of their own sizes (a few of the levels apart), now and then one beside another.
            const double far = Below(random, 2) == 0 ? 1e12 : 1e20;
            points.emplace_back(far * Uniform(random, -4, 4), Below(random, 2) == 0 ? 7.0 : -far, 0.0);
            if (Below(random, 2) == 0) points.emplace_back(points.back().x + reach, points.back().y, 0.0);
            break;
          }
        }
      }
      const NearPoints near(points, reach);
      const ReferenceNearPoints reference(points, reach);
      std::vector<AcGePoint3d> queries = points;
      queries.emplace_back(0.0, 0.0, 0.0);
      queries.emplace_back(1e6, -1e6, 0.0);
      queries.emplace_back(kNaN, 0.0, 0.0);
      queries.emplace_back(3e20, 1.0, 0.0);
      queries.emplace_back(-1e300, 1e300, 0.0);
      std::vector<std::size_t> found;
      for (std::size_t q = 0; q < queries.size(); ++q) {
        near.Candidates(queries[q], found);
        ASSERT_EQ(found, reference.Candidates(queries[q])) << size << " points, reach " << reach << ", query " << q;
      }
    }
  }
}

// The near segment pairs by their definition, from a walk over every pair: each segment's plan box widened by twice
// the reach and a billionth of its largest coordinate, and the pairs whose boxes overlap; every pair with a segment
// that has a point that is not finite or a box wider than the largest double.
class ReferenceNearSegmentPairs {
 public:
  ReferenceNearSegmentPairs(const std::vector<AcGePoint3d>& points, double reach)
      : count_(points.size() / 2), reach_(std::isfinite(reach) && reach > 0.0 ? reach : 0.0) {
    for (std::size_t i = 0; i < count_; ++i) {
      const Box box = Widened(points[2 * i], points[2 * i + 1]);
      boxes_.push_back(box);
      everyPair_.push_back(!Finite(points[2 * i]) || !Finite(points[2 * i + 1]) ||
                           !std::isfinite(box.maxX - box.minX) || !std::isfinite(box.maxY - box.minY));
    }
  }
  std::vector<std::size_t> Later(std::size_t i) const {
    std::vector<std::size_t> js;
    for (std::size_t j = i + 1; j < count_; ++j) {
      if (everyPair_[i] || everyPair_[j] || Overlap(boxes_[i], boxes_[j])) js.push_back(j);
    }
    return js;
  }
  std::vector<std::size_t> Around(const AcGePoint3d& point) const {
    std::vector<std::size_t> js;
    const Box a = Widened(point, point);
    for (std::size_t j = 0; j < count_; ++j) {
      if (everyPair_[j] || !Finite(point) || Overlap(a, boxes_[j])) js.push_back(j);
    }
    return js;
  }

 private:
  struct Box {
    double minX, minY, maxX, maxY;
  };
  static bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
  static bool Overlap(const Box& a, const Box& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
  }
  Box Widened(const AcGePoint3d& a, const AcGePoint3d& b) const {
    const double margin =
        2.0 * reach_ + std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}) * 1e-9;
    return {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
            std::max(a.y, b.y) + margin};
  }
  std::size_t count_ = 0;
  double reach_ = 0.0;
  std::vector<bool> everyPair_;
  std::vector<Box> boxes_;
};

// A long plan: a main line drawn whole along x with thousands of short branches, then the same cut into pieces,
// and the branches' middles as points (what matching sections to axes files); lines all on one line; long lines
// across a plan of short ones.
std::vector<AcGePoint3d> LongMainLine(std::mt19937& random) {
  std::vector<AcGePoint3d> points;
  const int branches = 200 + Below(random, 1200);
  const bool cut = Below(random, 2) == 0;
  if (!cut) Line(points, 0, 0, 1000.0 * (branches + 1), 0);
  for (int i = 1; i <= branches; ++i) {
    if (cut) Line(points, 1000.0 * (i - 1), 0, 1000.0 * i, 0);
    const double length = Below(random, 4) == 0 ? Uniform(random, 0, 0.02) : 2000.0;
    Line(points, 1000.0 * i, 0, 1000.0 * i, length);
  }
  if (cut) Line(points, 1000.0 * branches, 0, 1000.0 * (branches + 1), 0);
  if (Below(random, 2) == 0) {
    for (int i = 1; i <= branches; ++i) {
      points.emplace_back(1000.0 * i, 1000.0, 0.0);
      points.emplace_back(1000.0 * i, 1000.0, 0.0);
    }
  }
  return points;
}

std::vector<AcGePoint3d> Collinear(std::mt19937& random) {
  std::vector<AcGePoint3d> points;
  const int lines = 1 + Below(random, 1000);
  for (int i = 0; i < lines; ++i) {
    const double x = Uniform(random, 0, 1e6);
    Line(points, x, 5.0, x + Uniform(random, 0, Below(random, 10) == 0 ? 1e5 : 100.0), 5.0);
  }
  return points;
}

std::vector<AcGePoint3d> LongAcrossShort(std::mt19937& random) {
  std::vector<AcGePoint3d> points;
  const int lines = 10 + Below(random, 600);
  for (int i = 0; i < lines; ++i) {
    const double y = Uniform(random, 0, 3000);
    if (Below(random, 3) == 0) {
      Line(points, 0, y, 1e6, y + Uniform(random, -1, 1));
    } else {
      const double x = Uniform(random, 0, 1e6);
      Line(points, x, y, x + Uniform(random, -10, 10), y + Uniform(random, -10, 10));
    }
  }
  return points;
}

// Generated plans, some with pieces far out: the pairs and the segments around points are those of the walk over
// every pair, content and order.
TEST(NearPairs, TheGridGivesThePairsOfTheWalkOverEveryPair) {
  const Plan kPairPlans[] = {
      {"long main line", 0.01, LongMainLine},   {"collinear", 0.01, Collinear},
      {"long across short", 0.5, LongAcrossShort}, {"main line with branches", 0.01, MainLineWithBranches},
      {"grid", 0.0, Grid},                        {"scattered", 0.01, Scattered},
      {"far out", 0.01, FarOut},                  {"far out, tolerance 0", 0.0, FarOut},
  };
  for (const Plan& plan : kPairPlans) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
      std::mt19937 random(seed);
      const std::vector<AcGePoint3d> points = plan.make(random);
      const NearSegmentPairs near(points, plan.tolerance);
      const ReferenceNearSegmentPairs reference(points, plan.tolerance);
      std::vector<std::size_t> later;
      for (std::size_t i = 0; i < near.count(); ++i) {
        near.Later(i, later);
        ASSERT_EQ(later, reference.Later(i)) << plan.name << " seed " << seed << ", segment " << i;
      }
      // The segments around some of the ends, points beside them, points far out and one that is not finite.
      std::vector<AcGePoint3d> queries;
      for (std::size_t p = 0; p < points.size(); p += 7) {
        queries.push_back(points[p]);
        queries.emplace_back(points[p].x + 3.0 * plan.tolerance, points[p].y - 0.5, 0.0);
      }
      queries.emplace_back(2e20, -5.0, 0.0);
      queries.emplace_back(-1e12, 1e12, 0.0);
      queries.emplace_back(std::numeric_limits<double>::infinity(), 0.0, 0.0);
      for (std::size_t q = 0; q < queries.size(); ++q) {
        near.Around(queries[q], later);
        ASSERT_EQ(later, reference.Around(queries[q])) << plan.name << " seed " << seed << ", point " << q;
      }
    }
  }
  const NearSegmentPairs none({}, 0.01);
  EXPECT_EQ(none.count(), 0u);
}

// A plan of 40 x 40 squares 100 wide, as pieces: 41 rows of 40 along x, then 41 columns of 40 along y.
std::vector<AcGePoint3d> SquarePieces() {
  std::vector<AcGePoint3d> points;
  for (int row = 0; row <= 40; ++row) {
    for (int i = 0; i < 40; ++i) Line(points, 100.0 * i, 100.0 * row, 100.0 * (i + 1), 100.0 * row);
  }
  for (int column = 0; column <= 40; ++column) {
    for (int i = 0; i < 40; ++i) Line(points, 100.0 * column, 100.0 * i, 100.0 * column, 100.0 * (i + 1));
  }
  return points;
}

// Pieces far out beside a plan: the search among the plan's pieces stays as it was (the same pairs and points, in
// as many comparisons), and each far piece adds its own pairs and comparisons only, at most one with every other
// piece from either side. Drawn into the plan's extent, a piece far out made every box a billionth of 1e20 wider and
// every cell as wide, and the search compared every piece with every other: 3280 x 3279 / 2 = 5.4 million pairs. So
// did, until it was kept aside alone, a piece that cannot be filed: a line across the whole range of doubles (its
// box 2e308 wide, which is no double) or one with an end that is not a number.
TEST(NearPairs, PiecesFarOutAddOnlyTheirOwnPairs) {
  struct Row {
    const char* name;
    std::vector<AcGePoint3d> far;
  };
  const Row kRows[] = {
      {"a line down to -1e20", {{0, 0, 0}, {0, -1e20, 0}}},
      {"a line out to 1e12", {{4000, 2000, 0}, {1e12, 2000, 0}}},
      {"a piece wholly at 1e20", {{1e20, 1e20, 0}, {1.000001e20, 1e20, 0}}},
      {"a piece wholly at -1e12", {{-1e12, -1e12, 0}, {-1e12, -1.000001e12, 0}}},
      {"a line from -1e308 to 1e308 across the plan", {{-1e308, 1050, 0}, {1e308, 1050, 0}}},
      {"a line whose end is not a number", {{0, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 5, 0}}},
      {"a mix, one across the plan",
       {{0, 0, 0}, {0, -1e20, 0}, {4000, 2000, 0}, {1e12, 2000, 0}, {1e20, 1e20, 0}, {1.000001e20, 1e20, 0},
        {-1e20, 1050, 0}, {1e20, 1050, 0}, {-1e12, -1e12, 0}, {-1e12, 3000, 0}}},
  };
  const std::vector<AcGePoint3d> plan = SquarePieces();
  const std::size_t n = plan.size() / 2;
  const NearSegmentPairs plain(plan, 0.01);
  const NearPoints plainPoints(plan, 0.01);
  std::vector<std::size_t> js, withFar;
  std::size_t plainCompared = 0;
  for (std::size_t i = 0; i < n; ++i) plainCompared += plain.Compared(i);
  for (const Row& row : kRows) {
    std::vector<AcGePoint3d> points = plan;
    points.insert(points.end(), row.far.begin(), row.far.end());
    const std::size_t k = row.far.size() / 2;
    const NearSegmentPairs near(points, 0.01);
    std::size_t farPairs = 0, compared = 0;
    for (std::size_t i = 0; i < n + k; ++i) {
      near.Later(i, withFar);
      compared += near.Compared(i);
      std::vector<std::size_t> amongThePlan;
      for (const std::size_t j : withFar) {
        if (i < n && j < n) {
          amongThePlan.push_back(j);
        } else {
          ++farPairs;
        }
      }
      if (i >= n) continue;
      plain.Later(i, js);
      ASSERT_EQ(amongThePlan, js) << row.name << ", piece " << i;
    }
    EXPECT_LE(farPairs, k * (n + k)) << row.name;
    EXPECT_LE(compared, plainCompared + 2 * k * (n + k)) << row.name;

    // The ends as points: each plan end has the candidates it had, and the far ends that lie on it. At most 4
    // pieces meet at a node of the plan, so a far end there is a candidate of at most 4 plan ends.
    const NearPoints nearPoints(points, 0.01);
    std::vector<std::size_t> before, after;
    std::size_t farCandidates = 0;
    for (std::size_t p = 0; p < plan.size(); ++p) {
      plainPoints.Candidates(plan[p], before);
      nearPoints.Candidates(plan[p], after);
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      const auto ofThePlan = std::lower_bound(after.begin(), after.end(), plan.size());
      farCandidates += static_cast<std::size_t>(after.end() - ofThePlan);
      after.erase(ofThePlan, after.end());
      ASSERT_EQ(after, before) << row.name << ", end " << p;
    }
    EXPECT_LE(farCandidates, 4 * row.far.size()) << row.name;
  }
}

// A list kept free of repeats by place gives what the walk over the whole list gave: each point appended unless one
// appended before is equal to it, in order. Points in clusters within the tolerance and exactly at it, repeated
// ones, points far out (a few of them apart by the tolerance), points that are not finite (equal to none, so each
// appended), on a list that holds some points already; tolerances 0, 0.01 and 5.
TEST(NearPairs, DistinctPointsKeepWhatTheWalkOverTheListKept) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (const double tolerance : {0.0, 0.01, 5.0}) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      std::mt19937 random(seed);
      std::vector<AcGePoint3d> given, before;
      for (int i = Below(random, 3); i > 0; --i) before.emplace_back(Uniform(random, 0, 100), 3.0, 0.0);
      for (int i = 0; i < 400; ++i) {
        const int kind = Below(random, 7);
        if (kind <= 1 && !given.empty()) {
          // Beside one given before: at the tolerance, within it, or a hair beyond.
          const AcGePoint3d& near = given[static_cast<std::size_t>(Below(random, static_cast<int>(given.size())))];
          const double off = kind == 0 ? tolerance : Uniform(random, 0.0, 1.5 * tolerance);
          given.emplace_back(near.x + off, near.y, near.z);
        } else if (kind == 2 && !given.empty()) {
          given.push_back(given[static_cast<std::size_t>(Below(random, static_cast<int>(given.size())))]);
        } else if (kind == 3) {
          const double far = Below(random, 2) == 0 ? 1e12 : 1e300;
          given.emplace_back(far * (1 + Below(random, 3)), Below(random, 2) * tolerance, 0.0);
        } else if (kind == 4 && Below(random, 4) == 0) {
          given.emplace_back(kNaN, 1.0, 0.0);
        } else {
          given.emplace_back(std::floor(Uniform(random, 0, 30)) * 0.005, Uniform(random, -20, 20), 0.0);
        }
      }
      const AcGeTol tol = Tolerance(tolerance);
      std::vector<AcGePoint3d> expected = before;
      std::vector<bool> expectedAdded;
      for (const AcGePoint3d& point : given) {
        bool known = false;
        for (const AcGePoint3d& p : expected) known = known || p.isEqualTo(point, tol);
        expectedAdded.push_back(!known);
        if (!known) expected.push_back(point);
      }
      std::vector<AcGePoint3d> list = before;
      DistinctPoints distinct(list, tol);
      for (std::size_t i = 0; i < given.size(); ++i) {
        ASSERT_EQ(distinct.Add(given[i]), expectedAdded[i]) << "tolerance " << tolerance << " seed " << seed << ", "
                                                              << i;
      }
      ExpectSamePoints(list, expected, "tolerance " + std::to_string(tolerance) + " seed " + std::to_string(seed));
    }
  }
}

// Each section's neighbours by index, previous and next, in the order of the lists.
std::vector<std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>>> NeighbourIndices(RouteDesign& design) {
  std::vector<std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>>> lists;
  for (RouteSegment* segment : design.Sections) {
    lists.emplace_back();
    for (const RouteSegment* other : segment->Previous) lists.back().first.push_back(other->Index);
    for (const RouteSegment* other : segment->Next) lists.back().second.push_back(other->Index);
  }
  return lists;
}

// Axis lines drawn as a grid, 41 along x and 41 along y, 100 apart and 4000 long, and a line from its corner down
// to y = -1e20 drawn last: the axes are cut as without it and the far line stays whole (it meets the grid only at
// its start, the corner), and the route check links it with the two sections that start at the corner, which list
// it among theirs; nothing else changes.
TEST(NearPairs, ALineFarOutIsSplitAndCheckedAsOneMoreSection) {
  std::vector<AcGePoint3d> grid;
  for (int i = 0; i <= 40; ++i) {
    Line(grid, 0, 100.0 * i, 4000, 100.0 * i);
    Line(grid, 100.0 * i, 0, 100.0 * i, 4000);
  }
  std::vector<AcGePoint3d> farOut = grid;
  Line(farOut, 0, 0, 0, -1e20);
  std::vector<AcGePoint3d> pairs, junctions, farPairs, farJunctions;
  const int result = SplitAxesAtIntersections(grid, pairs, junctions, false, Tolerance(0.01));
  EXPECT_EQ(SplitAxesAtIntersections(farOut, farPairs, farJunctions, false, Tolerance(0.01)), result);
  std::vector<AcGePoint3d> expected = grid;
  Line(expected, 0, 0, 0, -1e20);
  ExpectSamePoints(farOut, expected, "axes");
  ExpectSamePoints(farPairs, pairs, "problem pairs");
  ExpectSamePoints(farJunctions, junctions, "problem junctions");
  ASSERT_EQ(grid.size(), 2u * 2 * 41 * 40) << "every line cut at the 39 lines crossing it and the 2 it ends on";

  RouteFixture plain, withFar;
  for (std::size_t i = 0; i + 1 < farOut.size(); i += 2) {
    const Point3D start(farOut[i].x, farOut[i].y, 0), end(farOut[i + 1].x, farOut[i + 1].y, 0);
    if (i + 2 < farOut.size()) plain.Add(start, end);
    withFar.Add(start, end);
  }
  plain.design.CheckRouteGeometry(false);
  withFar.design.CheckRouteGeometry(false);
  auto lists = NeighbourIndices(plain.design);
  const auto far = static_cast<std::int32_t>(lists.size());
  lists.emplace_back();
  for (std::int32_t i = 0; i < far; ++i) {
    if (farOut[2 * static_cast<std::size_t>(i)] != AcGePoint3d(0, 0, 0)) continue;
    lists[static_cast<std::size_t>(i)].first.push_back(far);
    lists.back().first.push_back(i);
  }
  EXPECT_EQ(lists.back().first.size(), 2u) << "the first pieces of the lines along x and along y start at the corner";
  EXPECT_EQ(NeighbourIndices(withFar.design), lists);
}

// Each section's axis, as the walk over every axis and segment in order finds it: the first axis with a segment
// within the tolerance of the section's middle, in the plane.
std::vector<std::int32_t> ReferenceSectionAxes(const std::vector<AcGePoint3d>& points,
                                               const std::vector<std::vector<AcGePoint3d>>& axisSegments,
                                               double tolerance) {
  const auto distance = [](const AcGePoint3d& point, const AcGePoint3d& start, const AcGePoint3d& end) {
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((point.x - start.x) * dx + (point.y - start.y) * dy) / length2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return std::hypot(point.x - (start.x + t * dx), point.y - (start.y + t * dy));
  };
  std::vector<std::int32_t> axes;
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    const AcGePoint3d middle((points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2,
                             (points[i].z + points[i + 1].z) / 2);
    std::int32_t found = -1;
    for (std::size_t axis = 0; axis < axisSegments.size() && found < 0; ++axis) {
      const std::vector<AcGePoint3d>& segments = axisSegments[axis];
      for (std::size_t k = 0; k + 1 < segments.size() && found < 0; k += 2) {
        if (distance(middle, segments[k], segments[k + 1]) <= tolerance) found = static_cast<std::int32_t>(axis);
      }
    }
    axes.push_back(found);
  }
  return axes;
}

// Sections matched with the axes they came from: the generated plans' lines as axes (now and then a few in a row
// as one polyline), cut where they cross, and sections near no axis or near two; each section's axis is the one
// the walk over every axis and segment gives.
TEST(NearPairs, SectionsAreMatchedWithTheAxesTheWalkOverEverySegmentFinds) {
  const Plan kSectionPlans[] = {
      {"long main line", 0.01, LongMainLine}, {"main line with branches", 0.01, MainLineWithBranches},
      {"grid", 0.01, Grid},                   {"grid, tolerance 0", 0.0, Grid},
      {"scattered", 0.01, Scattered},         {"long across short", 1.0, LongAcrossShort},
      {"far out", 0.01, FarOut},
  };
  for (const Plan& plan : kSectionPlans) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      std::mt19937 random(seed);
      const std::vector<AcGePoint3d> lines = plan.make(random);
      std::vector<std::vector<AcGePoint3d>> axisSegments;
      for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (axisSegments.empty() || Below(random, 4) != 0) axisSegments.emplace_back();
        axisSegments.back().push_back(lines[i]);
        axisSegments.back().push_back(lines[i + 1]);
      }
      std::vector<AcGePoint3d> points = lines, pairs, junctions;
      if (points.size() % 2 != 0) points.pop_back();
      SplitAxesAtIntersections(points, pairs, junctions, false, Tolerance(plan.tolerance));
      for (int extra = Below(random, 20); extra > 0 && !lines.empty(); --extra) {
        const AcGePoint3d& near = lines[static_cast<std::size_t>(Below(random, static_cast<int>(lines.size())))];
        const double off = Below(random, 2) == 0 ? Uniform(random, -2 * plan.tolerance, 2 * plan.tolerance)
                                                 : Uniform(random, -1e5, 1e5);
        points.emplace_back(near.x + off, near.y - off, 0.0);
        points.emplace_back(near.x + off, near.y - off, 0.0);
      }
      const std::string what = std::string(plan.name) + " seed " + std::to_string(seed);
      ASSERT_EQ(SectionAxesByPlace(points, axisSegments, plan.tolerance),
                ReferenceSectionAxes(points, axisSegments, plan.tolerance))
          << what;
    }
  }
  EXPECT_TRUE(SectionAxesByPlace({}, {}, 0.01).empty());
  EXPECT_EQ(SectionAxesByPlace({AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)}, {}, 0.01),
            (std::vector<std::int32_t>{-1}));
}

}  // namespace
}  // namespace qor::route::test

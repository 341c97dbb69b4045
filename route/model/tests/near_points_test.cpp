// The route's checks find the segments and sections that meet through a search by place (NearPoints,
// NearSegmentPairs) instead of a walk over every pair. These tests hold the cutting of the axes and the route
// check to the walks over every pair they replace, kept here as they were, on generated plans: a main line with
// branches, grids of crossing lines, tees, corners, near-parallel and overlapping lines, points that meet within
// the tolerance and lines far apart, so that every output keeps its content and its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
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

const Plan kPlans[] = {
    {"main line with branches", 0.01, MainLineWithBranches},
    {"grid", 0.01, Grid},
    {"grid, tolerance 0", 0.0, Grid},
    {"scattered", 0.01, Scattered},
    {"scattered, tolerance 1", 1.0, Scattered},
};

void ExpectSamePoints(const std::vector<AcGePoint3d>& a, const std::vector<AcGePoint3d>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool same = (a[i].x == b[i].x || (std::isnan(a[i].x) && std::isnan(b[i].x))) && a[i].y == b[i].y &&
                      a[i].z == b[i].z;
    ASSERT_TRUE(same) << what << " point " << i;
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

// The search by place gives every point within the reach (a superset), whatever the scale of the plan.
TEST(NearPairs, NearPointsMissNoPointWithinTheReach) {
  struct Row {
    const char* name;
    double reach;
    double scale;
  };
  const Row kRows[] = {{"millimetres", 0.01, 1e4}, {"reach 0", 0.0, 100.0}, {"large plan", 0.01, 1e12},
                       {"reach larger than the plan", 50.0, 10.0}};
  for (const Row& row : kRows) {
    std::mt19937 random(7);
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < 300; ++i) {
      if (i > 0 && Below(random, 3) == 0) {
        const AcGePoint3d& near = points[static_cast<std::size_t>(Below(random, i))];
        const double angle = Uniform(random, 0, 6.3), distance = Uniform(random, 0, row.reach);
        points.emplace_back(near.x + distance * std::cos(angle), near.y + distance * std::sin(angle), 0.0);
      } else {
        points.emplace_back(Uniform(random, -row.scale, row.scale), Uniform(random, -row.scale, row.scale), 0.0);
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

// The search by place as it was first filed: a vector of ids for each cell, in a map by cell key, looked up in the
// cells the reach touches. Its candidates, content and order, are what the packed cells give.
class ReferenceNearPoints {
 public:
  ReferenceNearPoints(const std::vector<AcGePoint3d>& points, double reach) {
    double largest = 0.0;
    for (const AcGePoint3d& p : points) {
      if (Finite(p)) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    }
    const double safeReach = std::isfinite(reach) && reach > 0.0 ? reach : 0.0;
    cell_ = std::max(2.0 * safeReach, largest * 1e-9);
    if (!(cell_ > 0.0) || !std::isfinite(cell_)) cell_ = 1.0;
    side_ = safeReach / cell_ + 1e-6;
    for (std::size_t i = 0; i < points.size(); ++i) {
      std::int64_t cx = 0, cy = 0;
      if (Cell(points[i], cx, cy)) cells_[Key(cx, cy)].push_back(i);
    }
  }
  std::vector<std::size_t> Candidates(const AcGePoint3d& point) const {
    std::vector<std::size_t> ids;
    std::int64_t cx = 0, cy = 0;
    if (!Cell(point, cx, cy)) return ids;
    // The cells beside the point's own that its reach (with the margin) touches.
    const double fx = Clamped(point.x / cell_) - static_cast<double>(cx);
    const double fy = Clamped(point.y / cell_) - static_cast<double>(cy);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      if ((dx == -1 && !(fx < side_)) || (dx == 1 && !(fx > 1.0 - side_))) continue;
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        if ((dy == -1 && !(fy < side_)) || (dy == 1 && !(fy > 1.0 - side_))) continue;
        const auto found = cells_.find(Key(cx + dx, cy + dy));
        if (found != cells_.end()) ids.insert(ids.end(), found->second.begin(), found->second.end());
      }
    }
    return ids;
  }

 private:
  static bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
  static double Clamped(double value) {
    constexpr double kLimit = 4503599627370496.0;
    return std::clamp(value, -kLimit, kLimit);
  }
  static std::int64_t Number(double value) { return static_cast<std::int64_t>(std::floor(Clamped(value))); }
  static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
    const auto x = static_cast<std::uint64_t>(cx);
    const auto y = static_cast<std::uint64_t>(cy);
    return x * 0x9E3779B97F4A7C15u ^ (y + 0x632BE59BD9B4E019u + (x << 6) + (x >> 2));
  }
  bool Cell(const AcGePoint3d& p, std::int64_t& cx, std::int64_t& cy) const {
    if (!Finite(p)) return false;
    cx = Number(p.x / cell_);
    cy = Number(p.y / cell_);
    return true;
  }
  double cell_ = 1.0;
  double side_ = 0.0;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

// Generated plans (clusters within the reach, scattered points, a grid of shared cells, points that are not finite,
// an empty list): every query, of a filed point or of one elsewhere, gives the reference's ids in its order.
TEST(NearPairs, PackedCellsGiveTheCandidatesOfAMapOfCells) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  for (int size : {0, 1, 7, 300, 3000}) {
    for (double reach : {0.0, 0.01, 5.0}) {
      std::mt19937 random(static_cast<unsigned>(size * 31 + reach * 100));
      std::vector<AcGePoint3d> points;
      for (int i = 0; i < size; ++i) {
        switch (Below(random, 5)) {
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
          default:
            points.emplace_back(Below(random, 2) == 0 ? kNaN : kInf, 1.0, 0.0);
            break;
        }
      }
      const NearPoints near(points, reach);
      const ReferenceNearPoints reference(points, reach);
      std::vector<AcGePoint3d> queries = points;
      queries.emplace_back(0.0, 0.0, 0.0);
      queries.emplace_back(1e6, -1e6, 0.0);
      queries.emplace_back(kNaN, 0.0, 0.0);
      std::vector<std::size_t> found;
      for (std::size_t q = 0; q < queries.size(); ++q) {
        near.Candidates(queries[q], found);
        ASSERT_EQ(found, reference.Candidates(queries[q])) << size << " points, reach " << reach << ", query " << q;
      }
    }
  }
}

// The search for near segment pairs as it was first filed: a vector of ids for each cell, in a map by cell key,
// cells as wide as the middle segment or the plan's longer side over 2 sqrt(n) + 1. Its pairs, content and order,
// are what the grid gives.
class ReferenceNearSegmentPairs {
 public:
  ReferenceNearSegmentPairs(const std::vector<AcGePoint3d>& points, double reach) : count_(points.size() / 2) {
    if (count_ == 0) return;
    double largest = 0.0;
    for (const AcGePoint3d& p : points) {
      if (Finite(p)) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    }
    const double safeReach = std::isfinite(reach) && reach > 0.0 ? reach : 0.0;
    const double margin = 2.0 * safeReach + largest * 1e-9;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    std::vector<double> sizes;
    for (std::size_t i = 0; i < count_; ++i) {
      const AcGePoint3d& a = points[2 * i];
      const AcGePoint3d& b = points[2 * i + 1];
      if (!Finite(a) || !Finite(b)) {
        everyPair_ = true;
        return;
      }
      const Box box{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
                    std::max(a.y, b.y) + margin};
      if (i == 0) {
        minX = box.minX, minY = box.minY, maxX = box.maxX, maxY = box.maxY;
      } else {
        minX = std::min(minX, box.minX), minY = std::min(minY, box.minY);
        maxX = std::max(maxX, box.maxX), maxY = std::max(maxY, box.maxY);
      }
      sizes.push_back(std::max(box.maxX - box.minX, box.maxY - box.minY));
      boxes_.push_back(box);
    }
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
    const double middle = sizes[sizes.size() / 2];
    const double plan = std::max(maxX - minX, maxY - minY);
    if (!std::isfinite(plan)) {
      everyPair_ = true;
      return;
    }
    cell_ = std::max(middle, plan / (2.0 * std::sqrt(static_cast<double>(count_)) + 1.0));
    if (!(cell_ > 0.0) || !std::isfinite(cell_)) cell_ = 1.0;
    originX_ = minX;
    originY_ = minY;
    for (std::size_t i = 0; i < count_; ++i) {
      std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      CellRange(boxes_[i], x0, y0, x1, y1);
      for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t y = y0; y <= y1; ++y) cells_[Key(x, y)].push_back(i);
      }
    }
  }
  std::vector<std::size_t> Later(std::size_t i) const {
    std::vector<std::size_t> js;
    if (i >= count_) return js;
    if (everyPair_) {
      for (std::size_t j = i + 1; j < count_; ++j) js.push_back(j);
      return js;
    }
    const Box& a = boxes_[i];
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CellRange(a, x0, y0, x1, y1);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) {
        const auto found = cells_.find(Key(x, y));
        if (found == cells_.end()) continue;
        for (const std::size_t j : found->second) {
          if (j <= i) continue;
          const Box& b = boxes_[j];
          if (a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY) js.push_back(j);
        }
      }
    }
    std::sort(js.begin(), js.end());
    js.erase(std::unique(js.begin(), js.end()), js.end());
    return js;
  }

 private:
  struct Box {
    double minX, minY, maxX, maxY;
  };
  static bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return static_cast<std::uint64_t>(x) << 32 | static_cast<std::uint64_t>(y);
  }
  void CellRange(const Box& box, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1) const {
    x0 = static_cast<std::int64_t>(std::floor((box.minX - originX_) / cell_));
    y0 = static_cast<std::int64_t>(std::floor((box.minY - originY_) / cell_));
    x1 = static_cast<std::int64_t>(std::floor((box.maxX - originX_) / cell_));
    y1 = static_cast<std::int64_t>(std::floor((box.maxY - originY_) / cell_));
  }
  std::size_t count_ = 0;
  bool everyPair_ = false;
  double cell_ = 1.0;
  double originX_ = 0.0, originY_ = 0.0;
  std::vector<Box> boxes_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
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

TEST(NearPairs, TheGridGivesThePairsOfAMapOfCells) {
  const Plan kPairPlans[] = {
      {"long main line", 0.01, LongMainLine},   {"collinear", 0.01, Collinear},
      {"long across short", 0.5, LongAcrossShort}, {"main line with branches", 0.01, MainLineWithBranches},
      {"grid", 0.0, Grid},                        {"scattered", 0.01, Scattered},
  };
  for (const Plan& plan : kPairPlans) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
      std::mt19937 random(seed);
      const std::vector<AcGePoint3d> points = plan.make(random);
      const NearSegmentPairs near(points, plan.tolerance);
      const ReferenceNearSegmentPairs reference(points, plan.tolerance);
      std::vector<std::size_t> later;
      for (std::size_t i = 0; i <= points.size() / 2; ++i) {
        near.Later(i, later);
        ASSERT_EQ(later, reference.Later(i)) << plan.name << " seed " << seed << ", segment " << i;
      }
    }
  }
  const NearSegmentPairs none({}, 0.01);
  std::vector<std::size_t> later{7};
  none.Later(0, later);
  EXPECT_TRUE(later.empty());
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

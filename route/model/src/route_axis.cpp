#include "route/route_axis.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "acge/linear_ent3d.h"
#include "contract/contract.h"
#include "acge/vector3d.h"
#include "route/geometry_checks.h"
#include "route/near_points.h"

AcGeMatrix3d ExtrusionMirror() {
  AcGeMatrix3d m;
  m.setToAlignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                       AcGePoint3d::kOrigin, -AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
  return m;
}

bool AppendLineAxis(const AcGePoint3d& start, const AcGePoint3d& end, bool mirrored,
                    std::vector<AcGePoint3d>& axisPoints, const AcGeTol& pointTolerance) {
  const AcGeMatrix3d mirror = mirrored ? ExtrusionMirror() : AcGeMatrix3d();
  for (const AcGePoint3d& p : {start, end}) {
    AcGePoint3d flat(p.x, p.y, 0.0);
    if (mirrored) flat.transformBy(mirror);
    axisPoints.push_back(flat);
  }
  const std::size_t n = axisPoints.size();
  if (!axisPoints[n - 2].isEqualTo(axisPoints[n - 1], pointTolerance)) return false;
  axisPoints.resize(n - 2);
  return true;
}

void ArcCorner(const AcGePoint3d* previous, const AcGePoint3d& start, double bulge, const AcGePoint3d& end,
               const AcGePoint3d* next, std::vector<AcGePoint3d>& out, const AcGeTol& pointTolerance) {
  const auto straight = [&] {
    out.push_back(start);
    out.push_back(start);
    out.push_back(end);
    out.push_back(end);
  };
  if (bulge == 0.0) {
    straight();
    return;
  }
  const double pi = AcGeVector3d::kXAxis.angleTo(-AcGeVector3d::kXAxis);
  const double sweep = 4.0 * std::atan(bulge);
  const double chord = start.distanceTo(end);
  const double h = std::fabs(std::fabs(sweep) - pi) < 1e-12 ? 0.0 : (chord / 2.0) / std::tan(sweep / 2.0);
  const AcGeVector3d left = AcGeVector3d::kZAxis.crossProduct(end - start).normal();
  const AcGePoint3d centre = start + (end - start) * 0.5 + left * h;

  AcGeVector3d atStart = previous != nullptr ? start - *previous : start - centre;
  if (previous == nullptr) atStart.rotateBy(pi / 2, AcGeVector3d::kZAxis);
  AcGeVector3d atEnd = next != nullptr ? end - *next : end - centre;
  if (next == nullptr) atEnd.rotateBy(pi / 2, AcGeVector3d::kZAxis);

  AcGePoint3d corner;
  if (atStart.isParallelTo(atEnd) ||
      !AcGeLine3d(start, atStart).intersectWith(AcGeLine3d(end, atEnd), corner, pointTolerance)) {
    straight();
    return;
  }
  out.push_back(corner);
  out.push_back(corner);
}

bool AppendPolylineAxis(const PolylineVertices& polyline, std::vector<AcGePoint3d>& axisPoints,
                        const AcGeTol& pointTolerance) {
  if (polyline.Closed) return false;
  const std::size_t n = polyline.Points.size();
  if (n < 2) return false;

  std::vector<AcGePoint3d> v;
  std::vector<double> b;
  v.reserve(n);
  b.reserve(n);
  const AcGeMatrix3d mirror = polyline.Mirrored ? ExtrusionMirror() : AcGeMatrix3d();
  for (std::size_t i = 0; i < n; ++i) {
    AcGePoint3d p(polyline.Points[i].x, polyline.Points[i].y, 0.0);
    double bulge = i < polyline.Bulges.size() ? polyline.Bulges[i] : 0.0;
    if (polyline.Mirrored) {
      p.transformBy(mirror);
      bulge = -bulge;
    }
    v.push_back(p);
    b.push_back(bulge);
  }

  // Two points per vertex and per arc's corner at most, and the last vertex twice.
  std::vector<AcGePoint3d> o;
  o.reserve(4 * n + 2);
  std::size_t i = 0;
  for (; i + 1 < n; ++i) {
    const AcGePoint3d& p = v[i];
    const AcGePoint3d& q = v[i + 1];
    const double bulge = b[i];
    if (bulge == 0.0) {
      o.push_back(p);
      o.push_back(p);
    } else if (i == 0 && n == 2) {
      o.push_back(p);
      o.push_back(p);
      ArcCorner(nullptr, p, bulge, q, nullptr, o, pointTolerance);
    } else if (i == 0) {
      o.push_back(p);
      o.push_back(p);
      if (b[1] != 0.0) return false;  // two arcs in a row at the start: no corner can be found
      ArcCorner(nullptr, p, bulge, q, &v[2], o, pointTolerance);
      ++i;
    } else if (n == i + 2) {
      ArcCorner(&v[i - 1], p, bulge, q, nullptr, o, pointTolerance);
    } else {
      ArcCorner(&v[i - 1], p, bulge, q, &v[i + 2], o, pointTolerance);
      ++i;
    }
  }
  const AcGePoint3d& last = v[i < n ? i : n - 1];
  o.push_back(last);
  o.push_back(last);
  // Dropping the first and the last point leaves consecutive (start, end) pairs.
  axisPoints.insert(axisPoints.end(), o.begin() + 1, o.end() - 1);
  return true;
}

namespace {

void ReportPair(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, std::vector<AcGePoint3d>& problemPairs) {
  problemPairs.push_back(a.startPoint());
  problemPairs.push_back(a.endPoint());
  problemPairs.push_back(b.startPoint());
  problemPairs.push_back(b.endPoint());
}

bool Inside(const AcGeLineSeg3d& segment, const AcGePoint3d& point, double equalPoint) {
  const double fromStart = segment.startPoint().distanceTo(point);
  return std::fabs(fromStart - segment.length()) > equalPoint && fromStart > equalPoint;
}

// Cuts every segment where another one crosses its inside. The cuts are sought on the segments as given, once per
// pair: cutting the pieces again would find new cuts wherever rounding moves the crossing of two nearly parallel
// segments, without end. Each segment is replaced in place by its pieces from its start to its end.
void CutAtCrossings(std::vector<AcGePoint3d>& axisPoints, std::vector<AcGePoint3d>& problemPairs, int& result,
                    const AcGeTol& pointTolerance) {
  const double equalPoint = pointTolerance.equalPoint();
  const std::size_t count = axisPoints.size() / 2;
  std::vector<std::vector<AcGePoint3d>> cuts(count);
  // Only segments that come near each other can cut; the pairs are taken in the order of a walk over all of them.
  const qor::route::NearSegmentPairs near(axisPoints, equalPoint);
  std::vector<std::size_t> later;
  for (std::size_t i = 0; i < count; ++i) {
    near.Later(i, later);
    for (const std::size_t j : later) {
      const AcGeLineSeg3d first(axisPoints[2 * i], axisPoints[2 * i + 1]);
      const AcGeLineSeg3d second(axisPoints[2 * j], axisPoints[2 * j + 1]);
      AcGePoint3d cut;
      if (!first.intersectWith(second, cut, pointTolerance)) continue;
      const bool insideFirst = Inside(first, cut, equalPoint);
      const bool insideSecond = Inside(second, cut, equalPoint);
      if (!insideFirst && !insideSecond) continue;
      double angle = 0.0;
      if (!IsFittingAngle(first, second, angle, false)) {
        ReportPair(first, second, problemPairs);
        result = 0;
      }
      if (insideFirst) cuts[i].push_back(cut);
      if (insideSecond) cuts[j].push_back(cut);
    }
  }
  std::vector<AcGePoint3d> pieces;
  pieces.reserve(axisPoints.size());
  // The cuts of a segment in order from its start: each with its distance, measured once (a main line crossed by
  // thousands of branches would measure each again in every comparison). The comparisons and so the order are
  // those of comparing the distances measured anew.
  std::vector<std::pair<double, AcGePoint3d>> along;
  for (std::size_t i = 0; i < count; ++i) {
    const AcGePoint3d start = axisPoints[2 * i];
    along.clear();
    for (const AcGePoint3d& cut : cuts[i]) along.emplace_back(start.distanceTo(cut), cut);
    std::sort(along.begin(), along.end(), [](const std::pair<double, AcGePoint3d>& a,
                                             const std::pair<double, AcGePoint3d>& b) { return a.first < b.first; });
    AcGePoint3d from = start;
    for (const auto& measured : along) {
      const AcGePoint3d& cut = measured.second;
      if (cut.isEqualTo(from, pointTolerance)) continue;  // two crossings at one point cut once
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

}  // namespace

int SplitAxesAtIntersections(std::vector<AcGePoint3d>& axisPoints, std::vector<AcGePoint3d>& problemPairs,
                             std::vector<AcGePoint3d>& problemJunctions, bool noCutting,
                             const AcGeTol& pointTolerance) {
  if (axisPoints.size() < 3) return 1;
  int result = 1;
  if (!noCutting) CutAtCrossings(axisPoints, problemPairs, result, pointTolerance);
  const std::size_t count = axisPoints.size() / 2;
  const qor::route::NearSegmentPairs near(axisPoints, pointTolerance.equalPoint());
  const qor::route::NearPoints points(axisPoints, pointTolerance.equalPoint());
  // Each junction is reported once: a grid of lines drawn twice finds each of its crossings from many pairs.
  qor::route::DistinctPoints junctions(problemJunctions, pointTolerance);
  std::vector<std::size_t> later, candidates;
  for (std::size_t i = 0; i < count; ++i) {
    near.Later(i, later);
    for (const std::size_t j : later) {
      const AcGeLineSeg3d first(axisPoints[2 * i], axisPoints[2 * i + 1]);
      const AcGeLineSeg3d second(axisPoints[2 * j], axisPoints[2 * j + 1]);
      AcGePoint3d cut;
      if (!first.intersectWith(second, cut, pointTolerance)) continue;
      double angle = 0.0;
      std::size_t meeting = 0;
      points.Candidates(cut, candidates);
      for (const std::size_t p : candidates) {
        if (axisPoints[p].isEqualTo(cut, pointTolerance)) ++meeting;
      }
      if (meeting > 4) {
        junctions.Add(cut);
        result = 0;
      } else if (meeting >= 3 && !IsFittingAngle(first, second, angle, false)) {
        ReportPair(first, second, problemPairs);
        result = 0;
      }
    }
  }
  return result;
}

void PointArrayRemoveAt(std::vector<AcGePoint3d>& points, std::int32_t index) {
  QOR_EXPECTS(index >= 0 && static_cast<std::size_t>(index) < points.size());
  points.erase(points.begin() + index);
}

bool PointArrayFind(const std::vector<AcGePoint3d>& points, const AcGePoint3d& point, std::int32_t& index,
                    std::int32_t start) {
  for (std::size_t i = start < 0 ? 0 : static_cast<std::size_t>(start); i < points.size(); ++i) {
    if (points[i] == point) {
      index = static_cast<std::int32_t>(i);
      return true;
    }
  }
  return false;
}

namespace {

// The distance of the point from the segment, in the plane.
double DistanceToSegment(const AcGePoint3d& point, const AcGePoint3d& start, const AcGePoint3d& end) {
  const double dx = end.x - start.x;
  const double dy = end.y - start.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((point.x - start.x) * dx + (point.y - start.y) * dy) / length2 : 0.0;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  return std::hypot(point.x - (start.x + t * dx), point.y - (start.y + t * dy));
}

}  // namespace

std::vector<std::int32_t> SectionAxesByPlace(const std::vector<AcGePoint3d>& points,
                                             const std::vector<std::vector<AcGePoint3d>>& axisSegments,
                                             double tolerance) {
  const std::size_t sectionCount = points.size() / 2;
  std::vector<std::int32_t> sectionAxes(sectionCount, -1);
  // The axes' segments in order, filed by place: each section's middle is tested against the segments near it,
  // lowest first, and the first within the tolerance names its axis.
  std::vector<AcGePoint3d> search;
  std::vector<std::int32_t> axisOf;
  for (std::size_t axis = 0; axis < axisSegments.size(); ++axis) {
    const std::vector<AcGePoint3d>& segments = axisSegments[axis];
    for (std::size_t k = 0; k + 1 < segments.size(); k += 2) {
      search.push_back(segments[k]);
      search.push_back(segments[k + 1]);
      axisOf.push_back(static_cast<std::int32_t>(axis));
    }
  }
  const qor::route::NearSegmentPairs near(search, tolerance);
  std::vector<std::size_t> around;
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const AcGePoint3d& start = points[2 * i];
    const AcGePoint3d& end = points[2 * i + 1];
    const AcGePoint3d middle((start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2);
    near.Around(middle, around);
    for (const std::size_t segment : around) {
      if (DistanceToSegment(middle, search[2 * segment], search[2 * segment + 1]) <= tolerance) {
        sectionAxes[i] = axisOf[segment];
        break;
      }
    }
  }
  return sectionAxes;
}

void ReadAxisPoints(const resbuf_16* typeNode, std::vector<AcGePoint3d>& points, const AcGeTol& pointTolerance) {
  if (typeNode == nullptr || typeNode->code != 0 || typeNode->value.text == nullptr) return;
  const std::string type = typeNode->value.text;
  if (type == "LINE") {
    LinePointsFromChain(typeNode, points, pointTolerance);
  } else if (type == "LWPOLYLINE") {
    PolylinePointsFromChain(typeNode, points, pointTolerance);
  }
}

// The measure of a picked entity (see entity_measure.h).
#include "entity_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "host_api/entity_records.h"
#include "host_api/polyline_outline.h"
#include "spline_points.h"

namespace qor::outside {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

constexpr int kClosed = 1;  // flag 1 of a spline's group 70

// Curves measured along points: each knot span of a spline, and a quarter turn of an ellipse, gives this many.
constexpr int kPointsPerSpan = 64;
// At most about this many points for one curve, however many spans it has.
constexpr std::size_t kMostPoints = 200000;

Point3 PointOf(const resbuf_16* node) { return {node->value.point[0], node->value.point[1], node->value.point[2]}; }

double Distance(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }

// A figure that is not finite (from points beyond any drawing) is no measure.
EntityMeasure Length(double value) {
  return std::isfinite(value) ? EntityMeasure{EntityMeasure::kLength, value} : EntityMeasure{};
}
EntityMeasure Area(double value) {
  return std::isfinite(value) ? EntityMeasure{EntityMeasure::kArea, value} : EntityMeasure{};
}

// ---- outlines through points in space ----

// The length of the path through the points (every `step`-th, the last one always among them) and, closed, the area
// of the polygon they bound (half the length of the sum of the edges' cross products, which holds in any plane).
struct PathFigures {
  double length = 0.0;
  double area = 0.0;
};

PathFigures PathThrough(const std::vector<Point3>& points, std::size_t step, bool closed) {
  PathFigures figures;
  double nx = 0.0, ny = 0.0, nz = 0.0;
  const auto add = [&](const Point3& a, const Point3& b) {
    figures.length += Distance(a, b);
    nx += a.y * b.z - a.z * b.y;
    ny += a.z * b.x - a.x * b.z;
    nz += a.x * b.y - a.y * b.x;
  };
  std::size_t previous = 0;
  for (std::size_t i = step; i < points.size() + step - 1; i += step) {
    const std::size_t next = std::min(i, points.size() - 1);
    add(points[previous], points[next]);
    previous = next;
  }
  if (closed) add(points[previous], points.front());
  figures.area = std::hypot(nx, ny, nz) / 2.0;
  return figures;
}

EntityMeasure PathMeasure(const std::vector<Point3>& points, bool closed) {
  if (points.size() < 2) return {};
  const PathFigures figures = PathThrough(points, 1, closed);
  return closed ? Area(figures.area) : Length(figures.length);
}

// The measure of a smooth curve given by points at equal parameter steps, their count odd: the path through all
// of them and through every other one differ from the curve by amounts that shrink with the square of the step, so
// the first plus a third of their difference holds the curve's figure to the fourth power of the step (Richardson's
// extrapolation). Corners among the points every other point keeps (the ends of knot spans) do not disturb it.
EntityMeasure CurveMeasure(const std::vector<Point3>& points, bool closed) {
  if (points.size() < 3 || points.size() % 2 == 0) return PathMeasure(points, closed);
  const PathFigures fine = PathThrough(points, 1, closed);
  const PathFigures coarse = PathThrough(points, 2, closed);
  return closed ? Area(fine.area + (fine.area - coarse.area) / 3.0)
                : Length(fine.length + (fine.length - coarse.length) / 3.0);
}

// ---- the kinds ----

// LWPOLYLINE and POLYLINE: a plane outline in its plane (its arcs as arcs), a 3-D one through its points in space.
EntityMeasure PolylineMeasure(const std::vector<EntityRecord>& records) {
  const std::optional<PolylineOutline> outline = ReadPolylineOutline(records);
  if (!outline || outline->vertices.size() < 2) return {};
  if (outline->inSpace) {
    std::vector<Point3> points;
    for (const PolylineVertex& v : outline->vertices) points.push_back({v.x, v.y, v.z});
    return PathMeasure(points, outline->closed);
  }
  const OutlineFigures figures = PlanFigures(*outline);
  return outline->closed ? Area(figures.area) : Length(figures.length);
}

EntityMeasure ArcMeasure(const EntityRecord& head) {
  const double radius = head.Real(40, 0.0);
  if (!(radius > 0.0)) return {};
  // The host holds angles in radians.
  double swept = std::fmod(head.Real(51, 0.0) - head.Real(50, 0.0), kFullTurn);
  if (swept <= 0.0) swept += kFullTurn;
  return Length(radius * swept);
}

EntityMeasure EllipseMeasure(const EntityRecord& head) {
  const resbuf_16* axisEnd = head.First(11);
  if (axisEnd == nullptr) return {};
  const double major = std::hypot(axisEnd->value.point[0], axisEnd->value.point[1], axisEnd->value.point[2]);
  const double minor = major * head.Real(40, 1.0);
  if (!(major > 0.0) || !(minor > 0.0)) return {};
  // The parameters are radians as the file holds them; a whole ellipse runs from 0 to a full turn.
  const double start = head.Real(41, 0.0);
  double swept = std::fmod(head.Real(42, kFullTurn) - start, kFullTurn);
  if (!std::isfinite(swept)) return {};
  if (swept <= 1e-12) swept += kFullTurn;
  if (swept >= kFullTurn - 1e-12) return Area(std::numbers::pi * major * minor);
  // Points in the ellipse's own axes: its length does not depend on where it lies.
  const int steps = 2 * static_cast<int>(std::ceil(swept / (std::numbers::pi / 2.0) * kPointsPerSpan / 2.0));
  std::vector<Point3> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = start + swept * i / steps;
    points.push_back({major * std::cos(t), minor * std::sin(t), 0.0});
  }
  return CurveMeasure(points, false);
}

EntityMeasure SplineMeasure(const EntityRecord& head) {
  SplineCurve curve;
  std::vector<double> weights;
  for (const resbuf_16* node : head.groups) {
    switch (node->code) {
      case 71: curve.degree = node->value.int16; break;
      case 40: curve.knots.push_back(node->value.real); break;
      case 41: weights.push_back(node->value.real); break;
      case 10: curve.controlPoints.push_back(PointOf(node)); break;
      default: break;
    }
  }
  // Weights count only when there is one for each control point (a file may give them for a curve that is not
  // rational, all 1).
  if (weights.size() == curve.controlPoints.size()) curve.weights = std::move(weights);
  const std::size_t spans = curve.knots.size();
  const int perSpan = 2 * static_cast<int>(std::clamp<std::size_t>(kMostPoints / 2 / std::max<std::size_t>(spans, 1), 1,
                                                                   kPointsPerSpan / 2));
  return CurveMeasure(SplinePoints(curve, perSpan), (head.Flags() & kClosed) != 0);
}

}  // namespace

EntityMeasure MeasureEntity(const resbuf_16* chain) {
  const std::vector<EntityRecord> records = EntityRecords(chain);
  if (records.empty()) return {};
  const EntityRecord& head = records.front();
  if (head.type == "LINE") {
    const resbuf_16* start = head.First(10);
    const resbuf_16* end = head.First(11);
    return start != nullptr && end != nullptr ? Length(Distance(PointOf(start), PointOf(end))) : EntityMeasure{};
  }
  if (head.type == "LWPOLYLINE" || head.type == "POLYLINE") return PolylineMeasure(records);
  if (head.type == "CIRCLE") {
    const double radius = head.Real(40, 0.0);
    return radius > 0.0 ? Area(std::numbers::pi * radius * radius) : EntityMeasure{};
  }
  if (head.type == "ARC") return ArcMeasure(head);
  if (head.type == "ELLIPSE") return EllipseMeasure(head);
  if (head.type == "SPLINE") return SplineMeasure(head);
  return {};
}

}  // namespace qor::outside

// The measure of a picked entity (see entity_measure.h).
#include "entity_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "host_api/enclosed_area.h"
#include "host_api/entity_records.h"
#include "host_api/polyline_outline.h"
#include "spline_points.h"
#include "win/codepage.h"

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

// An outline whose records do not give its figure.
constexpr EntityMeasure kUnmeasured{EntityMeasure::kUnmeasured, 0.0};

// A figure that is not finite (from points beyond any drawing) is no measure.
EntityMeasure Length(double value) {
  return std::isfinite(value) ? EntityMeasure{EntityMeasure::kLength, value} : kUnmeasured;
}
EntityMeasure Area(double value) {
  return std::isfinite(value) ? EntityMeasure{EntityMeasure::kArea, value} : kUnmeasured;
}

// ---- outlines through points in space ----

Point3 Minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 CrossProduct(const Point3& a, const Point3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Norm(const Point3& a) { return std::hypot(a.x, a.y, a.z); }

// How far from the plane through the points, in their extent, a point may lie and the points still lie in it.
constexpr double kInPlane = 1e-9;

// The area a closed path through the points encloses. In the plane they lie in, the area it winds around
// (host_api/enclosed_area.h: a path that crosses itself, the sum of its lobes); points that lie in no plane bound
// the size of their vector area (half the length of the sum of the edges' cross products, which holds in any plane
// for a path that does not cross itself).
double ClosedPathArea(const std::vector<Point3>& points) {
  const Point3& origin = points.front();
  // The plane through the first point, the point farthest from it and the point farthest from the line of the two.
  const Point3* far = &origin;
  for (const Point3& p : points) {
    if (Norm(Minus(p, origin)) > Norm(Minus(*far, origin))) far = &p;
  }
  const double extent = Norm(Minus(*far, origin));
  if (!(extent > 0.0)) return 0.0;
  const Point3 u{(far->x - origin.x) / extent, (far->y - origin.y) / extent, (far->z - origin.z) / extent};
  Point3 normal{};
  for (const Point3& p : points) {
    const Point3 across = CrossProduct(u, Minus(p, origin));
    if (Norm(across) > Norm(normal)) normal = across;
  }
  const double off = Norm(normal);
  if (!(off > 0.0)) return 0.0;  // on one line
  normal = {normal.x / off, normal.y / off, normal.z / off};
  bool plane = true;
  for (const Point3& p : points) plane = plane && std::fabs(Dot(Minus(p, origin), normal)) <= kInPlane * extent;
  if (plane) {
    const Point3 v = CrossProduct(normal, u);
    std::vector<PlanPoint> plan;
    plan.reserve(points.size());
    for (const Point3& p : points) plan.push_back({Dot(Minus(p, origin), u), Dot(Minus(p, origin), v), 0.0});
    return EnclosedArea(plan);
  }
  Point3 sum{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point3 edge = CrossProduct(points[i], points[(i + 1) % points.size()]);
    sum = {sum.x + edge.x, sum.y + edge.y, sum.z + edge.z};
  }
  return Norm(sum) / 2.0;
}

// The length of the path through the points (every `step`-th, the last one always among them) and, closed, the area
// it encloses.
struct PathFigures {
  double length = 0.0;
  double area = 0.0;
};

PathFigures PathThrough(const std::vector<Point3>& points, std::size_t step, bool closed) {
  PathFigures figures;
  std::vector<Point3> taken;
  taken.reserve(points.size() / step + 2);
  for (std::size_t i = 0; i < points.size() + step - 1; i += step) {
    taken.push_back(points[std::min(i, points.size() - 1)]);
    if (taken.size() > 1) figures.length += Distance(taken[taken.size() - 2], taken.back());
  }
  if (closed) {
    figures.length += Distance(taken.back(), taken.front());
    figures.area = ClosedPathArea(taken);
  }
  return figures;
}

EntityMeasure PathMeasure(const std::vector<Point3>& points, bool closed) {
  if (points.size() < 2) return kUnmeasured;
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
  // A polygon or polyface mesh is a surface: no outline to measure.
  constexpr int kMesh = 16 | 64;
  if (qor::win::EqualNoCase(records.front().type, "POLYLINE") && (records.front().Flags() & kMesh) != 0) return {};
  const std::optional<PolylineOutline> outline = ReadPolylineOutline(records);
  if (!outline || outline->vertices.size() < 2) return kUnmeasured;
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
  if (!(radius > 0.0)) return kUnmeasured;
  // The host holds angles in radians.
  double swept = std::fmod(head.Real(51, 0.0) - head.Real(50, 0.0), kFullTurn);
  if (swept <= 0.0) swept += kFullTurn;
  return Length(radius * swept);
}

EntityMeasure EllipseMeasure(const EntityRecord& head) {
  const resbuf_16* axisEnd = head.First(11);
  if (axisEnd == nullptr) return kUnmeasured;
  const double major = std::hypot(axisEnd->value.point[0], axisEnd->value.point[1], axisEnd->value.point[2]);
  const double minor = major * head.Real(40, 1.0);
  if (!(major > 0.0) || !(minor > 0.0)) return kUnmeasured;
  // The parameters are radians as the file holds them; a whole ellipse runs from 0 to a full turn.
  const double start = head.Real(41, 0.0);
  double swept = std::fmod(head.Real(42, kFullTurn) - start, kFullTurn);
  if (!std::isfinite(swept)) return kUnmeasured;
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

// An even number of points for each of `spans` pieces of a curve, at most kPointsPerSpan, about kMostPoints in all.
int PointsPerSpan(std::size_t spans) {
  return 2 * static_cast<int>(std::clamp<std::size_t>(kMostPoints / 2 / std::max<std::size_t>(spans, 1), 1,
                                                      kPointsPerSpan / 2));
}

EntityMeasure SplineMeasure(const EntityRecord& head) {
  SplineCurve curve;
  std::vector<double> weights;
  std::vector<Point3> fitPoints;
  std::optional<Point3> startTangent, endTangent;
  for (const resbuf_16* node : head.groups) {
    switch (node->code) {
      case 71: curve.degree = node->value.int16; break;
      case 40: curve.knots.push_back(node->value.real); break;
      case 41: weights.push_back(node->value.real); break;
      case 10: curve.controlPoints.push_back(PointOf(node)); break;
      case 11: fitPoints.push_back(PointOf(node)); break;
      case 12: startTangent = PointOf(node); break;
      case 13: endTangent = PointOf(node); break;
      default: break;
    }
  }
  // Weights count only when there is one for each control point (a file may give them for a curve that is not
  // rational, all 1).
  if (weights.size() == curve.controlPoints.size()) curve.weights = std::move(weights);
  const bool closed = (head.Flags() & kClosed) != 0;
  std::vector<Point3> points = SplinePoints(curve, PointsPerSpan(curve.knots.size()));
  // A spline the drawing keeps by its fit points alone runs through them.
  if (points.empty()) {
    const SplineFit fit{fitPoints, startTangent ? &*startTangent : nullptr, endTangent ? &*endTangent : nullptr,
                        closed};
    points = FitCurvePoints(fit, PointsPerSpan(fitPoints.size()));
  }
  return points.empty() ? kUnmeasured : CurveMeasure(points, closed);
}

}  // namespace

EntityMeasure MeasureEntity(const resbuf_16* chain) {
  const std::vector<EntityRecord> records = EntityRecords(chain);
  if (records.empty()) return {};
  const EntityRecord& head = records.front();
  if (head.type == "LINE") {
    const resbuf_16* start = head.First(10);
    const resbuf_16* end = head.First(11);
    return start != nullptr && end != nullptr ? Length(Distance(PointOf(start), PointOf(end))) : kUnmeasured;
  }
  if (head.type == "LWPOLYLINE" || head.type == "POLYLINE") return PolylineMeasure(records);
  if (head.type == "CIRCLE") {
    const double radius = head.Real(40, 0.0);
    return radius > 0.0 ? Area(std::numbers::pi * radius * radius) : kUnmeasured;
  }
  if (head.type == "ARC") return ArcMeasure(head);
  if (head.type == "ELLIPSE") return EllipseMeasure(head);
  if (head.type == "SPLINE") return SplineMeasure(head);
  return {};
}

}  // namespace qor::outside

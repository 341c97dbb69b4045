// The measure of a picked entity (see entity_measure.h).
#include "entity_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "spline_points.h"

namespace qor::outside {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// Polyline flags (group 70 of LWPOLYLINE and POLYLINE) and vertex flags (group 70 of VERTEX).
constexpr int kClosed = 1;
constexpr int k3dPolyline = 8;
constexpr int kPolygonMesh = 16;
constexpr int kPolyfaceMesh = 64;
constexpr int kFrameControlPoint = 16;

// Curves measured along points: each knot span of a spline, and a quarter turn of an ellipse, gives this many.
constexpr int kPointsPerSpan = 64;
// At most about this many points for one curve, however many spans it has.
constexpr std::size_t kMostPoints = 200000;

// One record of the chain: its type and its groups up to its extended data.
struct Record {
  std::string_view type;
  std::vector<const resbuf_16*> groups;
};

std::vector<Record> Records(const resbuf_16* chain) {
  std::vector<Record> records;
  bool extendedData = false;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 0) {
      records.push_back({node->value.text != nullptr ? node->value.text : "", {}});
      extendedData = false;
    } else if (node->code >= 1000) {
      extendedData = extendedData || node->code == 1001;
    } else if (!records.empty() && !extendedData) {
      records.back().groups.push_back(node);
    }
  }
  return records;
}

const resbuf_16* First(const Record& record, int code) {
  for (const resbuf_16* node : record.groups) {
    if (node->code == code) return node;
  }
  return nullptr;
}

double Real(const Record& record, int code, double otherwise) {
  const resbuf_16* node = First(record, code);
  return node != nullptr ? node->value.real : otherwise;
}

int Flags(const Record& record) {
  const resbuf_16* node = First(record, 70);
  return node != nullptr ? node->value.int16 : 0;
}

Point3 PointOf(const resbuf_16* node) { return {node->value.point[0], node->value.point[1], node->value.point[2]}; }

double Distance(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }

// A figure that is not finite (from points beyond any drawing) is no measure.
EntityMeasure Length(double value) {
  return std::isfinite(value) ? EntityMeasure{EntityMeasure::kLength, value} : EntityMeasure{};
}
EntityMeasure Area(double value) {
  return std::isfinite(value) ? EntityMeasure{EntityMeasure::kArea, value} : EntityMeasure{};
}

// ---- polylines of straight and arc segments in their plane ----

struct Vertex {
  double x = 0.0;
  double y = 0.0;
  double bulge = 0.0;  // tangent of a quarter of the arc's angle to the next vertex; 0 for a straight segment
};

// The segment from a to b: its length and its share of the enclosed area (the shoelace term plus, for an arc, the
// circular segment between the chord and the arc, signed as the bulge).
void AddSegment(const Vertex& a, const Vertex& b, double& length, double& twiceArea) {
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  twiceArea += a.x * b.y - b.x * a.y;
  if (a.bulge == 0.0 || chord == 0.0) {
    length += chord;
    return;
  }
  const double angle = 4.0 * std::atan(a.bulge);  // signed swept angle
  const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
  length += std::fabs(angle) * radius;
  const double segment = radius * radius * (std::fabs(angle) - std::sin(std::fabs(angle))) / 2.0;
  twiceArea += 2.0 * (angle > 0 ? segment : -segment);
}

EntityMeasure PlaneMeasure(const std::vector<Vertex>& vertices, bool closed) {
  if (vertices.size() < 2) return {};
  double length = 0.0;
  double twiceArea = 0.0;
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) AddSegment(vertices[i], vertices[i + 1], length, twiceArea);
  if (!closed) return Length(length);
  AddSegment(vertices.back(), vertices.front(), length, twiceArea);
  return Area(std::fabs(twiceArea) / 2.0);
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

EntityMeasure LwPolylineMeasure(const Record& head) {
  std::vector<Vertex> vertices;
  for (const resbuf_16* node : head.groups) {
    if (node->code == 10) vertices.push_back({node->value.point[0], node->value.point[1], 0.0});
    if (node->code == 42 && !vertices.empty()) vertices.back().bulge = node->value.real;
  }
  return PlaneMeasure(vertices, (Flags(head) & kClosed) != 0);
}

EntityMeasure PolylineMeasure(const std::vector<Record>& records) {
  const int flags = Flags(records.front());
  if ((flags & (kPolygonMesh | kPolyfaceMesh)) != 0) return {};
  const bool closed = (flags & kClosed) != 0;
  std::vector<Vertex> plane;
  std::vector<Point3> space;
  for (std::size_t i = 1; i < records.size() && records[i].type == "VERTEX"; ++i) {
    const Record& vertex = records[i];
    const resbuf_16* at = First(vertex, 10);
    if (at == nullptr || (Flags(vertex) & kFrameControlPoint) != 0) continue;
    space.push_back(PointOf(at));
    plane.push_back({at->value.point[0], at->value.point[1], Real(vertex, 42, 0.0)});
  }
  if ((flags & k3dPolyline) != 0) return PathMeasure(space, closed);
  return PlaneMeasure(plane, closed);
}

EntityMeasure ArcMeasure(const Record& head) {
  const double radius = Real(head, 40, 0.0);
  if (!(radius > 0.0)) return {};
  // The host holds angles in radians.
  double swept = std::fmod(Real(head, 51, 0.0) - Real(head, 50, 0.0), kFullTurn);
  if (swept <= 0.0) swept += kFullTurn;
  return Length(radius * swept);
}

EntityMeasure EllipseMeasure(const Record& head) {
  const resbuf_16* axisEnd = First(head, 11);
  if (axisEnd == nullptr) return {};
  const double major = std::hypot(axisEnd->value.point[0], axisEnd->value.point[1], axisEnd->value.point[2]);
  const double minor = major * Real(head, 40, 1.0);
  if (!(major > 0.0) || !(minor > 0.0)) return {};
  // The parameters are radians as the file holds them; a whole ellipse runs from 0 to a full turn.
  const double start = Real(head, 41, 0.0);
  double swept = std::fmod(Real(head, 42, kFullTurn) - start, kFullTurn);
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

EntityMeasure SplineMeasure(const Record& head) {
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
  return CurveMeasure(SplinePoints(curve, perSpan), (Flags(head) & kClosed) != 0);
}

}  // namespace

EntityMeasure MeasureEntity(const resbuf_16* chain) {
  const std::vector<Record> records = Records(chain);
  if (records.empty()) return {};
  const Record& head = records.front();
  if (head.type == "LINE") {
    const resbuf_16* start = First(head, 10);
    const resbuf_16* end = First(head, 11);
    return start != nullptr && end != nullptr ? Length(Distance(PointOf(start), PointOf(end))) : EntityMeasure{};
  }
  if (head.type == "LWPOLYLINE") return LwPolylineMeasure(head);
  if (head.type == "POLYLINE") return PolylineMeasure(records);
  if (head.type == "CIRCLE") {
    const double radius = Real(head, 40, 0.0);
    return radius > 0.0 ? Area(std::numbers::pi * radius * radius) : EntityMeasure{};
  }
  if (head.type == "ARC") return ArcMeasure(head);
  if (head.type == "ELLIPSE") return EllipseMeasure(head);
  if (head.type == "SPLINE") return SplineMeasure(head);
  return {};
}

}  // namespace qor::outside

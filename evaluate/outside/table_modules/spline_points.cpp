// Points along a spline curve (see spline_points.h), by de Boor's algorithm in homogeneous coordinates.
#include "spline_points.h"

#include <cmath>
#include <cstddef>

namespace qor::outside {
namespace {

// A control point times its weight, and the weight.
struct Weighted {
  double x, y, z, w;
};

bool Describes(const SplineCurve& curve) {
  const std::size_t count = curve.controlPoints.size();
  const auto degree = static_cast<std::size_t>(curve.degree);
  if (curve.degree < 1 || count < degree + 1 || curve.knots.size() != count + degree + 1) return false;
  for (std::size_t i = 0; i < curve.knots.size(); ++i) {
    if (!std::isfinite(curve.knots[i]) || (i > 0 && curve.knots[i] < curve.knots[i - 1])) return false;
  }
  if (!(curve.knots[count] > curve.knots[degree])) return false;
  if (!curve.weights.empty()) {
    if (curve.weights.size() != count) return false;
    for (double weight : curve.weights) {
      if (!std::isfinite(weight) || weight <= 0.0) return false;
    }
  }
  for (const Point3& point : curve.controlPoints) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
  }
  return true;
}

// The point at parameter t of the span that starts at knot `span` (knots[span] <= t <= knots[span + 1]).
Point3 PointAt(const SplineCurve& curve, const std::vector<Weighted>& weighted, std::size_t span, double t) {
  const auto degree = static_cast<std::size_t>(curve.degree);
  std::vector<Weighted> d(weighted.begin() + static_cast<std::ptrdiff_t>(span - degree),
                          weighted.begin() + static_cast<std::ptrdiff_t>(span + 1));
  for (std::size_t r = 1; r <= degree; ++r) {
    for (std::size_t j = degree; j >= r; --j) {
      const double left = curve.knots[j + span - degree];
      // Never 0: it spans at least the span itself, which is not empty.
      const double alpha = (t - left) / (curve.knots[j + 1 + span - r] - left);
      d[j] = {(1 - alpha) * d[j - 1].x + alpha * d[j].x, (1 - alpha) * d[j - 1].y + alpha * d[j].y,
              (1 - alpha) * d[j - 1].z + alpha * d[j].z, (1 - alpha) * d[j - 1].w + alpha * d[j].w};
    }
  }
  const Weighted& p = d[degree];
  return {p.x / p.w, p.y / p.w, p.z / p.w};
}

}  // namespace

std::vector<Point3> SplinePoints(const SplineCurve& curve, int perSpan) {
  if (!Describes(curve) || perSpan < 1) return {};
  std::vector<Weighted> weighted;
  weighted.reserve(curve.controlPoints.size());
  for (std::size_t i = 0; i < curve.controlPoints.size(); ++i) {
    const Point3& p = curve.controlPoints[i];
    const double w = curve.weights.empty() ? 1.0 : curve.weights[i];
    weighted.push_back({p.x * w, p.y * w, p.z * w, w});
  }
  const auto degree = static_cast<std::size_t>(curve.degree);
  const std::size_t end = curve.controlPoints.size();
  std::vector<Point3> points;
  std::size_t last = degree;
  for (std::size_t span = degree; span < end; ++span) {
    const double from = curve.knots[span];
    const double to = curve.knots[span + 1];
    if (!(to > from)) continue;
    last = span;
    for (int i = 0; i < perSpan; ++i) {
      points.push_back(PointAt(curve, weighted, span, from + (to - from) * i / perSpan));
    }
  }
  points.push_back(PointAt(curve, weighted, last, curve.knots[end]));
  return points;
}

}  // namespace qor::outside

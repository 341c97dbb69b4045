// Points along a spline curve (see spline_points.h), by de Boor's algorithm in homogeneous coordinates.
#include "spline_points.h"

#include <cmath>
#include <cstddef>
#include <optional>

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

namespace {

Point3 operator+(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 operator*(double k, const Point3& a) { return {k * a.x, k * a.y, k * a.z}; }
double Length(const Point3& a) { return std::hypot(a.x, a.y, a.z); }
bool Finite(const Point3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// The unit vector of a given end direction; none for a missing or zero one.
std::optional<Point3> Direction(const Point3* tangent) {
  if (tangent == nullptr || !Finite(*tangent) || !(Length(*tangent) > 0.0)) return std::nullopt;
  return (1.0 / Length(*tangent)) * *tangent;
}

// Solves the tridiagonal system a[i] x[i-1] + b[i] x[i] + c[i] x[i+1] = d[i] (a[0] and c[n-1] unused) in place of d;
// with `cyclic`, a[0] couples the first row to x[n-1] and c[n-1] the last to x[0] (Sherman and Morrison).
void SolveTridiagonal(std::vector<double> a, std::vector<double> b, std::vector<double> c, std::vector<Point3>& d,
                      bool cyclic) {
  const std::size_t n = d.size();
  std::vector<Point3> u;
  double gamma = 0.0, first = 0.0, last = 0.0;
  if (cyclic) {
    first = a[0];
    last = c[n - 1];
    gamma = -b[0];
    b[0] -= gamma;
    b[n - 1] -= last * first / gamma;
    u.assign(n, Point3{});
    u[0] = {gamma, gamma, gamma};
    u[n - 1] = {last, last, last};
  }
  // Forward elimination, then back substitution, for d and (cyclic) u alike.
  for (std::size_t i = 1; i < n; ++i) {
    const double m = a[i] / b[i - 1];
    b[i] -= m * c[i - 1];
    d[i] = d[i] - m * d[i - 1];
    if (cyclic) u[i] = u[i] - m * u[i - 1];
  }
  d[n - 1] = (1.0 / b[n - 1]) * d[n - 1];
  if (cyclic) u[n - 1] = (1.0 / b[n - 1]) * u[n - 1];
  for (std::size_t i = n - 1; i-- > 0;) {
    d[i] = (1.0 / b[i]) * (d[i] - c[i] * d[i + 1]);
    if (cyclic) u[i] = (1.0 / b[i]) * (u[i] - c[i] * u[i + 1]);
  }
  if (!cyclic) return;
  // x = y - u (v.y) / (1 + v.u), v = (1, 0, ..., 0, first / gamma).
  const auto dot = [&](const Point3& head, const Point3& tail) {
    return Point3{head.x + first / gamma * tail.x, head.y + first / gamma * tail.y, head.z + first / gamma * tail.z};
  };
  const Point3 vy = dot(d[0], d[n - 1]);
  const Point3 vu = dot(u[0], u[n - 1]);
  const Point3 factor = {vy.x / (1 + vu.x), vy.y / (1 + vu.y), vy.z / (1 + vu.z)};
  for (std::size_t i = 0; i < n; ++i) {
    d[i] = {d[i].x - factor.x * u[i].x, d[i].y - factor.y * u[i].y, d[i].z - factor.z * u[i].z};
  }
}

}  // namespace

std::vector<Point3> FitCurvePoints(const SplineFit& fit, int perSpan) {
  if (perSpan < 1) return {};
  std::vector<Point3> points;
  for (const Point3& point : fit.points) {
    if (!Finite(point)) return {};
    if (points.empty() || Length(point - points.back()) > 0.0) points.push_back(point);
  }
  if (fit.closed && points.size() > 1 && !(Length(points.back() - points.front()) > 0.0)) points.pop_back();
  const std::size_t n = points.size();
  if (n < (fit.closed ? 3u : 2u)) return {};

  // The chords, and the pieces' count: a closed curve has one more, from its last point to its first.
  const std::size_t pieces = fit.closed ? n : n - 1;
  const auto next = [&](std::size_t i) { return (i + 1) % n; };
  std::vector<double> h(pieces);
  for (std::size_t i = 0; i < pieces; ++i) h[i] = Length(points[next(i)] - points[i]);

  // The derivatives D at the points (by the chord-length parameter): for a point between pieces of chords hl and hr,
  //   hr D[i-1] + 2 (hl + hr) D[i] + hl D[i+1] = 3 (hr (P[i] - P[i-1]) / hl + hl (P[i+1] - P[i]) / hr),
  // which joins the pieces' second derivatives; a free end 2 D[0] + D[1] = 3 (P[1] - P[0]) / h[0] (and likewise at
  // the other end), a given end D = its unit direction.
  std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 0.0);
  std::vector<Point3> d(n);
  for (std::size_t i = 0; i < n; ++i) {
    const bool end = !fit.closed && (i == 0 || i == n - 1);
    if (!end) {
      const double hl = h[(i + pieces - 1) % pieces], hr = h[i % pieces];
      const Point3& before = points[(i + n - 1) % n];
      a[i] = hr;
      b[i] = 2 * (hl + hr);
      c[i] = hl;
      d[i] = 3.0 * ((hr / hl) * (points[i] - before) + (hl / hr) * (points[next(i)] - points[i]));
      continue;
    }
    const bool start = i == 0;
    const std::optional<Point3> given = Direction(start ? fit.startTangent : fit.endTangent);
    if (given) {
      d[i] = *given;
    } else {
      (start ? c[i] : a[i]) = 1.0;
      b[i] = 2.0;
      const std::size_t piece = start ? 0 : n - 2;
      d[i] = (3.0 / h[piece]) * (points[piece + 1] - points[piece]);
    }
  }
  SolveTridiagonal(a, b, c, d, fit.closed);

  // Each piece as its cubic between its two points and their derivatives.
  std::vector<Point3> curve;
  curve.reserve(pieces * static_cast<std::size_t>(perSpan) + 1);
  for (std::size_t i = 0; i < pieces; ++i) {
    const Point3& p0 = points[i];
    const Point3& p1 = points[next(i)];
    const Point3 m0 = h[i] * d[i];
    const Point3 m1 = h[i] * d[next(i)];
    for (int k = 0; k < perSpan; ++k) {
      const double s = static_cast<double>(k) / perSpan;
      const double s2 = s * s, s3 = s2 * s;
      curve.push_back((2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1 +
                      (s3 - s2) * m1);
    }
  }
  curve.push_back(fit.closed ? points.front() : points.back());
  return curve;
}

}  // namespace qor::outside

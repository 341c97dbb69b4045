// Points along a spline curve (a non-uniform rational B-spline, as a drawing's SPLINE holds it), for measuring it.
#pragma once

#include <vector>

namespace qor::outside {

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct SplineCurve {
  int degree = 0;
  std::vector<double> knots;
  std::vector<Point3> controlPoints;
  std::vector<double> weights;  // one per control point for a rational curve, else empty (all weights 1)
};

// The curve's points from the start of its knot domain to its end: each knot span (a span between equal knots has
// none) gives `perSpan` points at equal parameter steps from its start, and the end of the domain closes the list,
// so every knot of the domain is among the points. Empty when the description is no curve: a degree below 1, fewer
// than degree + 1 control points, not exactly (control points + degree + 1) knots, knots that are not finite or
// that decrease, a domain without length, weights that are not one per control point or not all positive and finite.
std::vector<Point3> SplinePoints(const SplineCurve& curve, int perSpan);

}  // namespace qor::outside

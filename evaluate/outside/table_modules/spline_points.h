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

// A spline given by the points it passes through (a drawing's SPLINE stored by its fit points alone): the points, in
// order, and the directions of its ends where the drawing gives them.
struct SplineFit {
  std::vector<Point3> points;
  const Point3* startTangent = nullptr;
  const Point3* endTangent = nullptr;
  bool closed = false;
};

// Points along the cubic curve through the fit points, as the CAD draws a spline by fit points: a piece of cubic
// between each two neighbouring points, parameterised by the length of the chord between them, the pieces joined
// with matching first and second derivatives; its ends take the given directions, else they are free (no bending
// at the end); a closed curve runs on from its last point to its first and joins there as between any two points.
// Each piece gives `perSpan` points at equal parameter steps from its start and the end closes the list (for a
// closed curve, its first point again). A point repeating the one before it is one point; fit points on a line give
// that line. Empty with fewer than two distinct points (three for a closed curve), or with points that are not
// finite.
std::vector<Point3> FitCurvePoints(const SplineFit& fit, int perSpan);

}  // namespace qor::outside

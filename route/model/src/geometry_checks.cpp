/*
 * Compares positions and lines within fixed tolerances, in plan or by the angle between
 * directions, for deciding whether lines meet and whether a fitting exists for their angle.
 */
#include "route/geometry_checks.h"

#include <cmath>
#include <initializer_list>

// The comparison is strict, so a tolerance of 0 matches nothing, not even equal numbers.
bool NearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

bool SamePlanPosition(const AcGePoint3d& a, const AcGePoint3d& b) {
  return NearlyEqual(a.x, b.x, 1e-4) && NearlyEqual(a.y, b.y, 1e-4);
}

bool SamePlanPosition(const Point3D& a, const Point3D& b) {
  return NearlyEqual(a.x, b.x, 1e-4) && NearlyEqual(a.y, b.y, 1e-4);
}

// Treats both pairs as endless lines, so the cut may lie outside the segments. For (0,0)-(2,0) and
// (1,-1)-(1,1), den is -4 and num is -2, so t is 0.5 and the cut is (1,0). `cut` is set only when
// the lines cut.
int IntersectPlanLines(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d, Point3D& cut) {
  const double ux = b.x - a.x;
  const double uy = b.y - a.y;
  const double wx = d.x - c.x;
  const double wy = d.y - c.y;
  const double den = uy * wx - wy * ux;
  const double num = wx * (c.y - a.y) - wy * (c.x - a.x);
  if (std::fabs(den) < 1e-4) {
    const double across = uy * (c.x - a.x) - ux * (c.y - a.y);
    // Both tests are needed for a pair whose two points coincide: one of them is then zero by
    // itself, and only the other tells whether that point lies on the line.
    return std::fabs(num) < 1e-4 && std::fabs(across) < 1e-4 ? kPlanLinesCoincide : kPlanLinesParallel;
  }
  const double t = num / den;
  cut = Point3D(a.x + ux * t, a.y + uy * t, 0.0);
  return kPlanLinesCut;
}

bool IsFittingAngle(const AcGeLinearEnt3d& first, const AcGeLinearEnt3d& second, double& angle, bool acceptAny) {
  angle = first.direction().angleTo(second.direction());
  // In this case the caller gets the angle as measured, not folded.
  if (acceptAny) return true;
  // pi and pi/2 as the library gives them: the angles between the X axis and its negative, and the X and Y axes;
  // measured once, not for every pair a route check tests.
  static const double pi = AcGeVector3d::kXAxis.angleTo(-AcGeVector3d::kXAxis);
  static const double halfPi = AcGeVector3d::kXAxis.angleTo(AcGeVector3d::kYAxis);
  double folded = angle;
  if (folded > pi || NearlyEqual(folded, pi, 0.001)) folded -= pi;
  // Folds an obtuse angle back by a right angle: 120 degrees becomes 30, which fits. The margin
  // keeps 90 degrees itself from folding to 0.
  if (folded > halfPi + 0.001) folded -= halfPi;
  angle = folded;
  if (NearlyEqual(folded, 0.0, 1e-6)) return true;
  for (double fitting : {pi / 12, pi / 6, pi / 4, halfPi}) {
    if (NearlyEqual(folded, fitting, 1e-4)) return true;
  }
  return false;
}

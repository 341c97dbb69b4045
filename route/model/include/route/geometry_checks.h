// The small numeric and geometric tests the route model shares: number and plan comparisons, the cut of two plan
// lines, and the angle test that decides whether two route segments can be joined by an available fitting.
#pragma once

#include "acge/linear_ent3d.h"
#include "acge/point3d.h"
#include "scene/point3d.h"

// True when |a - b| < tolerance.
bool NearlyEqual(double a, double b, double tolerance);

// True when both x and both y are NearlyEqual within 1e-4; z is ignored.
bool SamePlanPosition(const AcGePoint3d& a, const AcGePoint3d& b);
bool SamePlanPosition(const Point3D& a, const Point3D& b);

// Results of IntersectPlanLines. The numbers are fixed.
enum PlanLineCut : int {
  kPlanLinesCoincide = 1,  // the lines lie on each other
  kPlanLinesParallel = 2,  // parallel and apart: no cut
  kPlanLinesCut = 3,       // one cut point
};

// The cut of the line through a and b with the line through c and d, in the plan (z ignored). With u = b - a and
// w = d - c in x and y: den = u.y w.x - w.y u.x. When |den| < 1e-4 the result is kPlanLinesCoincide if the lines
// lie on each other (both remaining tests within 1e-4), else kPlanLinesParallel, and cut is untouched; otherwise
// cut = (a + u t) with z 0 and the result is kPlanLinesCut.
int IntersectPlanLines(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d, Point3D& cut);

// Whether two route lines meet at an angle for which a fitting exists. The angle between their directions (0 to
// pi) is written out; with acceptAny the result is true at once. Otherwise the angle is folded (pi taken off when
// it is above pi or within 0.001 of it, then pi/2 taken off when it is above pi/2 + 0.001), the folded value is
// written out, and the result is true when it is within 1e-6 of 0 or within 1e-4 of 15, 30, 45 or 90 degrees.
bool IsFittingAngle(const AcGeLinearEnt3d& first, const AcGeLinearEnt3d& second, double& angle, bool acceptAny);

/*
 * Stores a plane as a point and a unit normal and measures points against it. The other queries
 * all derive from signedDistanceTo, which is a true distance only because set scales the normal to
 * unit length.
 */
#include "acge/plane.h"

#include <cmath>

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  origin_ = origin;
  const double len = normal.length();
  // A zero normal is stored as the zero vector instead of being divided by zero; distances then
  // come out as 0 and closestPointTo returns the point itself.
  normal_ = len > 0.0 ? normal / len : AcGeVector3d::kIdentity;
  return *this;
}

// Positive on the side the normal points to, negative on the other.
double AcGePlane::signedDistanceTo(const AcGePoint3d& p) const { return (p - origin_).dotProduct(normal_); }

double AcGePlane::distanceTo(const AcGePoint3d& p) const { return std::fabs(signedDistanceTo(p)); }

AcGePoint3d AcGePlane::closestPointTo(const AcGePoint3d& p) const { return p - normal_ * signedDistanceTo(p); }

bool AcGePlane::isOn(const AcGePoint3d& p, const AcGeTol& tol) const { return distanceTo(p) <= tol.equalPoint(); }

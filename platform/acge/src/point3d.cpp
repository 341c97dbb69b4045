/*
 * Implements changes, comparison, transformation and projection of points in space. Distances to a
 * plane come from AcGePlane, whose unit normal the mirror and projection formulas rely on. The
 * methods that change the point return it, so calls can be chained.
 */
#include "acge/point3d.h"

#include <cmath>
#include <cstdlib>

#include "acge/matrix3d.h"
#include "acge/plane.h"

AcGePoint3d& AcGePoint3d::set(double xx, double yy, double zz) {
  x = xx;
  y = yy;
  z = zz;
  return *this;
}

double AcGePoint3d::operator[](std::size_t i) const {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  std::abort();
}

double& AcGePoint3d::operator[](std::size_t i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  std::abort();
}

AcGePoint3d& AcGePoint3d::operator+=(const AcGeVector3d& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}

AcGePoint3d& AcGePoint3d::operator-=(const AcGeVector3d& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  // A distance exactly at the tolerance still counts as equal, and a NaN coordinate makes the
  // points unequal.
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  // All three results are computed before set runs; storing x early would spoil the rows for y and
  // z.
  const double e = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z + m.entry[0][3];
  const double f = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z + m.entry[1][3];
  const double g = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z + m.entry[2][3];
  return set(e, f, g);
}

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& plane) {
  // One signed distance leads to the plane and a second to the far side. The distance is read
  // before the subtraction changes this point.
  return *this -= plane.normal() * (2.0 * plane.signedDistanceTo(*this));
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const { return plane.closestPointTo(*this); }

AcGePoint3d AcGePoint3d::project(const AcGePlane& plane, const AcGeVector3d& direction) const {
  const AcGeVector3d& n = plane.normal();
  const double dn = direction.dotProduct(n);
  // Scaling the limit by len makes the test depend on the angle to the plane and not on how long
  // direction is.
  const double len = direction.length();
  // A direction lying in the plane (within a relative 1e-12) never reaches it.
  if (len == 0.0 || n.isZeroLength() || std::fabs(dn) <= 1e-12 * len) return orthoProject(plane);
  // For the plane z = 0 with normal +Z, point (0, 0, 4) and direction (1, 0, -1), the factor is 4
  // / -1 = -4 and the result (4, 0, 0). Reversing or stretching direction gives the same point.
  return *this - direction * (plane.signedDistanceTo(*this) / dn);
}

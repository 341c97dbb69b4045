/*
 * Implements the arithmetic, measuring, comparison and transforms of a three-component double
 * vector. Members that change the vector work in place and return it, so calls chain; the const
 * ones hand back a new value. Normalising, angles and the tolerance tests are built on length and
 * cross product, and rotation goes through a matrix into transformBy.
 */
#include "acge/vector3d.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "acge/matrix3d.h"

AcGeVector3d& AcGeVector3d::set(double xx, double yy, double zz) {
  x = xx;
  y = yy;
  z = zz;
  return *this;
}

double AcGeVector3d::operator[](std::size_t i) const {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  std::abort();
}

double& AcGeVector3d::operator[](std::size_t i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  std::abort();
}

AcGeVector3d& AcGeVector3d::operator+=(const AcGeVector3d& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}

AcGeVector3d& AcGeVector3d::operator-=(const AcGeVector3d& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}

AcGeVector3d& AcGeVector3d::operator*=(double s) {
  x *= s;
  y *= s;
  z *= s;
  return *this;
}

AcGeVector3d& AcGeVector3d::operator/=(double s) {
  x /= s;
  y /= s;
  z /= s;
  return *this;
}

AcGeVector3d& AcGeVector3d::negate() {
  x = -x;
  y = -y;
  z = -z;
  return *this;
}

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const {
  return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  AcGeVector3d n = *this;
  return n.normalize(tol);
}

// A vector no longer than the tolerance stays exactly as it was, so only longer input comes out
// with unit length.
AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  const double len = length();
  if (len > tol.equalVector()) *this /= len;
  return *this;
}

// Crosses Z with the vector, or Y when x and y are both under 1/64 in magnitude. For (3, 4, 0), Z
// gives (-4, 3, 0), scaled to (-0.8, 0.6, 0). A zero vector yields kIdentity, as there is no
// length to divide by.
AcGeVector3d AcGeVector3d::perpVector() const {
  constexpr double kLimit = 1.0 / 64.0;
  const AcGeVector3d& axis = (std::fabs(x) < kLimit && std::fabs(y) < kLimit) ? kYAxis : kZAxis;
  const AcGeVector3d perp = axis.crossProduct(*this);
  const double len = perp.length();
  return len > 0.0 ? perp / len : kIdentity;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  // atan2 of the sine and cosine parts keeps its precision for nearly parallel and nearly opposite vectors, where
  // an arc cosine would lose it, and never leaves [0, pi].
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

// The side comes from ref against the cross product: from X to -Y about Z that product is -1, so
// pi/2 becomes 3 pi/2. A product of 0, as with a zero ref, keeps the unsigned angle.
double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const {
  const double a = angleTo(v);
  if (ref.dotProduct(crossProduct(v)) >= 0.0) return a;
  const double turned = 2.0 * std::numbers::pi - a;
  // For a tiny a the subtraction rounds back to 2 pi; 0 keeps the result below a full turn.
  return turned < 2.0 * std::numbers::pi ? turned : 0.0;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  AcGeMatrix3d m;
  m.setToRotation(angle, axis);
  return transformBy(m);
}

AcGeVector3d& AcGeVector3d::mirror(const AcGeVector3d& normalToPlane) {
  const double len = normalToPlane.length();
  if (len == 0.0) return *this;
  const AcGeVector3d n = normalToPlane / len;
  return *this -= n * (2.0 * dotProduct(n));
}

// The fourth column is left out, so translation has no effect. The sums are all formed before set
// because each reads the old x, y and z.
AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  const double e = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z;
  const double f = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z;
  const double g = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z;
  return set(e, f, g);
}

AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& planeNormal) const {
  const double nn = planeNormal.lengthSqrd();
  if (nn == 0.0) return *this;
  return *this - planeNormal * (dotProduct(planeNormal) / nn);
}

// Slides along projectDirection until the part along the normal is gone: (0, 0, 2) along (1, 0, 1)
// onto the XY plane has the ratio 2 / 1 and lands on (-2, 0, 0).
AcGeVector3d AcGeVector3d::project(const AcGeVector3d& planeNormal, const AcGeVector3d& projectDirection) const {
  const double dn = projectDirection.dotProduct(planeNormal);
  const double scale = projectDirection.length() * planeNormal.length();
  // A direction lying in the plane (within a relative 1e-12) has no projection along it.
  if (scale == 0.0 || std::fabs(dn) <= 1e-12 * scale) return orthoProject(planeNormal);
  return *this - projectDirection * (dotProduct(planeNormal) / dn);
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  // Must come first: normal() returns a vector this short unscaled, and two of them would then
  // compare as equal.
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  const AcGeVector3d a = normal(tol);
  const AcGeVector3d b = v.normal(tol);
  // The sum of the unit vectors vanishes for opposite directions, which the difference alone would
  // miss.
  return (a - b).length() <= tol.equalVector() || (a + b).length() <= tol.equalVector();
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

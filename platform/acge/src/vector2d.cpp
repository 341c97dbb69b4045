/*
 * Implements arithmetic, angles, transformation and tolerant comparison for plane vectors. The
 * compound operators go through set with finished values, so a vector may be its own operand.
 * Direction tests first discard vectors too short to have a direction, then compare unit vectors
 * from normal, which works on a copy through normalize.
 */
#include "acge/vector2d.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "acge/matrix2d.h"

AcGeVector2d& AcGeVector2d::set(double xx, double yy) {
  x = xx;
  y = yy;
  return *this;
}

double AcGeVector2d::operator[](std::size_t i) const {
  switch (i) {
    case 0: return x;
    case 1: return y;
  }
  std::abort();
}

double& AcGeVector2d::operator[](std::size_t i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
  }
  std::abort();
}

AcGeVector2d& AcGeVector2d::operator+=(const AcGeVector2d& v) { return set(x + v.x, y + v.y); }
AcGeVector2d& AcGeVector2d::operator-=(const AcGeVector2d& v) { return set(x - v.x, y - v.y); }
AcGeVector2d& AcGeVector2d::operator*=(double s) { return set(x * s, y * s); }
// There is no check for zero: dividing by it gives infinities or NaN.
AcGeVector2d& AcGeVector2d::operator/=(double s) { return set(x / s, y / s); }
AcGeVector2d& AcGeVector2d::negate() { return set(-x, -y); }

// hypot avoids the overflow or underflow that squaring very large or very small coordinates could
// cause.
double AcGeVector2d::length() const { return std::hypot(x, y); }

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  AcGeVector2d n = *this;
  return n.normalize(tol);
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
  const double len = length();
  // The same limit is used by the direction tests, so a vector that passes them does get unit
  // length here.
  if (len > tol.equalVector()) *this /= len;
  return *this;
}

double AcGeVector2d::angle() const {
  const double a = std::atan2(y, x);
  // atan2 gives -pi to pi, so the lower half plane needs a full turn added: (0, -1) goes from
  // -pi/2 to 3·pi/2.
  if (a >= 0.0) return a;
  const double turned = a + 2.0 * std::numbers::pi;
  // A tiny negative angle plus 2 pi can round to 2 pi itself, which would break the half-open
  // range.
  return turned < 2.0 * std::numbers::pi ? turned : 0.0;
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const {
  // The arguments are the cross and dot products, so neither vector has to be of unit length: (1,
  // 1) and (0, 2) give atan2(2, 2) = pi/4. fabs drops the sense of the turn.
  return std::fabs(std::atan2(x * v.y - y * v.x, dotProduct(v)));
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m) {
  // The translation column is left out, as a displacement does not depend on position.
  return set(m.entry[0][0] * x + m.entry[0][1] * y, m.entry[1][0] * x + m.entry[1][1] * y);
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  // Without this test two zero vectors would come back from normal unchanged and compare as
  // codirectional.
  if (length() <= tol.equalVector() || v.length() <= tol.equalVector()) return false;
  return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  if (length() <= tol.equalVector() || v.length() <= tol.equalVector()) return false;
  const AcGeVector2d a = normal(tol);
  const AcGeVector2d b = v.normal(tol);
  // The sum is near zero for opposite directions: (2, 0) and (-3, 0) become (1, 0) and (-1, 0),
  // which are parallel but not codirectional.
  return (a - b).length() <= tol.equalVector() || (a + b).length() <= tol.equalVector();
}

/*
 * Adds direction arithmetic to the coordinates inherited from Point3D: products, lengths, turning
 * and angles. AngleAround builds on AngleTo and Cross to give an angle its sense of rotation.
 */
#include "scene/vector3d.h"

#include <algorithm>
#include <cmath>

#include "scene/matrix4x4.h"

Vector3D Vector3D::Cross(const Vector3D& other) const {
  return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
}

double Vector3D::Length() const { return std::sqrt(x * x + y * y + z * z); }

Vector3D& Vector3D::Normalize() {
  const double length = Length();
  // A zero vector has no direction and stays zero.
  if (length != 0.0) *this *= 1.0 / length;
  return *this;
}

Vector3D& Vector3D::Negate() {
  Point3D::Negate();
  return *this;
}

Vector3D& Vector3D::operator*=(double factor) {
  x *= factor;
  y *= factor;
  z *= factor;
  return *this;
}

Vector3D Vector3D::Perpendicular() const {
  constexpr double kLimit = 1.0 / 64.0;
  // For a unit vector close to the Z axis, (-y, x, 0) would nearly vanish, so (z, 0, -x) is used:
  // (0, 0, 1) gives (1, 0, 0).
  Vector3D result = (std::fabs(x) < kLimit && std::fabs(y) < kLimit) ? Vector3D(z, 0.0, -x) : Vector3D(-y, x, 0.0);
  return result.Normalize();
}

Vector3D& Vector3D::Transform(const Matrix4x4& m) {
  // Leaves out the translation in e[12] to e[14], since moving a direction does not change it.
  const double* e = m.m;
  const double tx = e[0] * x + e[4] * y + e[8] * z;
  const double ty = e[1] * x + e[5] * y + e[9] * z;
  const double tz = e[2] * x + e[6] * y + e[10] * z;
  x = tx;
  y = ty;
  z = tz;
  return *this;
}

double Vector3D::AngleTo(const Vector3D& other) const {
  const double lengths = Length() * other.Length();
  if (lengths == 0.0) return 0.0;
  // Rounding can carry the cosine of nearly parallel vectors just outside [-1, 1], where acos has no value.
  return std::acos(std::clamp(Dot(other) / lengths, -1.0, 1.0));
}

double Vector3D::AngleAround(const Vector3D& other, const Vector3D& axis) const {
  const double angle = AngleTo(other);
  // Seen around Z, the angle from X to (0, -1, 0) is 3π/2: the cross product points against the
  // axis, so π/2 is taken from 2π.
  return axis.Dot(Cross(other)) < 0.0 ? 6.283185307179586 - angle : angle;
}

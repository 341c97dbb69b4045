// The scene library's 3-D direction or displacement: a Point3D with vector operations and no data of its own.
// Negate and Transform hide the point's; the types have no virtual operations, so a vector reached through a
// Point3D reference is transformed as a point (translation included).
#pragma once

#include "scene/point3d.h"

class Matrix4x4;

class Vector3D : public Point3D {
 public:
  // The unit vectors along X, Y and Z.
  static const Vector3D XAxis;
  static const Vector3D YAxis;
  static const Vector3D ZAxis;

  constexpr Vector3D() = default;
  constexpr Vector3D(double xx, double yy, double zz) : Point3D(xx, yy, zz) {}
  // The coordinates of a point.
  constexpr Vector3D(const Point3D& p) : Point3D(p) {}

  double Dot(const Vector3D& other) const { return x * other.x + y * other.y + z * other.z; }
  // this × other, as a new value.
  Vector3D Cross(const Vector3D& other) const;
  double Length() const;
  // Scales the vector to length 1; the zero vector has no direction and stays as it is.
  Vector3D& Normalize();
  Vector3D& Negate();
  Vector3D& operator*=(double factor);

  // A unit vector at right angles to this one: (z, 0, −x) normalised when |x| < 1/64 and |y| < 1/64, otherwise
  // (−y, x, 0) normalised. The zero vector gives the zero vector.
  Vector3D Perpendicular() const;
  // Replaces the vector by the upper-left 3×3 part of M times (x, y, z): rotation and scale, no translation.
  Vector3D& Transform(const Matrix4x4& m);

  // The angle between this vector and other, 0 to pi: the arc cosine of their normalised dot product, clamped to
  // [−1, 1] so that nearly parallel vectors give 0 or pi rather than no number. 0 when either is the zero vector.
  double AngleTo(const Vector3D& other) const;
  // The angle from this vector to other about axis, 0 to 2 pi: AngleTo(other), or 2 pi minus it when
  // axis · (this × other) is below 0.
  double AngleAround(const Vector3D& other, const Vector3D& axis) const;
};

inline constexpr Vector3D Vector3D::XAxis{1.0, 0.0, 0.0};
inline constexpr Vector3D Vector3D::YAxis{0.0, 1.0, 0.0};
inline constexpr Vector3D Vector3D::ZAxis{0.0, 0.0, 1.0};

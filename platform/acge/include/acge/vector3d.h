// A 3-D direction or displacement of the CAD geometry classes.
#pragma once

#include <cstddef>

#include "acge/tol.h"

class AcGeMatrix3d;

class AcGeVector3d {
 public:
  static const AcGeVector3d kIdentity;  // (0, 0, 0)
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  AcGeVector3d& set(double xx, double yy, double zz);

  // Coordinate i: 0 x, 1 y, 2 z (any other index is a programming error and stops the process).
  double operator[](std::size_t i) const;
  double& operator[](std::size_t i);

  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGeVector3d& operator+=(const AcGeVector3d& v);
  AcGeVector3d& operator-=(const AcGeVector3d& v);
  AcGeVector3d& operator*=(double s);
  AcGeVector3d& operator/=(double s);
  AcGeVector3d& negate();

  double length() const;
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  AcGeVector3d crossProduct(const AcGeVector3d& v) const;

  // The unit vector of the same direction. A vector not longer than tol.equalVector() has no direction: it is
  // returned (normalize: left) as it is.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);

  // A unit vector at right angles to this one, by the arbitrary axis rule: when |x| and |y| are both below 1/64
  // it is (Y axis × this) normalised, otherwise (Z axis × this) normalised, so a direction in the XY plane gets a
  // perpendicular in that plane, turned a quarter counter-clockwise. The zero vector gives the zero vector.
  AcGeVector3d perpVector() const;

  // The angle between this vector and v, from 0 to pi. 0 when either is the zero vector.
  double angleTo(const AcGeVector3d& v) const;
  // The angle from this vector to v measured counter-clockwise about ref, from 0 up to (not including) 2 pi:
  // angleTo(v) when ref · (this × v) >= 0, else 2 pi − angleTo(v).
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const;

  // Turns the vector counter-clockwise by angle (radians) about axis (right-hand rule). A zero axis turns nothing.
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  // Reflects the vector in the plane through the origin with the given normal.
  AcGeVector3d& mirror(const AcGeVector3d& normalToPlane);
  // Applies the matrix's linear part (its upper-left 3×3 block); translation does not move a vector.
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);

  // The vector with its component along planeNormal removed (orthogonal projection onto that plane).
  AcGeVector3d orthoProject(const AcGeVector3d& planeNormal) const;
  // The vector projected along projectDirection onto the plane with normal planeNormal. When the direction lies
  // in the plane (no projection along it exists) the result is the orthogonal projection.
  AcGeVector3d project(const AcGeVector3d& planeNormal, const AcGeVector3d& projectDirection) const;

  // Tolerant comparisons, all by tol.equalVector():
  // equal: the difference is not longer than the tolerance;
  // codirectional: after normalising, the two unit vectors are within the tolerance of each other;
  // parallel: codirectional with v or with −v;
  // perpendicular: after normalising, |dot product| is not above the tolerance.
  // A zero-length vector (not longer than the tolerance) is neither codirectional, parallel nor perpendicular to
  // anything.
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;

  // Equality within the global tolerance.
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }

inline constexpr AcGeVector3d AcGeVector3d::kIdentity{0.0, 0.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kXAxis{1.0, 0.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kYAxis{0.0, 1.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kZAxis{0.0, 0.0, 1.0};

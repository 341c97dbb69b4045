// A 3-D point of the CAD geometry classes.
#pragma once

#include <cstddef>

#include "acge/tol.h"
#include "acge/vector3d.h"

class AcGeMatrix3d;
class AcGePlane;

class AcGePoint3d {
 public:
  static const AcGePoint3d kOrigin;

  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  AcGePoint3d& set(double xx, double yy, double zz);

  // Coordinate i: 0 x, 1 y, 2 z (any other index is a programming error and stops the process).
  double operator[](std::size_t i) const;
  double& operator[](std::size_t i);

  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  AcGePoint3d& operator+=(const AcGeVector3d& v);
  AcGePoint3d& operator-=(const AcGeVector3d& v);

  // The same coordinates as a vector from the origin.
  AcGeVector3d asVector() const { return {x, y, z}; }

  double distanceTo(const AcGePoint3d& p) const;
  // Equal when not farther apart than tol.equalPoint().
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  // Equality within the global tolerance.
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }

  // Applies the matrix to (x, y, z, 1) and keeps the first three components: the bottom row of the matrix is not
  // used (the library's matrices are affine).
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  // Reflects the point in a plane.
  AcGePoint3d& mirror(const AcGePlane& plane);

  // The foot of the perpendicular from this point onto the plane.
  AcGePoint3d orthoProject(const AcGePlane& plane) const;
  // The point where the line through this point along direction meets the plane. When the direction lies in the
  // plane (the line never meets it, or lies in it) the result is the orthogonal projection.
  AcGePoint3d project(const AcGePlane& plane, const AcGeVector3d& direction) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline constexpr AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};

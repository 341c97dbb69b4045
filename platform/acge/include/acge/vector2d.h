// A 2-D direction or displacement of the CAD geometry classes.
#pragma once

#include <cstddef>

#include "acge/tol.h"

class AcGeMatrix2d;

class AcGeVector2d {
 public:
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  constexpr AcGeVector2d() = default;
  constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  AcGeVector2d& set(double xx, double yy);

  // Coordinate i: 0 x, 1 y (any other index is a programming error and stops the process).
  double operator[](std::size_t i) const;
  double& operator[](std::size_t i);

  AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-() const { return {-x, -y}; }
  AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  AcGeVector2d& operator+=(const AcGeVector2d& v);
  AcGeVector2d& operator-=(const AcGeVector2d& v);
  AcGeVector2d& operator*=(double s);
  AcGeVector2d& operator/=(double s);
  AcGeVector2d& negate();

  double length() const;
  double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  // As AcGeVector3d: a vector not longer than tol.equalVector() is returned (left) as it is.
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);

  // The angle from the X axis counter-clockwise to this vector, from 0 up to (not including) 2 pi; 0 for the zero
  // vector.
  double angle() const;
  // The angle between this vector and v, from 0 to pi; 0 when either is the zero vector.
  double angleTo(const AcGeVector2d& v) const;

  // Applies the matrix's linear part (its upper-left 2×2 block).
  AcGeVector2d& transformBy(const AcGeMatrix2d& m);

  // Tolerant comparisons by tol.equalVector(), with the meaning they have for AcGeVector3d.
  bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }

  double x = 0.0;
  double y = 0.0;
};

inline AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }

inline constexpr AcGeVector2d AcGeVector2d::kXAxis{1.0, 0.0};
inline constexpr AcGeVector2d AcGeVector2d::kYAxis{0.0, 1.0};

// A 2-D point of the CAD geometry classes.
#pragma once

#include <cstddef>

#include "acge/tol.h"
#include "acge/vector2d.h"

class AcGeMatrix2d;

class AcGePoint2d {
 public:
  static const AcGePoint2d kOrigin;

  constexpr AcGePoint2d() = default;
  constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  AcGePoint2d& set(double xx, double yy);

  // Coordinate i: 0 x, 1 y (any other index is a programming error and stops the process).
  double operator[](std::size_t i) const;
  double& operator[](std::size_t i);

  AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  AcGePoint2d& operator+=(const AcGeVector2d& v);
  AcGePoint2d& operator-=(const AcGeVector2d& v);

  AcGeVector2d asVector() const { return {x, y}; }

  double distanceTo(const AcGePoint2d& p) const;
  // Equal when not farther apart than tol.equalPoint().
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }

  // Applies the matrix to (x, y, 1) and keeps the first two components (the bottom row is not used).
  AcGePoint2d& transformBy(const AcGeMatrix2d& m);

  double x = 0.0;
  double y = 0.0;
};

inline constexpr AcGePoint2d AcGePoint2d::kOrigin{0.0, 0.0};

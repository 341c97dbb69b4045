/*
 * Implements changes, comparison and transformation of plane points. The compound operators and
 * transformBy pass finished values to set, so both new coordinates are computed from the old ones.
 */
#include "acge/point2d.h"

#include <cstdlib>

#include "acge/matrix2d.h"

AcGePoint2d& AcGePoint2d::set(double xx, double yy) {
  x = xx;
  y = yy;
  return *this;
}

double AcGePoint2d::operator[](std::size_t i) const {
  switch (i) {
    case 0: return x;
    case 1: return y;
  }
  // Stops the process in release builds too, where an assert would vanish.
  std::abort();
}

double& AcGePoint2d::operator[](std::size_t i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
  }
  std::abort();
}

AcGePoint2d& AcGePoint2d::operator+=(const AcGeVector2d& v) { return set(x + v.x, y + v.y); }
AcGePoint2d& AcGePoint2d::operator-=(const AcGeVector2d& v) { return set(x - v.x, y - v.y); }

double AcGePoint2d::distanceTo(const AcGePoint2d& p) const { return (*this - p).length(); }

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
  // Tolerant equality does not chain: with steps of 0.8e-10 and a tolerance of 1e-10, neighbours
  // are equal but the first and third points are not.
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m) {
  // The third column is added here, unlike for vectors, so translations move points.
  return set(m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2],
             m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2]);
}

/*
 * Gives the straight-line distance and the midpoint of two points.
 */
#include "scene/point_functions.h"

#include <cmath>

double Distance(const Point3D& a, const Point3D& b) {
  return std::sqrt(std::pow(a.z - b.z, 2) + std::pow(a.y - b.y, 2) + std::pow(a.x - b.x, 2));
}

// out may be a or b: each coordinate is read before it is written.
Point3D& MidPoint(const Point3D& a, const Point3D& b, Point3D& out) {
  out.x = (b.x + a.x) * 0.5;
  out.y = (b.y + a.y) * 0.5;
  out.z = (b.z + a.z) * 0.5;
  return out;
}

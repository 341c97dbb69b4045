/*
 * Converts points, vectors and matrices between the scene's types and the AcGe library's, value by
 * value and without any change of units or axes.
 */
#include "route/geometry_conversions.h"

#include <cstring>

Vector3D ToVector3d(const AcGeVector3d& v) { return {v.x, v.y, v.z}; }

Point3D ToPoint3d(const AcGePoint3d& p) { return {p.x, p.y, p.z}; }

AcGeVector3d VectorFromCoords(const Point3D& p) { return {p.x, p.y, p.z}; }

AcGePoint3d PointFromCoords(const Point3D& p) { return {p.x, p.y, p.z}; }

AcGeMatrix3d MatrixFromScene(const Matrix4x4& m) {
  // The copy moves raw bytes, so a change in either matrix's size must stop the build.
  static_assert(sizeof(AcGeMatrix3d::entry) == sizeof(Matrix4x4::m));
  AcGeMatrix3d result;
  std::memcpy(result.entry, m.m, sizeof result.entry);
  return result;
}

Matrix4x4 MatrixToScene(const AcGeMatrix3d& m) {
  Matrix4x4 result;
  std::memcpy(result.m, m.entry, sizeof result.m);
  return result;
}

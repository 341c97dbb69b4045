// The transform that carries shapes built in the XY plane about the origin into the frame (origin, X', Y', Z').
#pragma once

#include "scene/matrix4x4.h"

inline Matrix4x4 PlaneFrame(const Point3D& origin, const Vector3D& x, const Vector3D& y, const Vector3D& z) {
  Matrix4x4 m;
  m.SetView({Point3D(), Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis, origin, x, y, z});
  return m;
}

// The frame of a circle or arc: X' = the normal's perpendicular, Y' = normal x X', Z' = normal.
inline Matrix4x4 CurvePlane(const Point3D& centre, const Vector3D& normal) {
  const Vector3D x = normal.Perpendicular();
  return PlaneFrame(centre, x, normal.Cross(x), normal);
}

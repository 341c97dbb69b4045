// Distance and midpoint of two points, as the scene library and the route design module compute them.
#pragma once

#include "scene/point3d.h"

// The square root of (az - bz)^2 + (ay - by)^2 + (ax - bx)^2, summed in that order.
double Distance(const Point3D& a, const Point3D& b);
// out = ((bx + ax) * 0.5, (by + ay) * 0.5, (bz + az) * 0.5); answers out.
Point3D& MidPoint(const Point3D& a, const Point3D& b, Point3D& out);

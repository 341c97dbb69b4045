/*
 * Appends an arc's points to the contour, refusing an arc whose two angles nearly coincide.
 */
#include "scene/gl_contour.h"

#include <cmath>

#include "scene/gl_arc.h"

bool GLContour::AddArc(GLArc& arc) {
  const double* angles = arc.StartAngle();
  if (std::fabs(angles[1] - angles[0]) < 1e-10) return false;
  GLArray<Point3D> points(0, 10);
  arc.GetPoints(points);
  return points_.Append(points);
}

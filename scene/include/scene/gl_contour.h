// One closed loop of a filled outline: its points in order and whether the tessellator is to take it as an inner
// loop.
#pragma once

#include <cstdint>

#include "scene/gl_array.h"
#include "scene/point3d.h"

class GLArc;

class GLContour {
 public:
  GLContour() = default;
  virtual ~GLContour() = default;

  void AddPoint(const Point3D& point) { points_.InsertAt(points_.GetCount(), point); }
  // Appends the arc's points. False, with nothing added, for an arc whose end angle lies within 1e-10 of its start.
  bool AddArc(GLArc& arc);

  const GLArray<Point3D>& GetPoints() const { return points_; }
  bool IsInterior() const { return interior_; }
  void SetInterior(bool interior) { interior_ = interior; }

 private:
  GLArray<Point3D> points_{0, 10};
  bool interior_ = false;
};

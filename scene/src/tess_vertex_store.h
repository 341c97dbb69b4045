// The vertices the GLU tessellator makes where edges cross, kept for one tessellation run. The tessellator may
// use a combined vertex after later ones were made, so a stored point never moves: the store hands out addresses
// that stay valid until it is destroyed.
#pragma once

#include <GL/gl.h>

#include <deque>

#include "scene/point3d.h"

class TessVertexStore {
 public:
  // Stores the point and answers its address.
  Point3D* Add(const GLdouble coords[3]) { return &points_.emplace_back(coords[0], coords[1], coords[2]); }
  std::size_t GetCount() const { return points_.size(); }

 private:
  std::deque<Point3D> points_;
};

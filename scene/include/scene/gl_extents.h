// An axis-aligned bounding box given by its max and min corners. The empty box has the max corner at the most
// negative double and the min corner at the most positive one in every coordinate, so that the first point or box
// added replaces both corners.
#pragma once

#include "scene/point3d.h"

class Matrix4x4;

class GLExtents {
 public:
  // The empty box.
  GLExtents();
  GLExtents(const GLExtents&) = default;
  GLExtents& operator=(const GLExtents&) = default;
  virtual ~GLExtents() = default;

  // Back to the empty box.
  void SetEmpty();
  // For each coordinate on its own: one above the max corner's replaces it, one below the min corner's replaces it.
  void AddPoint(const Point3D& point);
  // The same with the other box's max and min corners.
  void Union(const GLExtents& box);
  // Copy a corner out and answer the out point.
  Point3D& GetMax(Point3D& out) const;
  Point3D& GetMin(Point3D& out) const;
  // Transforms both corners as points. The corners are not sorted again: use it only with matrices that keep the
  // axis directions (a positive scale and a translation).
  void Transform(const Matrix4x4& matrix);

  // Both corners exactly equal; an empty box equals a freshly made one.
  bool operator==(const GLExtents& other) const { return max_ == other.max_ && min_ == other.min_; }

 private:
  // Each coordinate of the maximum raised to `high`'s, of the minimum lowered to `low`'s.
  void Widen(const Point3D& high, const Point3D& low);

  Point3D max_;
  Point3D min_;
};

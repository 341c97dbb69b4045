/*
 * Keeps an axis-aligned box as a highest and a lowest corner. Points and other boxes both go
 * through Widen, which moves a bound outwards and never inwards.
 */
#include "scene/gl_extents.h"

#include <limits>

#include "scene/matrix4x4.h"

namespace {

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();

// A coordinate raised to a higher one, lowered to a lower one (a NaN moves neither).
void Raise(double& bound, double value) {
  if (value > bound) bound = value;
}
void Lower(double& bound, double value) {
  if (value < bound) bound = value;
}

}  // namespace

GLExtents::GLExtents() { SetEmpty(); }

void GLExtents::Widen(const Point3D& high, const Point3D& low) {
  Raise(max_.x, high.x);
  Raise(max_.y, high.y);
  Raise(max_.z, high.z);
  Lower(min_.x, low.x);
  Lower(min_.y, low.y);
  Lower(min_.z, low.z);
}

void GLExtents::SetEmpty() {
  // The empty box is inside out, so the first value replaces both bounds: adding x = 5 makes both
  // the highest and the lowest x 5.
  max_ = Point3D(kLowest, kLowest, kLowest);
  min_ = Point3D(kHighest, kHighest, kHighest);
}

void GLExtents::AddPoint(const Point3D& point) { Widen(point, point); }

// Joining an empty box changes nothing, as its reversed bounds cannot pass those held here.
void GLExtents::Union(const GLExtents& box) { Widen(box.max_, box.min_); }

Point3D& GLExtents::GetMax(Point3D& out) const { return out = max_; }

Point3D& GLExtents::GetMin(Point3D& out) const { return out = min_; }

void GLExtents::Transform(const Matrix4x4& matrix) {
  max_.Transform(matrix);
  min_.Transform(matrix);
}

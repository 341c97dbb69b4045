#include "scene/gl_extents.h"

#include <limits>

#include "scene/matrix4x4.h"

namespace {

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();

}  // namespace

GLExtents::GLExtents() { SetEmpty(); }

void GLExtents::SetEmpty() {
  max_ = Point3D(kLowest, kLowest, kLowest);
  min_ = Point3D(kHighest, kHighest, kHighest);
}

void GLExtents::AddPoint(const Point3D& point) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (point[i] > max_[i]) max_[i] = point[i];
    if (point[i] < min_[i]) min_[i] = point[i];
  }
}

void GLExtents::Union(const GLExtents& box) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (box.max_[i] > max_[i]) max_[i] = box.max_[i];
    if (box.min_[i] < min_[i]) min_[i] = box.min_[i];
  }
}

Point3D& GLExtents::GetMax(Point3D& out) const { return out = max_; }

Point3D& GLExtents::GetMin(Point3D& out) const { return out = min_; }

void GLExtents::Transform(const Matrix4x4& matrix) {
  max_.Transform(matrix);
  min_.Transform(matrix);
}

// A circle, drawn as a closed line loop of segment-count points in the plane through the centre with the given
// normal. The tessellation is made on the first drawing or extents request and kept.
#pragma once

#include "scene/gl_array.h"
#include "scene/gl_entity.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLCircle : public GLEntity {
 public:
  GLCircle() = default;
  // Fewer than 3 segments become 3.
  GLCircle(const Point3D& centre, const Vector3D& normal, double radius, std::int32_t color, std::int32_t segments);

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  // Nothing to write or read: both answer false.
  bool Write(GLIstream& stream) const override;
  bool Read(GLIstream& stream) override;
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }
  void Transform(const Matrix4x4& matrix) override;

  const GLArray<Point3D>& GetTessellation() const { return points_; }

  static GLClass* ClassRecord();

 private:
  void Tessellate();

  Point3D centre_;
  Vector3D normal_;
  double radius_ = 0.0;
  std::int32_t segments_ = 64;
  std::int32_t color_ = 0;
  GLArray<Point3D> points_{0, 10};
};

// An elliptical arc, drawn as a line strip: first semi-axis along the major axis (its length), second semi-axis =
// ratio x the first, from the start to the end angle, in the plane through the centre with the given normal.
#pragma once

#include "scene/gl_array.h"
#include "scene/gl_entity.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLEllipse : public GLEntity {
 public:
  GLEllipse() = default;
  GLEllipse(const Point3D& centre, const Vector3D& majorAxis, const Vector3D& normal, double ratio, std::int32_t color,
            double startAngle, double endAngle, std::int32_t segments);

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }

  const GLArray<Point3D>& GetTessellation() const { return points_; }

  static GLClass* ClassRecord();

 private:
  // Fewer than 2 segments give no points.
  void Tessellate();

  Point3D centre_;
  Vector3D majorAxis_{1.0, 0.0, 0.0};
  Vector3D normal_{0.0, 0.0, 1.0};
  double ratio_ = 1.0;
  double startAngle_ = 0.0;
  double endAngle_ = 6.283185307179586;
  std::int32_t segments_ = 64;
  std::int32_t color_ = 0;
  GLArray<Point3D> points_{0, 10};
};

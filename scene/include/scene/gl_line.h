// A line between two points, each end in its own colour index.
#pragma once

#include "scene/gl_entity.h"
#include "scene/point3d.h"

class GLLine : public GLEntity {
 public:
  GLLine() = default;
  // Both ends in the one colour.
  GLLine(const Point3D& p0, const Point3D& p1, std::int32_t color);

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  // Point 0, point 1 (3 doubles each), colour 0, colour 1 (4 bytes each). False when the stream refuses a value
  // (the rest is not written).
  bool Write(GLIstream& stream) const override;
  bool Read(GLIstream& stream) override;
  GLExtents& GetExtents(GLExtents& out) override;
  // Both ends.
  void SetColor(std::int32_t color) override;
  // Colour 0.
  std::int32_t GetColor() const override { return color_[0]; }
  void Transform(const Matrix4x4& matrix) override;

  void SetEndColors(std::int32_t color0, std::int32_t color1);
  const Point3D& GetPoint(int end) const { return point_[end == 0 ? 0 : 1]; }
  // Moves both ends.
  void SetPoints(const Point3D& p0, const Point3D& p1) {
    point_[0] = p0;
    point_[1] = p1;
  }

  static GLClass* ClassRecord();

 private:
  std::int32_t color_[2] = {0, 0};  // first, on the cache line of the entity's own fields
  Point3D point_[2];
};

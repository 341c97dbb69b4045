// A point marker of constant size on the screen: size is in pixels, scaled by the owner scene's pixel size. The
// shape depends on the kind (see Shape). The marker lies in the plane (X' right, Y' up, Z' normal) through its
// position.
//
// It counts in the scene extents only while its extents flag is set and it is not hidden; it then contributes the
// four corners (+-h, +-h) of its cross shape, h = pixel size x size / 2.
#pragma once

#include <vector>

#include "scene/gl_entity.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLSelectPoint : public GLEntity {
 public:
  // The kinds with a shape of their own; any other kind is a cross.
  static constexpr std::int32_t kTick = 2;
  static constexpr std::int32_t kTriangle = 500;  // as kind 3
  static constexpr std::int32_t kDisc = 501;      // as kind 32
  static constexpr std::int32_t kFlag = 502;
  static constexpr std::int32_t kChevrons = 503;

  // One primitive of a shape, in the marker's plane (z = 0) before it is carried into place.
  struct Primitive {
    unsigned int mode;  // GL_LINES, GL_LINE_STRIP, GL_LINE_LOOP or GL_TRIANGLE_FAN
    std::vector<Point3D> points;
  };

  // At the origin in the world axes, colour 0, size 0.
  explicit GLSelectPoint(std::int32_t kind = 0) : kind_(kind) {}
  GLSelectPoint(const Point3D& position, std::int32_t color, double size, std::int32_t kind, const Vector3D& x,
                const Vector3D& y, const Vector3D& z);

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  // Position (3 doubles) and colour (4 bytes); false when the stream refuses a value (the rest is not written).
  bool Write(GLIstream& stream) const override;
  bool Read(GLIstream& stream) override;
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }
  // The position as a point, the axes as vectors.
  void Transform(const Matrix4x4& matrix) override;

  void SetPosition(const Point3D& position) { position_ = position; }
  const Point3D& GetPosition() const { return position_; }
  void SetSize(double size) { size_ = size; }
  double GetSize() const { return size_; }
  std::int32_t GetKind() const { return kind_; }
  // The marker's plane axes: 0 is X' (the direction of what it marks), 1 is Y', 2 is Z'; any other index is Z'.
  const Vector3D& GetAxis(int index) const { return index == 0 ? axisX_ : index == 1 ? axisY_ : axisZ_; }
  void SetAxis(int index, const Vector3D& axis) { (index == 0 ? axisX_ : index == 1 ? axisY_ : axisZ_) = axis; }
  // The extents flag: nonzero makes the marker count in the scene extents.
  void SetFlag(unsigned char flag) { countsInExtents_ = flag != 0; }
  bool CountsInExtents() const { return countsInExtents_; }

  // The shape for a kind at a pixel size, in the marker's plane; highlighted polygons are outlines.
  static std::vector<Primitive> Shape(std::int32_t kind, double pixelSize, double size, bool highlighted);

  static GLClass* ClassRecord();

 private:
  // What a pass over many entities reads (the colour, whether it counts in the extents) lies first, on the cache
  // line of the entity's own fields.
  std::int32_t color_ = 0;
  std::int32_t kind_ = 0;
  bool countsInExtents_ = false;
  Point3D position_;
  double size_ = 0.0;
  Vector3D axisX_ = Vector3D::XAxis;
  Vector3D axisY_ = Vector3D::YAxis;
  Vector3D axisZ_ = Vector3D::ZAxis;
};

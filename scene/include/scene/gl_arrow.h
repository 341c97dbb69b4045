// A filled arrow of constant size on the screen: length is in pixels, scaled by the owner scene's pixel size. Its
// head is a triangle and its shaft a quadrilateral in the plane (X', Y', Z') through its position, turned by an
// angle about Z'. Direction 1: the tip lies at the position and the body extends along +X'; 0: the tail lies at
// the position and the tip along +X'.
//
// It counts in the scene extents only while its extents flag is set and it is not hidden.
#pragma once

#include <array>

#include "scene/gl_entity.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLArrow : public GLEntity {
 public:
  GLArrow() = default;
  GLArrow(const Point3D& position, std::int32_t color, double length, const Vector3D& x, const Vector3D& y,
          const Vector3D& z, double angle, unsigned char direction);

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  // Position (3 doubles), colour (4 bytes), length, angle (doubles), direction (1 byte); false when the stream
  // refuses a value (the rest is not written).
  bool Write(GLIstream& stream) const override;
  bool Read(GLIstream& stream) override;
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }

  // Moves the arrow: its tip (direction 1) or tail (direction 0) goes to the point.
  void SetPosition(const Point3D& position) { position_ = position; }
  const Point3D& GetPosition() const { return position_; }
  double GetLength() const { return length_; }
  void SetLength(double length) { length_ = length; }
  void SetAngle(double angle) { angle_ = angle; }
  // The extents flag: nonzero makes the arrow count in the scene extents.
  void SetFlag(unsigned char flag) { countsInExtents_ = flag != 0; }
  bool CountsInExtents() const { return countsInExtents_; }

  // The seven points in world terms at a pixel size: head s0, s1, s2 and shaft s3, s4, s5, s6.
  std::array<Point3D, 7> Points(double pixelSize) const;

  static GLClass* ClassRecord();

 private:
  // What a pass over many entities reads (the colour, whether it counts in the extents) lies first, on the cache
  // line of the entity's own fields.
  std::int32_t color_ = 0;
  unsigned char direction_ = 1;
  bool countsInExtents_ = false;
  Point3D position_;
  Vector3D axisX_ = Vector3D::XAxis;
  Vector3D axisY_ = Vector3D::YAxis;
  Vector3D axisZ_ = Vector3D::ZAxis;
  double length_ = 0.0;
  double angle_ = 0.0;
};

// A circular arc, drawn as a line strip of its tessellation: segment-count points from the start angle to the end
// angle, counter-clockwise (GL_CCW) or clockwise (GL_CW), in the plane through the centre with the given normal.
// The tessellation is made on the first drawing or extents request and kept.
#pragma once

#include "scene/gl_array.h"
#include "scene/gl_entity.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLArc : public GLEntity {
 public:
  static constexpr std::int32_t kCounterClockwise = 0x901;  // GL_CCW
  static constexpr std::int32_t kClockwise = 0x900;         // GL_CW

  GLArc() = default;
  // Counter-clockwise in the XY plane.
  GLArc(const Point3D& centre, double radius, double startAngle, double endAngle, std::int32_t color,
        std::int32_t segments);
  // From a bulge between two points in a plane with normal (0, 0, 1): included angle 4 atan(bulge), clockwise for
  // a negative bulge. A bulge of 0 (a straight segment) has no centre: the arc then has radius 0 and draws
  // nothing.
  GLArc(const Point3D& p1, const Point3D& p2, double bulge, std::int32_t color, std::int32_t segments);
  // True when a bulge bends nothing that can be drawn: 0, not a number, or an arc so flat (or so nearly a whole
  // circle) that its centre lies further out than double precision can place points; the segment is straight and
  // the arc made from it draws nothing.
  static bool IsStraightBulge(double bulge);

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }
  // Carries the tessellated points only.
  void Transform(const Matrix4x4& matrix) override;

  // Makes the tessellation into points (replacing what was there). Fewer than 2 segments give no points.
  void Tessellate(GLArray<Point3D>& points) const;
  const GLArray<Point3D>& GetTessellation() const { return points_; }
  // The arc's points: a copy of the kept tessellation, or a fresh one (not kept) when there is none yet.
  void GetPoints(GLArray<Point3D>& out) const;

  const Point3D& GetCentre() const { return centre_; }
  double GetRadius() const { return radius_; }
  double GetStartAngle() const { return startAngle_; }
  double GetEndAngle() const { return endAngle_; }
  // The start angle; the end angle is the next double.
  double* StartAngle() { return &startAngle_; }
  std::int32_t GetDirection() const { return direction_; }
  void SetNormal(const Vector3D& normal) { normal_ = normal; }

  static GLClass* ClassRecord();

 private:
  Point3D centre_;
  Vector3D normal_{0.0, 0.0, 1.0};
  double radius_ = 0.0;
  double startAngle_ = 0.0;
  double endAngle_ = 0.0;
  std::int32_t segments_ = 32;
  std::int32_t color_ = 0;
  GLArray<Point3D> points_{0, 10};
  std::int32_t direction_ = kCounterClockwise;
};

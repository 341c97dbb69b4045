/*
 * Draws a flat arrow made of a triangular head and a rectangular shaft, sized by length_ times the
 * owner's pixel size. Points computes the corners afresh on each call, and Draw and GetExtents
 * both use it, so the box follows the current pixel size. The stream holds position, colour,
 * length, angle and direction; the axes are not in it, so Read leaves them as they are.
 */
#include "scene/gl_arrow.h"

#include <GL/gl.h>

#include "entity_color.h"
#include "line_drawing_state.h"
#include "plane_frame.h"
#include "scene/gl_istream.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"

GLArrow::GLArrow(const Point3D& position, std::int32_t color, double length, const Vector3D& x, const Vector3D& y,
                 const Vector3D& z, double angle, unsigned char direction)
    : color_(color),
      direction_(direction),
      position_(position),
      axisX_(x),
      axisY_(y),
      axisZ_(z),
      length_(length),
      angle_(angle) {}

GLClass* GLArrow::GetClass() const { return ClassRecord(); }

GLClass* GLArrow::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLArrow); }

// Lays the arrow along its own X axis: entries 0 to 2 are the head, 3 to 6 the shaft in outline
// order for GL_QUADS. With pixelSize 0.5 and length_ 60, l = 30 and w = 10: a head 10 long and 20
// wide, a shaft 20 long and 10 wide.
std::array<Point3D, 7> GLArrow::Points(double pixelSize) const {
  const double l = pixelSize * length_;
  const double w = l / 3.0;
  std::array<Point3D, 7> s;
  // Direction 1 puts the tip at the local origin; any other value puts the tail there and the tip
  // at l.
  if (direction_ == 1) {
    s = {Point3D(0, 0, 0),      Point3D(w, w, 0),      Point3D(w, -w, 0),   Point3D(w, w / 2, 0),
         Point3D(w, -w / 2, 0), Point3D(l, -w / 2, 0), Point3D(l, w / 2, 0)};
  } else {
    s = {Point3D(l, 0, 0),          Point3D(l - w, -w, 0), Point3D(l - w, w, 0), Point3D(l - w, w / 2, 0),
         Point3D(l - w, -w / 2, 0), Point3D(0, -w / 2, 0), Point3D(0, w / 2, 0)};
  }
  Matrix4x4 rotation;
  rotation.SetRotationZ(angle_);
  const Matrix4x4 plane = PlaneFrame(position_, axisX_, axisY_, axisZ_);
  // The turn by angle_ must come first, while the corners are still in the arrow's own plane;
  // after the placement it would swing them about the world Z axis.
  for (Point3D& p : s) p.Transform(rotation).Transform(plane);
  return s;
}

void GLArrow::Draw(int, GLMatLib* matLib) {
  if (IsHidden()) return;
  const std::array<Point3D, 7> s = Points(OwnerPixelSize());
  FillPolygonState fill;
  LineDrawingState lighting(0.0f);
  ApplyEntityColor(matLib, color_);
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 3; ++i) glVertex3dv(ModelPoint(s[static_cast<std::size_t>(i)], GetOwner()));
  glEnd();
  glBegin(GL_QUADS);
  for (int i = 3; i < 7; ++i) glVertex3dv(ModelPoint(s[static_cast<std::size_t>(i)], GetOwner()));
  glEnd();
}

bool GLArrow::Write(GLIstream& stream) const {
  return position_.Write(stream) && stream.WriteUInt32(static_cast<std::uint32_t>(color_)) &&
         stream.WriteDouble(length_) && stream.WriteDouble(angle_) && stream.WriteChar(static_cast<char>(direction_));
}

bool GLArrow::Read(GLIstream& stream) {
  position_.Read(stream);
  std::uint32_t color = 0;
  if (stream.ReadUInt32(color)) color_ = static_cast<std::int32_t>(color);
  stream.ReadDouble(length_);
  stream.ReadDouble(angle_);
  char direction = 0;
  if (stream.ReadChar(direction)) direction_ = static_cast<unsigned char>(direction);
  return true;
}

GLExtents& GLArrow::GetExtents(GLExtents& out) {
  out.SetEmpty();
  // An arrow can be drawn and still stay out of the box, through countsInExtents_.
  if (IsHidden() || !countsInExtents_) return out;
  for (const Point3D& p : Points(OwnerPixelSize())) out.AddPoint(p);
  return out;
}

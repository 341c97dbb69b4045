/*
 * Draws a marker at a point, flat in the plane given by its axes, and supplies its bounding box,
 * stream form and transformation. Shape turns a kind into outlines about the origin, PlaneFrame
 * carries them to the position, and Draw then passes the points through ModelPoint. The size is
 * multiplied by OwnerPixelSize at each call, so no scaled size is stored that could go stale.
 */
#include "scene/gl_select_point.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "entity_color.h"
#include "line_drawing_state.h"
#include "plane_frame.h"
#include "scene/gl_istream.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"

namespace {

// A regular polygon's kind is its own corner count, 3 to 8; 32 corners serve for the disc.
bool IsPolygonKind(std::int32_t kind) { return (kind >= 3 && kind <= 8) || kind == 32; }

// The first corner lies on +X and the others follow counterclockwise: 4 corners at radius 2 give
// (2, 0), (0, 2), (-2, 0) and (0, -2), up to rounding.
std::vector<Point3D> RegularPolygon(std::int32_t corners, double radius) {
  std::vector<Point3D> points;
  for (std::int32_t i = 0; i < corners; ++i) {
    const double a = i * 2.0 * std::numbers::pi / corners;
    points.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0);
  }
  return points;
}

}  // namespace

GLSelectPoint::GLSelectPoint(const Point3D& position, std::int32_t color, double size, std::int32_t kind,
                             const Vector3D& x, const Vector3D& y, const Vector3D& z)
    : color_(color), kind_(kind), position_(position), size_(size), axisX_(x), axisY_(y), axisZ_(z) {}

GLClass* GLSelectPoint::GetClass() const { return ClassRecord(); }

GLClass* GLSelectPoint::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLSelectPoint); }

// With pixelSize 0.5 and size 8, a is 4 and h is 2: a tick runs from y 2 to -2, and the flag's
// triangle spans y 2.67 to 4. A kind that no branch takes ends as the diagonal cross.
std::vector<GLSelectPoint::Primitive> GLSelectPoint::Shape(std::int32_t kind, double pixelSize, double size,
                                                           bool highlighted) {
  const double h = pixelSize * size * 0.5;
  const double a = pixelSize * size;
  if (kind == kTriangle) kind = 3;
  if (kind == kDisc) kind = 32;
  if (kind == kTick) return {{GL_LINE_STRIP, {{0, h, 0}, {0, -h, 0}}}};
  if (IsPolygonKind(kind)) {
    return {{highlighted ? static_cast<unsigned int>(GL_LINE_LOOP) : static_cast<unsigned int>(GL_TRIANGLE_FAN),
             RegularPolygon(kind, h)}};
  }
  if (kind == kFlag) {
    return {{GL_LINES, {{0, -a / 6, 0}, {0, a / 6, 0}}},
            {GL_LINE_LOOP, {{-a / 2, 2 * a / 3, 0}, {-a / 2, a, 0}, {a / 2, 2 * a / 3, 0}}}};
  }
  if (kind == kChevrons) {
    return {{GL_LINE_STRIP, {{-h, h, 0}, {0, 0, 0}, {-h, -h, 0}}}, {GL_LINE_STRIP, {{0, h, 0}, {h, 0, 0}, {0, -h, 0}}}};
  }
  return {{GL_LINES, {{-h, -h, 0}, {h, h, 0}, {-h, h, 0}, {h, -h, 0}}}};
}

void GLSelectPoint::Draw(int, GLMatLib* matLib) {
  // The colour goes first: a refused one throws before glBegin and before any state is changed.
  ApplyEntityColor(matLib, color_);
  // Shape maps only its own copy of the kind, so the mapping is repeated here. The two must agree,
  // or a polygon would be drawn without its fill mode.
  const bool polygon = IsPolygonKind(kind_ == kTriangle ? 3 : kind_ == kDisc ? 32 : kind_);
  const bool filled = polygon && !IsHighlighted();
  // Polygons keep the line width; every other shape is drawn with the line width of lines.
  LineDrawingState state(polygon ? 0.0f : GetDrawnLineWidth());
  const Matrix4x4 plane = PlaneFrame(position_, axisX_, axisY_, axisZ_);
  GLint polygonModes[2] = {GL_FILL, GL_FILL};
  if (filled) {
    // Front and back modes may differ, so both are saved and later restored one by one.
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  for (const Primitive& primitive : Shape(kind_, OwnerPixelSize(), size_, IsHighlighted())) {
    glBegin(primitive.mode);
    for (Point3D p : primitive.points) glVertex3dv(ModelPoint(p.Transform(plane), GetOwner()));
    glEnd();
  }
  if (filled) {
    glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonModes[0]));
    glPolygonMode(GL_BACK, static_cast<GLenum>(polygonModes[1]));
  }
}

bool GLSelectPoint::Write(GLIstream& stream) const {
  return position_.Write(stream) && stream.WriteUInt32(static_cast<std::uint32_t>(color_));
}

bool GLSelectPoint::Read(GLIstream& stream) {
  position_.Read(stream);
  std::uint32_t color = 0;
  if (stream.ReadUInt32(color)) color_ = static_cast<std::int32_t>(color);
  return true;
}

GLExtents& GLSelectPoint::GetExtents(GLExtents& out) {
  out.SetEmpty();
  // A hidden or uncounted marker leaves the box empty.
  if (IsHidden() || !countsInExtents_) return out;
  const double h = OwnerPixelSize() * size_ * 0.5;
  const Matrix4x4 plane = PlaneFrame(position_, axisX_, axisY_, axisZ_);
  // Two opposite corners are not enough: with the plane turned by 45 degrees they would give a box
  // without width.
  for (Point3D corner : {Point3D(-h, -h, 0), Point3D(h, h, 0), Point3D(-h, h, 0), Point3D(h, -h, 0)}) {
    out.AddPoint(corner.Transform(plane));
  }
  return out;
}

void GLSelectPoint::Transform(const Matrix4x4& matrix) {
  position_.Transform(matrix);
  axisX_.Transform(matrix);
  axisY_.Transform(matrix);
  axisZ_.Transform(matrix);
}

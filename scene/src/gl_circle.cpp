/*
 * Approximates a circle by a ring of points in the plane given by its centre and normal. The ring
 * is computed when Draw or GetExtents finds points_ empty, and from then on it is what is drawn,
 * measured and transformed. Circles are not streamed: Write and Read answer false.
 */
#include "scene/gl_circle.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "curve_drawing.h"
#include "plane_frame.h"
#include "scene/gl_object_init.h"

namespace {

constexpr std::int32_t kMinSegments = 3;
constexpr std::int32_t kDefaultSegments = 32;

}  // namespace

GLCircle::GLCircle(const Point3D& centre, const Vector3D& normal, double radius, std::int32_t color,
                   std::int32_t segments)
    : centre_(centre),
      normal_(normal),
      radius_(radius),
      segments_(segments < kMinSegments ? kMinSegments : segments),
      color_(color) {}

GLClass* GLCircle::GetClass() const { return ClassRecord(); }

GLClass* GLCircle::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLCircle); }

bool GLCircle::Write(GLIstream&) const { return false; }

bool GLCircle::Read(GLIstream&) { return false; }

void GLCircle::Tessellate() {
  // A count of zero would divide by zero in the next step.
  if (segments_ <= 0) segments_ = kDefaultSegments;
  // Divided by the full count because GL_LINE_LOOP closes the ring itself: 32 segments give 32
  // points 11.25° apart, the first not repeated.
  const double step = 2.0 * std::numbers::pi / segments_;
  const Matrix4x4 plane = CurvePlane(centre_, normal_);
  if (!points_.SetSize(segments_)) return;
  for (std::int32_t i = 0; i < segments_; ++i) {
    Point3D p(radius_ * std::cos(i * step), radius_ * std::sin(i * step), 0.0);
    points_[i] = p.Transform(plane);
  }
}

void GLCircle::Draw(int, GLMatLib* matLib) {
  if (points_.GetCount() == 0) Tessellate();
  DrawCurve(*this, points_, GL_LINE_LOOP, color_, matLib);
}

GLExtents& GLCircle::GetExtents(GLExtents& out) {
  if (points_.GetCount() == 0) Tessellate();
  return CurveExtents(points_, out);
}

void GLCircle::Transform(const Matrix4x4& matrix) {
  for (std::int32_t i = 0; i < points_.GetCount(); ++i) points_[i].Transform(matrix);
}

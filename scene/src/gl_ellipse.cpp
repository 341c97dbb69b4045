/*
 * Draws an ellipse or an arc of one as a line strip. Draw and GetExtents both work from points_,
 * which Tessellate fills on first need from the centre, axes and angles.
 */
#include "scene/gl_ellipse.h"

#include <GL/gl.h>

#include <cmath>

#include "curve_drawing.h"
#include "plane_frame.h"
#include "scene/gl_object_init.h"

GLEllipse::GLEllipse(const Point3D& centre, const Vector3D& majorAxis, const Vector3D& normal, double ratio,
                     std::int32_t color, double startAngle, double endAngle, std::int32_t segments)
    : centre_(centre),
      majorAxis_(majorAxis),
      normal_(normal),
      ratio_(ratio),
      startAngle_(startAngle),
      endAngle_(endAngle),
      segments_(segments),
      color_(color) {}

GLClass* GLEllipse::GetClass() const { return ClassRecord(); }

GLClass* GLEllipse::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLEllipse); }

void GLEllipse::Tessellate() {
  points_.SetSize(0);
  if (segments_ < 2) return;
  const double a = majorAxis_.Length();
  const double b = a * ratio_;
  // Both ends are included, so n points span n - 1 steps: 5 points from 0 to 2π lie π/2 apart. The
  // check above keeps the divisor from being zero.
  const double step = (endAngle_ - startAngle_) / (segments_ - 1);
  Vector3D x = majorAxis_;
  x.Normalize();
  Vector3D y = normal_.Cross(x);
  y.Normalize();
  const Matrix4x4 plane = PlaneFrame(centre_, x, y, normal_);
  if (!points_.SetSize(segments_)) return;
  for (std::int32_t i = 0; i < segments_; ++i) {
    const double t = startAngle_ + i * step;
    // t is the ellipse parameter, not the polar angle. With a = 4 and ratio 0.5, t = π/2 gives (0,
    // 2, 0) in the ellipse's own plane.
    Point3D p(a * std::cos(t), b * std::sin(t), 0.0);
    points_[i] = p.Transform(plane);
  }
}

void GLEllipse::Draw(int, GLMatLib* matLib) {
  if (points_.GetCount() == 0) Tessellate();
  DrawCurve(*this, points_, GL_LINE_STRIP, color_, matLib);
}

GLExtents& GLEllipse::GetExtents(GLExtents& out) {
  if (points_.GetCount() == 0) Tessellate();
  return CurveExtents(points_, out);
}

/*
 * Holds an arc given by centre, radius and angles, or worked out from two end points and a bulge,
 * and turns it into points. Draw and GetExtents fill points_ on first use; from then on that array
 * is what is drawn, measured and transformed. GetPoints copies it when filled and otherwise
 * computes a set without storing it.
 */
#include "scene/gl_arc.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "curve_drawing.h"
#include "plane_frame.h"
#include "scene/gl_object_init.h"
#include "scene/point_functions.h"

GLArc::GLArc(const Point3D& centre, double radius, double startAngle, double endAngle, std::int32_t color,
             std::int32_t segments)
    : centre_(centre),
      radius_(radius),
      startAngle_(startAngle),
      endAngle_(endAngle),
      segments_(segments),
      color_(color) {}

namespace {

// The bulge is the tangent of a quarter of the sweep, so twice its arc tangent is half the sweep:
// 0.5 gives 4/3.
double HalfSweepTangent(double bulge) { return std::tan(2.0 * std::atan(bulge)); }

}  // namespace

bool GLArc::IsStraightBulge(double bulge) {
  // The centre lies (chord / 2) / tan(sweep / 2) from the chord: past a billion chords, points placed around it
  // would carry the rounding of the centre instead of the arc.
  const double halfTan = HalfSweepTangent(bulge);
  // The negated comparison also catches a bulge that is not a number.
  return !(std::fabs(halfTan) >= 1e-9) || !std::isfinite(halfTan);
}

GLArc::GLArc(const Point3D& p1, const Point3D& p2, double bulge, std::int32_t color, std::int32_t segments)
    : segments_(segments), color_(color) {
  direction_ = bulge < 0.0 ? kClockwise : kCounterClockwise;
  if (IsStraightBulge(bulge)) {
    MidPoint(p1, p2, centre_);
    return;  // a straight segment: radius 0, nothing to draw
  }
  // Signed distance from the chord's midpoint to the centre. From (0, 0) to (8, 0) with bulge 0.5,
  // h = 4 / (4/3) = 3, the centre is (4, 3) and the radius 5; a negative bulge puts the centre
  // across the chord.
  const double h = (Distance(p1, p2) / 2.0) / HalfSweepTangent(bulge);
  Vector3D side = Vector3D::ZAxis.Cross(p2 - p1);
  side.Normalize();
  side *= h;
  MidPoint(p1, p2, centre_);
  centre_ += side;
  startAngle_ = Vector3D::XAxis.AngleAround(p1 - centre_, Vector3D::ZAxis);
  endAngle_ = Vector3D::XAxis.AngleAround(p2 - centre_, Vector3D::ZAxis);
  radius_ = Distance(centre_, p1);
}

GLClass* GLArc::GetClass() const { return ClassRecord(); }

GLClass* GLArc::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLArc); }

void GLArc::Tessellate(GLArray<Point3D>& points) const {
  points.SetSize(0);
  // segments_ counts points, both ends included, so the steps number one fewer and a single point
  // would divide by zero.
  if (segments_ < 2) return;
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  double step = 0.0;
  if (direction_ == kClockwise) {
    const double span = startAngle_ > endAngle_ ? startAngle_ - endAngle_ : startAngle_ + kTwoPi - endAngle_;
    step = -span / (segments_ - 1);
  } else {
    // A full turn is added when the end does not lie past the start: from 270° to 90° the span is
    // 90 + 360 − 270 = 180°, and equal angles give a whole circle.
    const double span = startAngle_ < endAngle_ ? endAngle_ - startAngle_ : endAngle_ + kTwoPi - startAngle_;
    step = span / (segments_ - 1);
  }
  const Matrix4x4 plane = CurvePlane(centre_, normal_);
  if (!points.SetSize(segments_)) return;
  for (std::int32_t i = 0; i < segments_; ++i) {
    const double a = startAngle_ + i * step;
    Point3D p(radius_ * std::cos(a), radius_ * std::sin(a), 0.0);
    points[i] = p.Transform(plane);
  }
}

void GLArc::GetPoints(GLArray<Point3D>& out) const {
  if (points_.GetCount() == 0) {
    Tessellate(out);
  } else {
    out = points_;
  }
}

void GLArc::Draw(int, GLMatLib* matLib) {
  if (points_.GetCount() == 0) Tessellate(points_);
  DrawCurve(*this, points_, GL_LINE_STRIP, color_, matLib);
}

GLExtents& GLArc::GetExtents(GLExtents& out) {
  if (points_.GetCount() == 0) Tessellate(points_);
  return CurveExtents(points_, out);
}

void GLArc::Transform(const Matrix4x4& matrix) {
  for (std::int32_t i = 0; i < points_.GetCount(); ++i) points_[i].Transform(matrix);
}

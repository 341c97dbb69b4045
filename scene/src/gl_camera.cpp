/*
 * Describes a camera by a target, a distance and three angles, and derives the view matrix, the
 * eye and the world-space axes from them. The projection is handled apart: setters that change it
 * clear projectionValid_, and Apply reloads it when the flag is clear or the viewport reports a
 * new size. Picking loads a projection narrowed to a few pixels and leaves the flag clear, so the
 * next Apply brings the normal one back. The view is multiplied onto the current modelview matrix,
 * which the caller has to prepare.
 */
#include "scene/gl_camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "scene/gl_object_init.h"
#include "scene/gl_viewport.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The pick region around the window point, in pixels.
constexpr double kPickSize = 5.0;

Matrix4x4 RotationX(double a) { return Matrix4x4().SetRotationX(a); }
Matrix4x4 RotationY(double a) { return Matrix4x4().SetRotationY(a); }
Matrix4x4 RotationZ(double a) { return Matrix4x4().SetRotationZ(a); }

// Rx(-ax) · Ry(-ay) · Rz(-az) applied to a vector: from eye directions to world directions.
Vector3D ToWorld(Vector3D v, double ax, double ay, double az) {
  // The view turns by X, then Y, then Z, so undoing it starts with Z.
  v.Transform(RotationZ(-az));
  v.Transform(RotationY(-ay));
  v.Transform(RotationX(-ax));
  return v;
}

}  // namespace

GLClass* GLCamera::GetClass() const { return ClassRecord(); }

GLClass* GLCamera::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLCamera); }

bool GLCamera::Write(GLIstream&) const { return false; }

bool GLCamera::Read(GLIstream&) { return false; }

void GLCamera::SetPerspective(bool perspective) {
  perspective_ = perspective;
  projectionValid_ = false;
}

void GLCamera::SetAngles(double x, double y, double z) {
  angleX_ = x;
  angleY_ = y;
  angleZ_ = z;
}

void GLCamera::GetAngles(double& x, double& y, double& z) const {
  x = angleX_;
  y = angleY_;
  z = angleZ_;
}

void GLCamera::SetTarget(const Point3D& target) { target_ = target; }

void GLCamera::SetDistance(double distance) { distance_ = distance; }

void GLCamera::SetOrthoWindow(double width, double height) {
  orthoWidth_ = width;
  orthoHeight_ = height;
  projectionValid_ = false;
}

void GLCamera::GetOrthoWindow(double& width, double& height) const {
  width = orthoWidth_;
  height = orthoHeight_;
}

void GLCamera::SetNear(double distance) {
  near_ = distance;
  projectionValid_ = false;
}

void GLCamera::SetFar(double distance) {
  far_ = distance;
  projectionValid_ = false;
}

Matrix4x4 GLCamera::ViewMatrixFor(const Point3D& target) const {
  Matrix4x4 v;
  v.SetTranslation(-target.x, -target.y, -target.z);
  // Each Multiply acts after what v already holds: the target moves to the origin, the scene turns
  // about it, then moves back along −Z. With target (1, 2, 3) and distance 10, the target ends at
  // (0, 0, −10) whatever the angles.
  v.Multiply(RotationX(angleX_));
  v.Multiply(RotationY(angleY_));
  v.Multiply(RotationZ(angleZ_));
  v.Multiply(Matrix4x4().SetTranslation(0.0, 0.0, -distance_));
  return v;
}

// A snapshot: the setters do not refresh viewMatrix_, and ApplyViewTransform computes its own
// matrix instead of reading it.
void GLCamera::UpdateViewMatrix() { viewMatrix_ = ViewMatrixFor(target_); }

const Point3D& GLCamera::GetEye() {
  // Recomputed on each call into eye_, so a reference kept from an earlier call sees the new
  // value. With zero angles, target (1, 2, 3) and distance 10, the eye is (1, 2, 13).
  eye_ = target_;
  eye_ += ToWorld(Vector3D(0.0, 0.0, distance_), angleX_, angleY_, angleZ_);
  return eye_;
}

void GLCamera::GetAxes(Vector3D& x, Vector3D& y, Vector3D& z) const {
  x = ToWorld(Vector3D::XAxis, angleX_, angleY_, angleZ_);
  y = ToWorld(Vector3D::YAxis, angleX_, angleY_, angleZ_);
  z = ToWorld(Vector3D::ZAxis, angleX_, angleY_, angleZ_);
}

void GLCamera::SetDirection(const Vector3D& x, const Vector3D& y, const Vector3D& z) {
  double alpha = 0.0;
  double beta = 0.0;
  double gamma = 0.0;
  Matrix4x4::FrameAngles(x, y, z, alpha, beta, gamma);
  // FrameAngles describes the frame as Rx(α) · Ry(β) · Rz(γ), while ToWorld turns by the negated
  // camera angles; the change of sign makes GetAxes return the given frame.
  angleX_ = -alpha;
  angleY_ = -beta;
  angleZ_ = -gamma;
  projectionValid_ = false;
}

GLProjection GLCamera::GetProjection(const GLViewport& viewport) const {
  GLProjection p;
  p.perspective = perspective_;
  p.zNear = near_;
  p.zFar = far_;
  if (perspective_) {
    // The field of view is kept in radians, but gluPerspective takes degrees.
    p.fieldOfView = fieldOfView_ * kDegreesPerRadian;
    p.aspect = viewport.GetAspect();
  } else {
    // Half the larger window side serves both directions, and the viewport's longer side is then
    // stretched by the ratio. A 40 by 30 window with ratio 2 and the width longer gives h = 20, x
    // from −40 to 40 and y from −20 to 20.
    const double h = std::max(orthoWidth_, orthoHeight_) * 0.5;
    double hx = h;
    double hy = h;
    bool widthIsLonger = false;
    const double ratio = viewport.GetLongSideRatio(widthIsLonger);
    if (widthIsLonger) {
      hx = ratio * h;
    } else {
      hy = ratio * h;
    }
    p.left = -hx;
    p.right = hx;
    p.bottom = -hy;
    p.top = hy;
  }
  return p;
}

void GLCamera::LoadProjection(const GLViewport& viewport) const {
  const GLProjection p = GetProjection(viewport);
  // The current matrix then stays as the caller loaded it.
  if (p.IsDegenerate()) return;
  if (p.perspective) {
    gluPerspective(p.fieldOfView, p.aspect, p.zNear, p.zFar);
  } else {
    glOrtho(p.left, p.right, p.bottom, p.top, p.zNear, p.zFar);
  }
}

void GLCamera::ApplyProjection(const GLViewport& viewport) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  LoadProjection(viewport);
  glMatrixMode(GL_MODELVIEW);
  projectionValid_ = true;
}

void GLCamera::ApplyPickProjection(const GLViewport& viewport, int x, int y) {
  GLint current[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, current);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Window y runs down while OpenGL's runs up: in a viewport 600 high, y = 100 becomes 500. The
  // pick matrix must be multiplied in before the projection so that it acts on the projected
  // result.
  gluPickMatrix(x, current[3] - y, kPickSize, kPickSize, current);
  LoadProjection(viewport);
  glMatrixMode(GL_MODELVIEW);
  projectionValid_ = false;
}

void GLCamera::ApplyViewTransform(const Matrix4x4& model) const {
  Point3D target = target_;
  // The model matrix moves the target alone; the camera's angles and distance are not affected by
  // it.
  target.Transform(model);
  glMultMatrixd(ViewMatrixFor(target).m);
}

void GLCamera::Apply(GLViewport& viewport, const Matrix4x4& model) {
  if (!projectionValid_ || viewport.TakeSizeChanged()) ApplyProjection(viewport);
  ApplyViewTransform(model);
}

void GLCamera::ApplyForPick(GLViewport& viewport, int x, int y, const Matrix4x4& model) {
  ApplyPickProjection(viewport, x, y);
  ApplyViewTransform(model);
}

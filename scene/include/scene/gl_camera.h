// How a scene is looked at: a perspective or orthographic projection, an orientation given by three angles, and a
// distance from a target point. The camera loads its projection and view transform into OpenGL for drawing and
// picking in a viewport.
//
// A world point p is carried to the eye system by V = T(0, 0, -d) · Rz(az) · Ry(ay) · Rx(ax) · T(-t) (angles ax,
// ay, az in radians, distance d, target t).
#pragma once

#include "scene/gl_object.h"
#include "scene/gl_projection.h"
#include "scene/matrix4x4.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLIstream;
class GLViewport;

class GLCamera : public GLObject {
 public:
  // The field of view of a new camera: pi/4.
  static constexpr double kDefaultFieldOfView = 0.7853981633974483;

  // Perspective, field of view pi/4, near 1, far 999999, angles 0, orthographic window (0, 0), distance 0, target
  // and eye at the origin, view matrix the identity, projection not valid.
  GLCamera() = default;

  GLClass* GetClass() const override;

  // A camera is not serialised: both answer false.
  virtual bool Write(GLIstream& stream) const;
  virtual bool Read(GLIstream& stream);

  // Setting the projection kind, the orthographic window, near or far makes the projection not valid. Changing
  // angles, distance or target does not: the view transform is built afresh at every Apply.
  void SetPerspective(bool perspective);
  bool IsPerspective() const { return perspective_; }
  void SetAngles(double x, double y, double z);
  void GetAngles(double& x, double& y, double& z) const;
  double GetAngleX() const { return angleX_; }
  double GetAngleY() const { return angleY_; }
  double GetAngleZ() const { return angleZ_; }
  void SetTarget(const Point3D& target);
  const Point3D& GetTarget() const { return target_; }
  void SetDistance(double distance);
  double GetDistance() const { return distance_; }
  void SetOrthoWindow(double width, double height);
  void GetOrthoWindow(double& width, double& height) const;
  void SetNear(double distance);
  void SetFar(double distance);
  double GetNear() const { return near_; }
  double GetFar() const { return far_; }
  double GetFieldOfView() const { return fieldOfView_; }
  bool IsProjectionValid() const { return projectionValid_; }

  // The view matrix built by the last UpdateViewMatrix.
  const Matrix4x4& GetViewMatrix() const { return viewMatrix_; }
  // Stores V (above) as the view matrix.
  void UpdateViewMatrix();
  // The eye position t + Rx(-ax) · Ry(-ay) · Rz(-az) · (0, 0, d), stored and answered.
  const Point3D& GetEye();
  // The eye system's right, up and back directions in world terms.
  void GetAxes(Vector3D& x, Vector3D& y, Vector3D& z) const;
  // Sets the angles so that the view's axes are the given ones (Z pointing at the viewer, X to the right); the
  // projection becomes not valid.
  void SetDirection(const Vector3D& x, const Vector3D& y, const Vector3D& z);

  // The projection for a viewport. Perspective: the field of view in degrees and the viewport's aspect.
  // Orthographic: with h half the larger side of the orthographic window, the half extents are (h, h) with the one
  // along the viewport's longer side multiplied by its long-side ratio, so that the window's larger side fits the
  // viewport's shorter side.
  GLProjection GetProjection(const GLViewport& viewport) const;
  // Loads the projection matrix for the viewport (nothing beyond the identity for a degenerate volume), selects the
  // model-view matrix and marks the projection valid.
  void ApplyProjection(const GLViewport& viewport);
  // Loads the projection narrowed to a 5 x 5 pixel pick region around the window point (x, y) of the current
  // OpenGL viewport, selects the model-view matrix and marks the projection not valid, so that the next drawing
  // loads the normal projection again.
  void ApplyPickProjection(const GLViewport& viewport, int x, int y);
  // The projection when it is not valid or the viewport's size changed, then the view transform multiplied onto
  // the model-view matrix. The target is first carried by the scene's model matrix (the identity unless the scene
  // passes its own).
  void Apply(GLViewport& viewport, const Matrix4x4& model = Matrix4x4::Identity);
  // The pick projection, then the view transform.
  void ApplyForPick(GLViewport& viewport, int x, int y, const Matrix4x4& model = Matrix4x4::Identity);

  // The class record of GLCamera.
  static GLClass* ClassRecord();

 private:
  // V for a target.
  Matrix4x4 ViewMatrixFor(const Point3D& target) const;
  void ApplyViewTransform(const Matrix4x4& model) const;
  void LoadProjection(const GLViewport& viewport) const;

  bool projectionValid_ = false;
  bool perspective_ = true;
  double fieldOfView_ = kDefaultFieldOfView;
  double near_ = 1.0;
  double far_ = 999999.0;
  double angleX_ = 0.0;
  double angleY_ = 0.0;
  double angleZ_ = 0.0;
  double orthoWidth_ = 0.0;
  double orthoHeight_ = 0.0;
  double distance_ = 0.0;
  Point3D target_;
  Point3D eye_;
  Matrix4x4 viewMatrix_;
};

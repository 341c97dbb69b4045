// The scene library's 4×4 transform: sixteen doubles in the column order OpenGL uses (the element of row r and
// column c is m[4c + r]; m[12], m[13], m[14] hold the translation). It acts on column vectors, p' = M · p.
#pragma once

#include <array>

#include "scene/point3d.h"
#include "scene/vector3d.h"

class Matrix4x4 {
 public:
  static const Matrix4x4 Identity;

  // The identity.
  constexpr Matrix4x4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

  // Element of row r and column c (0 to 3).
  double& At(int r, int c) { return m[4 * c + r]; }
  double At(int r, int c) const { return m[4 * c + r]; }

  Matrix4x4& SetZero();
  Matrix4x4& SetIdentity();

  // Each sets only the four elements of a rotation by a radians about its axis and leaves the other twelve as they
  // are, so callers start from the identity. About X: (1,1) cos a, (1,2) −sin a, (2,1) sin a, (2,2) cos a; about
  // Y: (0,0) cos a, (0,2) sin a, (2,0) −sin a, (2,2) cos a; about Z: (0,0) cos a, (0,1) −sin a, (1,0) sin a,
  // (1,1) cos a.
  Matrix4x4& SetRotationX(double a);
  Matrix4x4& SetRotationY(double a);
  Matrix4x4& SetRotationZ(double a);
  // Set elements 12, 13, 14 only.
  Matrix4x4& SetTranslation(const Point3D& t);
  Matrix4x4& SetTranslation(double tx, double ty, double tz);
  // Set (0, 0); (1, 1); or (0, 0), (1, 1) and (2, 2) to the factor.
  Matrix4x4& SetScaleX(double factor);
  Matrix4x4& SetScaleY(double factor);
  Matrix4x4& SetScale(double factor);

  // When the four diagonal elements are exactly 1.0, negates elements 12, 13 and 14 (the inverse of a pure
  // translation); otherwise changes nothing.
  Matrix4x4& InvertTranslation();
  // this := other × this: as a transform of column vectors, other applies after this.
  Matrix4x4& Multiply(const Matrix4x4& other);

  // The rigid transform that carries frame A onto frame B. The eight values are A's origin and X, Y, Z axes, then
  // B's origin and X, Y, Z axes. A frame's placement is T(origin) · Rx(α) · Ry(β) · Rz(γ) with the angles of
  // FrameAngles; the matrix is F_B · F_A⁻¹. The frames are expected right-handed and orthonormal (a rotation cannot
  // carry any other frame).
  Matrix4x4& SetView(const std::array<Point3D, 8>& frames);

  // The angles (radians) of the rotations Rx(α) · Ry(β) · Rz(γ) that turn the world axes onto the frame with axes
  // X, Y, Z. A coordinate strictly between −1e-10 and 1e-10 counts as zero.
  // α: from the world Z axis to Z with its x set to 0, about X; or, when Z has zero y and z, from the world Y axis
  //    to Y with its x set to 0; or 0 when Y has zero y and z as well. Z and X are then turned by Rx(−α).
  // β: from the world Z axis to the turned Z with its y set to 0, about Y (0 when it has zero x and z). X is then
  //    turned by Ry(−β).
  // γ: from the world X axis to the turned X with its z set to 0, about Z (0 when it has zero x and y).
  static void FrameAngles(const Vector3D& xAxis, const Vector3D& yAxis, const Vector3D& zAxis, double& alpha,
                          double& beta, double& gamma);

  double m[16];
};

inline constexpr Matrix4x4 Matrix4x4::Identity{};

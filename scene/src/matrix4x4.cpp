/*
 * Builds and combines 4x4 transforms that act on column vectors, with the translation in m[12] to
 * m[14]. The setters for rotation, scale and translation overwrite just their own elements and
 * leave the rest, whereas Multiply composes whole matrices. SetView uses both: FrameAngles splits
 * each of two frames into three axis rotations, and a chain of Multiply calls carries the first
 * frame onto the second.
 */
#include "scene/matrix4x4.h"

#include <cmath>

namespace {

// A coordinate of a frame axis that counts as zero.
bool IsZero(double v) { return v > -1e-10 && v < 1e-10; }

// The setter writes four elements, so the others are those of a default-constructed matrix.
Matrix4x4 RotationX(double a) { return Matrix4x4().SetRotationX(a); }
Matrix4x4 RotationY(double a) { return Matrix4x4().SetRotationY(a); }
Matrix4x4 RotationZ(double a) { return Matrix4x4().SetRotationZ(a); }

}  // namespace

Matrix4x4& Matrix4x4::SetZero() {
  for (double& e : m) e = 0.0;
  return *this;
}

Matrix4x4& Matrix4x4::SetIdentity() { return *this = Identity; }

// A positive angle turns Y towards Z: a quarter turn takes (0, 1, 0) to (0, 0, 1).
Matrix4x4& Matrix4x4::SetRotationX(double a) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  At(1, 1) = c;
  At(1, 2) = -s;
  At(2, 1) = s;
  At(2, 2) = c;
  return *this;
}

Matrix4x4& Matrix4x4::SetRotationY(double a) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  At(0, 0) = c;
  At(0, 2) = s;
  At(2, 0) = -s;
  At(2, 2) = c;
  return *this;
}

Matrix4x4& Matrix4x4::SetRotationZ(double a) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  At(0, 0) = c;
  At(0, 1) = -s;
  At(1, 0) = s;
  At(1, 1) = c;
  return *this;
}

Matrix4x4& Matrix4x4::SetTranslation(const Point3D& t) { return SetTranslation(t.x, t.y, t.z); }

Matrix4x4& Matrix4x4::SetTranslation(double tx, double ty, double tz) {
  m[12] = tx;
  m[13] = ty;
  m[14] = tz;
  return *this;
}

Matrix4x4& Matrix4x4::SetScaleX(double factor) {
  At(0, 0) = factor;
  return *this;
}

Matrix4x4& Matrix4x4::SetScaleY(double factor) {
  At(1, 1) = factor;
  return *this;
}

Matrix4x4& Matrix4x4::SetScale(double factor) {
  At(0, 0) = factor;
  At(1, 1) = factor;
  At(2, 2) = factor;
  return *this;
}

Matrix4x4& Matrix4x4::InvertTranslation() {
  // A matrix whose diagonal is not exactly 1.0 throughout is left unchanged.
  if (m[0] == 1.0 && m[5] == 1.0 && m[10] == 1.0 && m[15] == 1.0) {
    m[12] = -m[12];
    m[13] = -m[13];
    m[14] = -m[14];
  }
  return *this;
}

Matrix4x4& Matrix4x4::Multiply(const Matrix4x4& other) {
  // The result is other * this, so other acts after what is already here. It is gathered in a
  // separate matrix because the elements of this one are still being read.
  Matrix4x4 product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += other.At(r, k) * At(k, c);
      product.At(r, c) = sum;
    }
  }
  return *this = product;
}

// Finds the angles for which RotationX(alpha) * RotationY(beta) * RotationZ(gamma) turns the main
// axes into the given ones, undoing each turn before measuring the next. For z = (0, 1, 0) and x =
// (1, 0, 0), alpha is 3π/2, which leaves z on the Z axis, so beta and gamma are 0.
void Matrix4x4::FrameAngles(const Vector3D& xAxis, const Vector3D& yAxis, const Vector3D& zAxis, double& alpha,
                            double& beta, double& gamma) {
  Vector3D x = xAxis;
  Vector3D z = zAxis;

  alpha = 0.0;
  if (!IsZero(z.y) || !IsZero(z.z)) {
    alpha = Vector3D::ZAxis.AngleAround(Vector3D(0.0, z.y, z.z), Vector3D::XAxis);
  } else if (!IsZero(yAxis.y) || !IsZero(yAxis.z)) {
    alpha = Vector3D::YAxis.AngleAround(Vector3D(0.0, yAxis.y, yAxis.z), Vector3D::XAxis);
  }
  const Matrix4x4 undoAlpha = RotationX(-alpha);
  z.Transform(undoAlpha);
  x.Transform(undoAlpha);

  beta = 0.0;
  if (!IsZero(z.x) || !IsZero(z.z)) {
    beta = Vector3D::ZAxis.AngleAround(Vector3D(z.x, 0.0, z.z), Vector3D::YAxis);
  }
  x.Transform(RotationY(-beta));

  gamma = 0.0;
  if (!IsZero(x.x) || !IsZero(x.y)) {
    gamma = Vector3D::XAxis.AngleAround(Vector3D(x.x, x.y, 0.0), Vector3D::ZAxis);
  }
}

// Entries 0 to 3 are the origin and axes of frame A, 4 to 7 those of frame B. Both need
// perpendicular, right-handed axes, since the angles mostly come from x and z alone.
Matrix4x4& Matrix4x4::SetView(const std::array<Point3D, 8>& frames) {
  double alphaA = 0.0, betaA = 0.0, gammaA = 0.0;
  double alphaB = 0.0, betaB = 0.0, gammaB = 0.0;
  FrameAngles(frames[1], frames[2], frames[3], alphaA, betaA, gammaA);
  FrameAngles(frames[5], frames[6], frames[7], alphaB, betaB, gammaB);

  // F_B · F_A⁻¹, one factor at a time from the right: T(−O_A) first, T(O_B) last.
  SetIdentity();
  SetTranslation(-frames[0].x, -frames[0].y, -frames[0].z);
  Multiply(RotationX(-alphaA));
  Multiply(RotationY(-betaA));
  Multiply(RotationZ(-gammaA));
  Multiply(RotationZ(gammaB));
  Multiply(RotationY(betaB));
  Multiply(RotationX(alphaB));
  Multiply(Matrix4x4().SetTranslation(frames[4]));
  return *this;
}

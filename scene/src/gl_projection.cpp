/*
 * Turns a view volume into an OpenGL projection matrix, perspective or orthographic, after
 * IsDegenerate has ruled out values that are not finite or would divide by zero.
 */
#include "scene/gl_projection.h"

#include <cmath>
#include <numbers>

bool GLProjection::IsDegenerate() const {
  const double values[] = {fieldOfView, aspect, left, right, bottom, top, zNear, zFar};
  for (double v : values) {
    if (!std::isfinite(v)) return true;
  }
  if (zNear == zFar) return true;
  if (perspective) return aspect == 0.0 || std::sin(fieldOfView / 2.0 * std::numbers::pi / 180.0) == 0.0;
  return left == right || bottom == top;
}

Matrix4x4 GLProjection::GetMatrix() const {
  Matrix4x4 m;
  if (IsDegenerate()) return m;
  const double depth = zFar - zNear;
  if (perspective) {
    const double half = fieldOfView / 2.0 * std::numbers::pi / 180.0;
    // A field of view of 90 degrees gives a half angle of 45 and a cotangent of 1.
    const double cotangent = std::cos(half) / std::sin(half);
    m.At(0, 0) = cotangent / aspect;
    m.At(1, 1) = cotangent;
    m.At(2, 2) = -(zFar + zNear) / depth;
    m.At(3, 2) = -1.0;
    m.At(2, 3) = -2.0 * zNear * zFar / depth;
    m.At(3, 3) = 0.0;
  } else {
    // With left 0 and right 4 the scale is 0.5 and the shift below -1, so x = 0 maps to -1 and x =
    // 4 to 1.
    m.At(0, 0) = 2.0 / (right - left);
    m.At(1, 1) = 2.0 / (top - bottom);
    m.At(2, 2) = -2.0 / depth;
    m.At(0, 3) = -(right + left) / (right - left);
    m.At(1, 3) = -(top + bottom) / (top - bottom);
    m.At(2, 3) = -(zFar + zNear) / depth;
  }
  return m;
}

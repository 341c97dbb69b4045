/*
 * Takes points, directions and light positions through the scene's model matrix on copies, leaving
 * the caller's values alone; without a scene they come back unchanged.
 */
#include "scene/gl_model_transform.h"

#include "scene/gl_scene.h"

Point3D ModelPoint(const Point3D& point, const GLScene* scene) {
  Point3D result = point;
  if (scene != nullptr) result.Transform(scene->GetModelMatrix());
  return result;
}

Vector3D ModelDirection(const Vector3D& vector, const GLScene* scene) {
  Vector3D result = vector;
  if (scene != nullptr) result.Transform(scene->GetModelMatrix());
  return result;
}

std::array<float, 4> ModelLightPosition(float x, float y, float z, float w, const GLScene* scene) {
  if (scene == nullptr) return {x, y, z, w};
  const Matrix4x4& m = scene->GetModelMatrix();
  const double in[4] = {x, y, z, w};
  std::array<float, 4> out{};
  for (int r = 0; r < 4; ++r) {
    double sum = 0.0;
    // w scales the fourth column: 0 drops it, 1 adds it in full. The result is not divided by w.
    for (int c = 0; c < 4; ++c) sum += m.At(r, c) * in[c];
    out[static_cast<std::size_t>(r)] = static_cast<float>(sum);
  }
  return out;
}

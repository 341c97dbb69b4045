// A point light (or, when directional, a light from a direction given by its position with w = 0).
#pragma once

#include "scene/gl_light.h"
#include "scene/point3d.h"

class GLOmniLight : public GLLight {
 public:
  // Number -1: names no OpenGL light until a number is given.
  GLOmniLight() : GLLight(-1) {}
  explicit GLOmniLight(std::int32_t number) : GLLight(number) {}

  GLClass* GetClass() const override;
  // The position as (x, y, z, w) with w = 0 when directional and 1 otherwise, carried by the scene's model matrix
  // and sent as GL_POSITION (OpenGL applies the current model-view matrix).
  void SetPosition() override;
  // Diffuse, specular and ambient colours, GL_SPOT_EXPONENT, the switch; marks the light applied.
  void Apply() override;

  void SetLightPosition(const Point3D& position) { position_ = position; }
  const Point3D& GetLightPosition() const { return position_; }
  bool IsDirectional() const { return directional_; }

  static GLClass* ClassRecord();

 protected:
  Point3D position_;
  bool directional_ = false;
  float spotExponent_ = 0.0f;
};

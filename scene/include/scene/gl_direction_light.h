// A directional light: an omni light with w = 0, a spot direction and a spot cut-off (180 degrees: no spot).
#pragma once

#include "scene/gl_omni_light.h"
#include "scene/vector3d.h"

class GLDirectionLight : public GLOmniLight {
 public:
  // Directional, light number 0 unless another is given (a light needs a number OpenGL knows).
  explicit GLDirectionLight(std::int32_t number = 0);

  GLClass* GetClass() const override;
  // The directional position (as GLOmniLight), then the direction as GL_SPOT_DIRECTION (not carried by the model
  // matrix).
  void SetPosition() override;
  // GL_SPOT_CUTOFF, then as GLOmniLight.
  void Apply() override;

  void SetDirection(const Vector3D& direction) { direction_ = direction; }
  const Vector3D& GetDirection() const { return direction_; }

  static GLClass* ClassRecord();

 private:
  Vector3D direction_;
  float spotCutoff_ = 180.0f;
};

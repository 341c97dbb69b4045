/*
 * Extends the omni light with a spot direction and cutoff, sent to OpenGL around the base class's
 * own calls.
 */
#include "scene/gl_direction_light.h"

#include <GL/gl.h>

#include "scene/gl_object_init.h"

GLDirectionLight::GLDirectionLight(std::int32_t number) : GLOmniLight(number) { directional_ = true; }

GLClass* GLDirectionLight::GetClass() const { return ClassRecord(); }

GLClass* GLDirectionLight::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLDirectionLight); }

void GLDirectionLight::SetPosition() {
  if (!HasValidNumber()) return;
  const float direction[3] = {static_cast<float>(direction_.x), static_cast<float>(direction_.y),
                              static_cast<float>(direction_.z)};
  GLOmniLight::SetPosition();
  // OpenGL transforms this direction by the modelview matrix current at the call, so that matrix
  // must be in place beforehand.
  glLightfv(LightName(), GL_SPOT_DIRECTION, direction);
}

void GLDirectionLight::Apply() {
  if (!HasValidNumber()) return;
  glLightf(LightName(), GL_SPOT_CUTOFF, spotCutoff_);
  GLOmniLight::Apply();
}

/*
 * Sends an omni light's colours, spot exponent and on/off state to OpenGL, and its position after
 * them; without a valid light number nothing is sent.
 */
#include "scene/gl_omni_light.h"

#include <GL/gl.h>

#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"

GLClass* GLOmniLight::GetClass() const { return ClassRecord(); }

GLClass* GLOmniLight::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLOmniLight); }

void GLOmniLight::SetPosition() {
  if (!HasValidNumber()) return;
  if (!applied_) Apply();
  // A fourth coordinate of 0 makes OpenGL read the other three as a direction, 1 as a place.
  // glLightfv applies the model-view matrix current at the call, so its timing matters.
  const auto position = ModelLightPosition(static_cast<float>(position_.x), static_cast<float>(position_.y),
                                           static_cast<float>(position_.z), directional_ ? 0.0f : 1.0f, GetOwner());
  glLightfv(LightName(), GL_POSITION, position.data());
}

void GLOmniLight::Apply() {
  if (!HasValidNumber()) return;
  const GLenum light = LightName();
  glLightfv(light, GL_DIFFUSE, colors_.diffuse);
  glLightfv(light, GL_SPECULAR, colors_.specular);
  glLightfv(light, GL_AMBIENT, colors_.ambient);
  glLightf(light, GL_SPOT_EXPONENT, spotExponent_);
  if (enabled_) {
    glEnable(light);
  } else {
    glDisable(light);
  }
  applied_ = true;
}

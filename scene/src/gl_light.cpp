/*
 * Keeps a light's number, colours and scene-fixed mark. Both Write and Read answer false even when
 * the fields went through, so their result does not tell success.
 */
#include "scene/gl_light.h"

#include <GL/gl.h>

#include "scene/gl_istream.h"
#include "scene/gl_object_init.h"

GLClass* GLLight::GetClass() const { return ClassRecord(); }

GLClass* GLLight::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLLight); }

bool GLLight::Write(GLIstream& stream) const {
  // A light answers false whatever was written: it is not fully serialised.
  if (stream.WriteUInt32(static_cast<std::uint32_t>(number_))) static_cast<void>(stream.WriteChar(sceneFixed_ ? 1 : 0));
  return false;
}

bool GLLight::Read(GLIstream& stream) {
  std::uint32_t number = 0;
  char fixed = 0;
  // Both values are read before either is stored, so a short stream leaves the light unchanged.
  if (stream.ReadUInt32(number) && stream.ReadChar(fixed)) {
    number_ = static_cast<std::int32_t>(number);
    sceneFixed_ = fixed != 0;
  }
  return false;
}

void GLLight::SetColors(const GLMaterial& colors) {
  colors_ = colors;
  applied_ = false;
}

// OpenGL numbers its lights consecutively, so number 2 gives GL_LIGHT2.
unsigned int GLLight::LightName() const { return GL_LIGHT0 + static_cast<unsigned int>(number_); }

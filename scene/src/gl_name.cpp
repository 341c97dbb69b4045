/*
 * Puts a selection name into the scene: it draws nothing, and acts only during picking.
 */
#include "scene/gl_name.h"

#include <GL/gl.h>

#include "scene/gl_istream.h"
#include "scene/gl_object_init.h"

GLClass* GLName::GetClass() const { return ClassRecord(); }

GLClass* GLName::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLName); }

void GLName::Draw(int, GLMatLib*) {}

// Replaces the top of OpenGL's name stack, so entities drawn afterwards report this name until
// another is loaded.
void GLName::DrawForPick(int, GLMatLib*) { glLoadName(static_cast<GLuint>(name_)); }

bool GLName::Write(GLIstream& stream) const {
  return stream.WriteUInt32(static_cast<std::uint32_t>(name_));
}

bool GLName::Read(GLIstream& stream) {
  std::uint32_t name = 0;
  if (stream.ReadUInt32(name)) name_ = static_cast<std::int32_t>(name);
  return true;
}

GLExtents& GLName::GetExtents(GLExtents& out) {
  out.SetEmpty();
  return out;
}

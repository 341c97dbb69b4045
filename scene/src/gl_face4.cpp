/*
 * Handles a four-cornered face by passing drawing, streaming and extents on to its corner data.
 */
#include "scene/gl_face4.h"

#include <GL/gl.h>

#include "scene/gl_object_init.h"

GLClass* GLFace4::GetClass() const { return ClassRecord(); }

GLClass* GLFace4::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLFace4); }

void GLFace4::Draw(int drawMode, GLMatLib* matLib) { corners_.Draw(GL_QUADS, drawMode, matLib, GetOwner()); }

bool GLFace4::Write(GLIstream& stream) const {
  GLEntity::Write(stream);
  return corners_.Write(stream);
}

bool GLFace4::Read(GLIstream& stream) { return corners_.Read(stream); }

GLExtents& GLFace4::GetExtents(GLExtents& out) {
  // The caller's box is emptied first, because adding corners only widens what it already holds.
  out.SetEmpty();
  corners_.AddTo(out);
  return out;
}

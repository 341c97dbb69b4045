#include "scene/gl_face.h"

#include <GL/gl.h>

#include "scene/gl_object_init.h"

GLClass* GLFace::GetClass() const { return ClassRecord(); }

GLClass* GLFace::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLFace); }

void GLFace::Draw(int drawMode, GLMatLib* matLib) { corners_.Draw(GL_TRIANGLES, drawMode, matLib, GetOwner()); }

bool GLFace::Write(GLIstream& stream) const {
  GLEntity::Write(stream);
  return corners_.Write(stream);
}

bool GLFace::Read(GLIstream& stream) { return corners_.Read(stream); }

GLExtents& GLFace::GetExtents(GLExtents& out) {
  out.SetEmpty();
  corners_.AddTo(out);
  return out;
}

/*
 * Implements triangular and four-cornered faces with one template, passing drawing, streaming and
 * extents on to the shared corner data.
 */
#include "scene/gl_face.h"

#include <GL/gl.h>

#include "scene/gl_object_init.h"

template <int N, GLClassId kId>
GLClass* GLCornerFace<N, kId>::GetClass() const {
  return ClassRecord();
}

template <int N, GLClassId kId>
GLClass* GLCornerFace<N, kId>::ClassRecord() {
  return GLObjectInit::Record(kId);
}

template <int N, GLClassId kId>
void GLCornerFace<N, kId>::Draw(int drawMode, GLMatLib* matLib) {
  // N is a compile-time constant, so each instantiation has one fixed primitive.
  corners_.Draw(N == 3 ? GL_TRIANGLES : GL_QUADS, drawMode, matLib, GetOwner());
}

template <int N, GLClassId kId>
bool GLCornerFace<N, kId>::Write(GLIstream& stream) const {
  GLEntity::Write(stream);
  return corners_.Write(stream);
}

template <int N, GLClassId kId>
bool GLCornerFace<N, kId>::Read(GLIstream& stream) {
  return corners_.Read(stream);
}

template <int N, GLClassId kId>
GLExtents& GLCornerFace<N, kId>::GetExtents(GLExtents& out) {
  out.SetEmpty();
  corners_.AddTo(out);
  return out;
}

// The member bodies are visible only here, so other sources link against these two instantiations.
// Another corner count needs its own line.
template class GLCornerFace<3, GLClassId::kGLFace>;
template class GLCornerFace<4, GLClassId::kGLFace4>;

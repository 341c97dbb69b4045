/*
 * Draws an indexed mesh from client-side vertex arrays; the shell and the polygon array differ
 * here in the primitive they name, quadrilaterals or one polygon. Draw first has the indices
 * checked, then converts vertices and normals into member buffers and hands OpenGL pointers to
 * them.
 */
#include "scene/gl_shell.h"

#include <GL/gl.h>

#include <algorithm>

#include "scene/gl_istream.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"

GLClass* GLShell::GetClass() const { return ClassRecord(); }

GLClass* GLShell::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLShell); }

unsigned int GLShell::Primitive() const { return GL_QUADS; }

GLClass* GLPolygonArray::GetClass() const { return ClassRecord(); }

GLClass* GLPolygonArray::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLPolygonArray); }

unsigned int GLPolygonArray::Primitive() const { return GL_POLYGON; }

// One index out of range refuses the whole mesh, because glDrawElements checks no bounds. The
// shortest array sets the limit: with 10 vertices and 8 normals, an index of 8 gives 0.
std::int32_t GLShell::DrawableIndexCount() const {
  if (!indices_ || !vertices_) return 0;
  const std::int32_t count = std::clamp(indexCount_, 0, indices_->GetCount());
  std::int32_t limit = vertices_->GetCount();
  if (normals_) limit = std::min(limit, normals_->GetCount());
  if (third_) limit = std::min(limit, third_->GetCount());
  const std::uint32_t* index = indices_->GetData();
  for (std::int32_t i = 0; i < count; ++i)
    if (index[i] >= static_cast<std::uint32_t>(limit)) return 0;
  return count;
}

void GLShell::Draw(int drawMode, GLMatLib* matLib) {
  const std::int32_t count = DrawableIndexCount();
  if (count == 0) return;
  ApplyColour(drawMode, matLib);
  // An array left enabled by earlier drawing would be read through its old pointer, so the unused
  // ones are switched off.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);

  drawnVertices_.SetSize(0);
  for (std::int32_t i = 0; i < vertices_->GetCount(); ++i)
    drawnVertices_.InsertAt(i, ModelPoint((*vertices_)[i], GetOwner()));
  glEnableClientState(GL_VERTEX_ARRAY);
  // OpenGL keeps the pointer and reads the data in glDrawElements, so the buffer must not change
  // or move until then.
  glVertexPointer(3, GL_DOUBLE, 0, drawnVertices_.GetData());

  if (normals_) {
    drawnNormals_.SetSize(0);
    for (std::int32_t i = 0; i < normals_->GetCount(); ++i)
      drawnNormals_.InsertAt(i, ModelDirection((*normals_)[i], GetOwner()));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_DOUBLE, 0, drawnNormals_.GetData());
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  if (third_) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(3, GL_DOUBLE, 0, third_->GetData());
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glDrawElements(Primitive(), count, GL_UNSIGNED_INT, indices_->GetData());
}

bool GLShell::Write(GLIstream& stream) const {
  return WriteHead(stream) && stream.WriteUInt32(static_cast<std::uint32_t>(indexCount_));
}

bool GLShell::Read(GLIstream& stream) {
  // Cleared first, so that a failed read leaves no old count to draw with.
  indexCount_ = 0;
  if (!ReadHead(stream)) return false;
  std::uint32_t value = 0;
  if (stream.ReadUInt32(value)) indexCount_ = static_cast<std::int32_t>(value);
  return true;
}

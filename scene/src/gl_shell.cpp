#include "scene/gl_shell.h"

#include <GL/gl.h>

#include <algorithm>

#include "point_array_stream.h"
#include "scene/gl_istream.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"

namespace {

constexpr std::uint32_t kVertices = 1;
constexpr std::uint32_t kNormals = 2;
constexpr std::uint32_t kTextureCoords = 4;
constexpr std::uint32_t kIndices = 8;

}  // namespace

GLClass* GLShell::GetClass() const { return ClassRecord(); }

GLClass* GLShell::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLShell); }

unsigned int GLShell::Primitive() const { return GL_QUADS; }

GLClass* GLPolygonArray::GetClass() const { return ClassRecord(); }

GLClass* GLPolygonArray::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLPolygonArray); }

unsigned int GLPolygonArray::Primitive() const { return GL_POLYGON; }

std::int32_t GLShell::DrawableIndexCount() const {
  if (!indices_ || !vertices_) return 0;
  const std::int32_t count = std::clamp(indexCount_, 0, indices_->GetCount());
  std::int32_t limit = vertices_->GetCount();
  if (normals_) limit = std::min(limit, normals_->GetCount());
  if (textureCoords_) limit = std::min(limit, textureCoords_->GetCount());
  const std::uint32_t* index = indices_->GetData();
  for (std::int32_t i = 0; i < count; ++i)
    if (index[i] >= static_cast<std::uint32_t>(limit)) return 0;
  return count;
}

void GLShell::Draw(int drawMode, GLMatLib* matLib) {
  const std::int32_t count = DrawableIndexCount();
  if (count == 0) return;
  if (matLib != nullptr) {
    matLib->SetCurrent(color_);
    if (drawMode == 2)
      matLib->ApplyMaterial(GL_FRONT_AND_BACK);
    else if (drawMode == 0 || drawMode == 1)
      matLib->ApplyColor();
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);

  drawnVertices_.SetSize(0);
  for (std::int32_t i = 0; i < vertices_->GetCount(); ++i)
    drawnVertices_.InsertAt(i, ModelPoint((*vertices_)[i], GetOwner()));
  glEnableClientState(GL_VERTEX_ARRAY);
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
  if (textureCoords_) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(3, GL_DOUBLE, 0, textureCoords_->GetData());
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glDrawElements(Primitive(), count, GL_UNSIGNED_INT, indices_->GetData());
}

bool GLShell::Write(GLIstream& stream) const {
  const std::uint32_t flags = (vertices_ ? kVertices : 0) | (normals_ ? kNormals : 0) |
                              (textureCoords_ ? kTextureCoords : 0) | (indices_ ? kIndices : 0);
  bool written = stream.WriteUInt32(flags);
  if (vertices_) written = written && WritePointArray(*vertices_, stream);
  if (normals_) written = written && WritePointArray(*normals_, stream);
  if (textureCoords_) written = written && WritePointArray(*textureCoords_, stream);
  if (indices_) written = written && indices_->Write(stream);
  return written && stream.WriteUInt32(static_cast<std::uint32_t>(color_)) &&
         stream.WriteUInt32(static_cast<std::uint32_t>(indexCount_));
}

bool GLShell::Read(GLIstream& stream) {
  indexCount_ = 0;
  const IndexedArrays arrays{{&vertices_, &normals_, &textureCoords_}, {kVertices, kNormals, kTextureCoords}, &indices_, kIndices};
  if (!ReadIndexedArrays(arrays, stream)) return false;
  std::uint32_t value = 0;
  if (stream.ReadUInt32(value)) color_ = static_cast<std::int32_t>(value);
  if (stream.ReadUInt32(value)) indexCount_ = static_cast<std::int32_t>(value);
  return true;
}

GLExtents& GLShell::GetExtents(GLExtents& out) {
  out.SetEmpty();
  if (vertices_)
    for (std::int32_t i = 0; i < vertices_->GetCount(); ++i) out.AddPoint((*vertices_)[i]);
  return out;
}

/*
 * Holds what indexed surfaces share: optional arrays of vertices, normals, a third kind and
 * indices, plus a colour. WriteHead and ReadHead stream them behind a flag word, and derived
 * classes add their own data after it.
 */
#include "scene/gl_indexed_surface.h"

#include <GL/gl.h>

#include "point_array_stream.h"
#include "scene/gl_istream.h"
#include "scene/gl_mat_lib.h"

namespace {

constexpr std::uint32_t kVertices = 1;
constexpr std::uint32_t kNormals = 2;
constexpr std::uint32_t kThird = 4;
constexpr std::uint32_t kIndices = 8;

}  // namespace

GLExtents& GLIndexedSurface::GetExtents(GLExtents& out) {
  out.SetEmpty();
  if (vertices_)
    for (std::int32_t i = 0; i < vertices_->GetCount(); ++i) out.AddPoint((*vertices_)[i]);
  return out;
}

bool GLIndexedSurface::WriteHead(GLIstream& stream) const {
  // The flags tell the reader which arrays follow. Vertices and indices alone give 1 | 8 = 9.
  const std::uint32_t flags = (vertices_ ? kVertices : 0) | (normals_ ? kNormals : 0) | (third_ ? kThird : 0) |
                              (indices_ ? kIndices : 0);
  bool written = stream.WriteUInt32(flags);
  // The arrays follow in the fixed order of vertices, normals, third and indices, and the first
  // failure stops further writing.
  if (vertices_) written = written && WritePointArray(*vertices_, stream);
  if (normals_) written = written && WritePointArray(*normals_, stream);
  if (third_) written = written && WritePointArray(*third_, stream);
  if (indices_) written = written && indices_->Write(stream);
  return written && stream.WriteUInt32(static_cast<std::uint32_t>(color_));
}

bool GLIndexedSurface::ReadHead(GLIstream& stream) {
  const IndexedArrays arrays{{&vertices_, &normals_, &third_}, {kVertices, kNormals, kThird}, &indices_, kIndices};
  if (!ReadIndexedArrays(arrays, stream)) return false;
  std::uint32_t value = 0;
  if (stream.ReadUInt32(value)) color_ = static_cast<std::int32_t>(value);
  return true;
}

void GLIndexedSurface::ClearParts() {
  vertices_.reset();
  normals_.reset();
  third_.reset();
  indices_.reset();
}

void GLIndexedSurface::ApplyColour(int drawMode, GLMatLib* matLib) const {
  if (matLib == nullptr) return;
  // The index must be set first, because a change of index clears the flags that make the apply
  // calls skip work already done.
  matLib->SetCurrent(color_);
  if (drawMode == 2)
    matLib->ApplyMaterial(GL_FRONT_AND_BACK);
  else if (drawMode == 0 || drawMode == 1)
    matLib->ApplyColor();
}

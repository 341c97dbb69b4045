/*
 * Draws, streams and measures the N corners of a face, with either one normal for the whole face
 * or one per corner. perCorner_ tells how many entries normals_ holds: N when true, otherwise one,
 * or none when the pointer is null. Write and Read must keep the same order: points, colours, the
 * per-corner byte, then the normals.
 */
#include "scene/face_corners.h"

#include <GL/gl.h>

#include "scene/gl_extents.h"
#include "scene/gl_istream.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_model_transform.h"

template <int N>
void FaceCorners<N>::Draw(unsigned int primitive, int drawMode, GLMatLib* matLib, const GLScene* scene) const {
  // Every corner's colour is checked before glBegin: a refused one throws there, not inside the primitive.
  if (drawMode >= 0 && drawMode < 3 && matLib != nullptr) {
    for (const std::int32_t c : color) matLib->Check(c);
  }
  glBegin(primitive);
  // Any other mode leaves the primitive empty. Edge flags go out in mode 0 alone, and mode 3 sends
  // no colours.
  if (drawMode >= 0 && drawMode <= 3) {
    for (int k = 0; k < N; ++k) {
      if (drawMode == 0) glEdgeFlag(edgeFlag[k] ? GL_TRUE : GL_FALSE);
      if (drawMode != 3 && matLib != nullptr) {
        matLib->SetCurrent(color[k]);
        if (drawMode == 2)
          matLib->ApplyMaterial(GL_FRONT_AND_BACK);
        else
          matLib->ApplyColor();
      }
      if (const Vector3D* normal = GetNormal(k)) glNormal3dv(ModelDirection(*normal, scene));
      glVertex3dv(ModelPoint(point[k], scene));
    }
  }
  glEnd();
}

template <int N>
bool FaceCorners<N>::Write(GLIstream& stream) const {
  bool written = true;
  for (const Point3D& p : point) written = written && p.Write(stream);
  for (const std::int32_t c : color) written = written && stream.WriteUInt32(static_cast<std::uint32_t>(c));
  written = written && stream.WriteChar(perCorner_ ? 1 : 0);
  if (perCorner_) {
    for (int i = 0; i < N; ++i) written = written && normals_[i].Write(stream);
  } else {
    // A missing normal is written as (0, 0, 0), which Read turns back into a null pointer.
    written = written && (normals_ ? normals_[0] : Vector3D()).Write(stream);
  }
  return written;
}

template <int N>
bool FaceCorners<N>::Read(GLIstream& stream) {
  for (Point3D& p : point) p.Read(stream);
  for (std::int32_t& c : color) {
    std::uint32_t value = 0;
    if (stream.ReadUInt32(value)) c = static_cast<std::int32_t>(value);
  }
  char perCorner = 0;
  stream.ReadChar(perCorner);
  normals_.reset();
  perCorner_ = perCorner == 1;
  normals_ = std::make_unique<Vector3D[]>(perCorner_ ? N : 1);
  for (int i = 0; i < (perCorner_ ? N : 1); ++i) normals_[i].Read(stream);
  if (!perCorner_ && normals_[0].x == 0.0 && normals_[0].y == 0.0 && normals_[0].z == 0.0) normals_.reset();
  return true;
}

template <int N>
void FaceCorners<N>::AddTo(GLExtents& box) const {
  for (const Point3D& p : point) box.AddPoint(p);
}

// The template bodies are in this source file, so each size used elsewhere needs its instantiation
// here to link.
template class FaceCorners<3>;
template class FaceCorners<4>;

// A face of three corners (GLFace, a triangle) or four (GLFace4, a quadrilateral), each with a colour index, an edge
// flag and optionally a normal per corner, or one normal for the face.
// Draw modes: 0 sends the edge flags and the corner colours, 1 the corner colours, 2 the corner materials, 3
// geometry only; normals go through the scene's model matrix, corners too.
// Stream: points, colours, one byte 1 (per-corner normals, block order corner 1, ..., 0) or 0 (one normal), then
// the normals.
#pragma once

#include "scene/face_corners.h"
#include "scene/gl_class_id.h"
#include "scene/gl_entity.h"

// N is 3 or 4; kId the class the face is registered as.
template <int N, GLClassId kId>
class GLCornerFace : public GLEntity {
 public:
  GLCornerFace() = default;

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  bool Write(GLIstream& stream) const override;
  bool Read(GLIstream& stream) override;
  GLExtents& GetExtents(GLExtents& out) override;
  // Every corner.
  void SetColor(std::int32_t color) override { corners_.SetColor(color); }
  // Corner 0's.
  std::int32_t GetColor() const override { return corners_.color[0]; }

  FaceCorners<N>& Corners() { return corners_; }
  const FaceCorners<N>& Corners() const { return corners_; }

  static GLClass* ClassRecord();

 private:
  FaceCorners<N> corners_;
};

using GLFace = GLCornerFace<3, GLClassId::kGLFace>;
using GLFace4 = GLCornerFace<4, GLClassId::kGLFace4>;

extern template class GLCornerFace<3, GLClassId::kGLFace>;
extern template class GLCornerFace<4, GLClassId::kGLFace4>;

// A quadrilateral with a colour index, an edge flag and optionally a normal per corner, or one normal for the face.
// Draw modes: 0 sends the edge flags and the corner colours, 1 the corner colours, 2 the corner materials, 3
// geometry only; normals go through the scene's model matrix, corners too.
// Stream: points, colours, one byte 1 (per-corner normals, block order corner 1, ..., 0) or 0 (one normal), then
// the normals.
#pragma once

#include "scene/face_corners.h"
#include "scene/gl_entity.h"

class GLFace4 : public GLEntity {
 public:
  GLFace4() = default;

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  bool Write(GLIstream& stream) const override;
  bool Read(GLIstream& stream) override;
  GLExtents& GetExtents(GLExtents& out) override;
  // Every corner.
  void SetColor(std::int32_t color) override { corners_.SetColor(color); }
  // Corner 0's.
  std::int32_t GetColor() const override { return corners_.color[0]; }

  FaceCorners<4>& Corners() { return corners_; }
  const FaceCorners<4>& Corners() const { return corners_; }

  static GLClass* ClassRecord();

 private:
  FaceCorners<4> corners_;
};

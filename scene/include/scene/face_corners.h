// The corners of a triangle or quadrilateral face: points, colour indices, edge flags and the normals, either one
// per corner (kept in one block in the order corner 1, 2, ..., N−1, 0) or one for the whole face. Shared by GLFace
// and GLFace4.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLExtents;
class GLIstream;
class GLMatLib;
class GLScene;

template <int N>
class FaceCorners {
 public:
  Point3D point[N];
  std::int32_t color[N] = {};
  bool edgeFlag[N];

  FaceCorners() {
    for (bool& flag : edgeFlag) flag = true;
  }

  // One normal for the whole face (replacing per-corner normals).
  void SetFaceNormal(const Vector3D& normal) {
    normals_ = std::make_unique<Vector3D[]>(1);
    normals_[0] = normal;
    perCorner_ = false;
  }
  // A normal for each corner, given in corner order 0 to N−1.
  void SetCornerNormals(const Vector3D (&normals)[N]) {
    normals_ = std::make_unique<Vector3D[]>(N);
    for (int k = 0; k < N; ++k) normals_[BlockIndex(k)] = normals[k];
    perCorner_ = true;
  }
  bool HasCornerNormals() const { return perCorner_; }
  // The normal sent before corner k: its own with per-corner normals; for corner 0 the face normal otherwise;
  // else null.
  const Vector3D* GetNormal(int k) const {
    if (!normals_) return nullptr;
    if (perCorner_) return &normals_[BlockIndex(k)];
    return k == 0 ? &normals_[0] : nullptr;
  }
  // The block as stored: per-corner normals in the order corner 1, ..., N−1, 0; or the one face normal.
  const Vector3D* GetBlock() const { return normals_.get(); }

  void SetColor(std::int32_t c) {
    for (std::int32_t& k : color) k = c;
  }

  // Draws the primitive corner by corner in the draw mode (see GLFace).
  void Draw(unsigned int primitive, int drawMode, GLMatLib* matLib, const GLScene* scene) const;
  // Points, colours, the per-corner byte and the normals. A face without any normal writes byte 0 and the zero
  // vector, which reads back as no normal.
  bool Write(GLIstream& stream) const;
  bool Read(GLIstream& stream);
  void AddTo(GLExtents& box) const;

 private:
  static int BlockIndex(int k) { return (k + N - 1) % N; }

  std::unique_ptr<Vector3D[]> normals_;
  bool perCorner_ = false;
};

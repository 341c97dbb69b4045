// A surface of quad strips: strip count strips of pairs-per-strip vertex pairs, taken in order from the indices;
// each vertex is sent with its normal (both through the scene's model matrix). The mesh owns its parts.
//
// A strip count past the indices draws only the strips the indices hold.
//
// Stream: a flag word (1 vertices, 2 normals, 4 third point array, 8 indices), each present part in that order,
// then the colour, the strip count and the pairs per strip.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/gl_array.h"
#include "scene/gl_entity.h"
#include "scene/gl_uint_array.h"
#include "scene/point3d.h"

class GLMesh : public GLEntity {
 public:
  GLMesh() = default;

  GLClass* GetClass() const override;
  // Nothing without indices, vertices or normals; a strip stops where the indices or the points run out.
  void Draw(int drawMode, GLMatLib* matLib) override;
  bool Write(GLIstream& stream) const override;
  // False, with the mesh emptied, when the stream does not hold a part it flags, or when its strips (strip count x
  // pairs per strip x 2) need more indices than it holds or a count is negative.
  bool Read(GLIstream& stream) override;
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }

  void SetVertices(std::unique_ptr<GLArray<Point3D>> vertices) { vertices_ = std::move(vertices); }
  void SetNormals(std::unique_ptr<GLArray<Point3D>> normals) { normals_ = std::move(normals); }
  void SetThirdPoints(std::unique_ptr<GLArray<Point3D>> points) { thirdPoints_ = std::move(points); }
  void SetIndices(std::unique_ptr<GLUIntArray> indices) { indices_ = std::move(indices); }
  void SetStrips(std::int32_t stripCount, std::int32_t pairsPerStrip) {
    stripCount_ = stripCount;
    pairsPerStrip_ = pairsPerStrip;
  }
  std::int32_t GetStripCount() const { return stripCount_; }
  std::int32_t GetPairsPerStrip() const { return pairsPerStrip_; }

  static GLClass* ClassRecord();

 private:
  std::int32_t stripCount_ = 0;
  std::int32_t pairsPerStrip_ = 0;
  std::int32_t color_ = 0;
  std::unique_ptr<GLUIntArray> indices_;
  std::unique_ptr<GLArray<Point3D>> vertices_;
  std::unique_ptr<GLArray<Point3D>> normals_;
  std::unique_ptr<GLArray<Point3D>> thirdPoints_;
};

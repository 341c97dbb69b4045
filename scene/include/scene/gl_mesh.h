// A surface of quad strips: strip count strips of pairs-per-strip vertex pairs, taken in order from the indices;
// each vertex is sent with its normal (both through the scene's model matrix). The mesh owns its parts.
//
// A strip count past the indices draws only the strips the indices hold.
//
// Stream: the head of an indexed surface (gl_indexed_surface.h: the third array holds the third points), then the
// strip count and the pairs per strip.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/gl_indexed_surface.h"

class GLMesh : public GLIndexedSurface {
 public:
  GLMesh() = default;

  GLClass* GetClass() const override;
  // Nothing without indices, vertices or normals; a strip stops where the indices or the points run out.
  void Draw(int drawMode, GLMatLib* matLib) override;
  bool Write(GLIstream& stream) const override;
  // False, with the mesh emptied, when the stream does not hold a part it flags, or when its strips (strip count x
  // pairs per strip x 2) need more indices than it holds or a count is negative.
  bool Read(GLIstream& stream) override;

  void SetThirdPoints(std::unique_ptr<GLArray<Point3D>> points) { third_ = std::move(points); }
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
};

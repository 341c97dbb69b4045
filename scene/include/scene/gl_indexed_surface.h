// What a mesh (GLMesh) and a shell (GLShell) share: a colour and parts they own, drawn from indices into point
// arrays: the vertices, the normals and a third array each uses in its own way (a mesh's third points, a shell's
// texture coordinates), each optional. Both are drawn through the scene's model matrix.
//
// Stream head: a flag word (1 vertices, 2 normals, 4 the third array, 8 indices), each present part in that order,
// then the colour; the kind's own counts follow.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/gl_array.h"
#include "scene/gl_entity.h"
#include "scene/gl_uint_array.h"
#include "scene/point3d.h"

class GLIndexedSurface : public GLEntity {
 public:
  // The stored vertices.
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }

  void SetVertices(std::unique_ptr<GLArray<Point3D>> vertices) { vertices_ = std::move(vertices); }
  void SetNormals(std::unique_ptr<GLArray<Point3D>> normals) { normals_ = std::move(normals); }
  void SetIndices(std::unique_ptr<GLUIntArray> indices) { indices_ = std::move(indices); }

 protected:
  // The stream head; false when a write failed.
  bool WriteHead(GLIstream& stream) const;
  // The stream head, every part emptied first: false when the stream does not hold a part it flags.
  bool ReadHead(GLIstream& stream);
  // Every part emptied.
  void ClearParts();
  // The colour made current in the material library: as a material (draw mode 2) or a colour (modes 0 and 1).
  void ApplyColour(int drawMode, GLMatLib* matLib) const;

  std::int32_t color_ = 0;
  std::unique_ptr<GLUIntArray> indices_;
  std::unique_ptr<GLArray<Point3D>> vertices_;
  std::unique_ptr<GLArray<Point3D>> normals_;
  std::unique_ptr<GLArray<Point3D>> third_;
};

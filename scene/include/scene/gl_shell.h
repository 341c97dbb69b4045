// An indexed surface of quadrilaterals drawn from vertex arrays: vertices (through the scene's model matrix),
// optional normals (likewise) and texture coordinates, and the vertex indices, of which the index count are drawn.
// The shell owns its parts.
//
// Stream: a flag word (1 vertices, 2 normals, 4 texture coordinates, 8 indices), each present part in that order,
// then the colour and the index count.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/gl_array.h"
#include "scene/gl_entity.h"
#include "scene/gl_uint_array.h"
#include "scene/point3d.h"

class GLShell : public GLEntity {
 public:
  GLShell() = default;

  GLClass* GetClass() const override;
  // Nothing without indices or vertices, or when an index to be drawn points past the vertices, normals or
  // texture coordinates; never more indices than are stored.
  void Draw(int drawMode, GLMatLib* matLib) override;
  bool Write(GLIstream& stream) const override;
  // False, with the shell emptied, when the stream does not hold a part it flags.
  bool Read(GLIstream& stream) override;
  // The stored vertices.
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }

  void SetVertices(std::unique_ptr<GLArray<Point3D>> vertices) { vertices_ = std::move(vertices); }
  void SetNormals(std::unique_ptr<GLArray<Point3D>> normals) { normals_ = std::move(normals); }
  void SetTextureCoordinates(std::unique_ptr<GLArray<Point3D>> coords) { textureCoords_ = std::move(coords); }
  void SetIndices(std::unique_ptr<GLUIntArray> indices) { indices_ = std::move(indices); }
  void SetIndexCount(std::int32_t count) { indexCount_ = count; }
  std::int32_t GetIndexCount() const { return indexCount_; }
  const GLArray<Point3D>* GetVertices() const { return vertices_.get(); }
  const GLArray<Point3D>* GetNormals() const { return normals_.get(); }
  const GLArray<Point3D>* GetTextureCoordinates() const { return textureCoords_.get(); }
  const GLUIntArray* GetIndices() const { return indices_.get(); }

  static GLClass* ClassRecord();

 protected:
  // The OpenGL primitive the indices are drawn as.
  virtual unsigned int Primitive() const;

 private:
  std::int32_t DrawableIndexCount() const;

  std::int32_t color_ = 0;
  std::int32_t indexCount_ = 0;
  std::unique_ptr<GLArray<Point3D>> vertices_;
  std::unique_ptr<GLArray<Point3D>> normals_;
  std::unique_ptr<GLArray<Point3D>> textureCoords_;
  std::unique_ptr<GLUIntArray> indices_;
  GLArray<Point3D> drawnVertices_{0, 10};
  GLArray<Point3D> drawnNormals_{0, 10};
};

// A shell whose indices make one polygon.
class GLPolygonArray : public GLShell {
 public:
  GLClass* GetClass() const override;
  static GLClass* ClassRecord();

 protected:
  unsigned int Primitive() const override;
};

// An indexed surface of quadrilaterals drawn from vertex arrays: vertices (through the scene's model matrix),
// optional normals (likewise) and texture coordinates, and the vertex indices, of which the index count are drawn.
// The shell owns its parts.
//
// Stream: the head of an indexed surface (gl_indexed_surface.h: the third array holds the texture coordinates),
// then the index count.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/gl_indexed_surface.h"

class GLShell : public GLIndexedSurface {
 public:
  GLShell() = default;

  GLClass* GetClass() const override;
  // Nothing without indices or vertices, or when an index to be drawn points past the vertices, normals or
  // texture coordinates; never more indices than are stored.
  void Draw(int drawMode, GLMatLib* matLib) override;
  bool Write(GLIstream& stream) const override;
  // False when the stream does not hold a part it flags.
  bool Read(GLIstream& stream) override;

  void SetTextureCoordinates(std::unique_ptr<GLArray<Point3D>> coords) { third_ = std::move(coords); }
  void SetIndexCount(std::int32_t count) { indexCount_ = count; }
  std::int32_t GetIndexCount() const { return indexCount_; }
  const GLArray<Point3D>* GetVertices() const { return vertices_.get(); }
  const GLArray<Point3D>* GetNormals() const { return normals_.get(); }
  const GLArray<Point3D>* GetTextureCoordinates() const { return third_.get(); }
  const GLUIntArray* GetIndices() const { return indices_.get(); }

  static GLClass* ClassRecord();

 protected:
  // The OpenGL primitive the indices are drawn as.
  virtual unsigned int Primitive() const;

 private:
  std::int32_t DrawableIndexCount() const;

  std::int32_t indexCount_ = 0;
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

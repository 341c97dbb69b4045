// Tessellated outlines: GLFaces is one primitive (triangles, a fan or a strip) as the GLU tessellator delivered it;
// GLFacesArray holds (and owns) the primitives of one outline.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/gl_array.h"
#include "scene/gl_contour.h"
#include "scene/point3d.h"

class Matrix4x4;

class GLFaces {
 public:
  explicit GLFaces(std::int32_t type = 0) : type_(type) {}
  GLFaces(const GLFaces& other) : points_(other.points_), type_(other.type_) {}
  GLFaces& operator=(const GLFaces&) = delete;
  virtual ~GLFaces() = default;

  void AddPoint(const Point3D& point) { points_.InsertAt(points_.GetCount(), point); }
  // Carries every point as a point.
  void Transform(const Matrix4x4& matrix);

  const GLArray<Point3D>& GetPoints() const { return points_; }
  // The OpenGL primitive of the points.
  std::int32_t GetType() const { return type_; }

 private:
  GLArray<Point3D> points_{0, 10};
  std::int32_t type_;
};

class GLFacesArray {
 public:
  GLFacesArray() = default;
  GLFacesArray(GLFacesArray&&) = default;
  GLFacesArray& operator=(GLFacesArray&&) = default;
  virtual ~GLFacesArray() = default;

  void Add(std::unique_ptr<GLFaces> faces) { faces_.push_back(std::move(faces)); }
  std::int32_t GetCount() const { return static_cast<std::int32_t>(faces_.size()); }
  const GLFaces& GetAt(std::int32_t index) const { return *faces_.at(static_cast<std::size_t>(index)); }
  GLFaces& GetAt(std::int32_t index) { return *faces_.at(static_cast<std::size_t>(index)); }
  void RemoveAll() { faces_.clear(); }

 private:
  std::vector<std::unique_ptr<GLFaces>> faces_;
};

// Tessellates the loops (odd winding rule, normal (0, 0, 1), the loops taken as they come) into primitives
// appended to out. Vertices the tessellator makes where edges cross are kept for the run only. False when no
// tessellator can be had.
bool TessellateContours(const std::vector<std::unique_ptr<GLContour>>& contours, GLFacesArray& out);

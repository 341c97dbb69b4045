// A filled area of one colour bounded by contour loops, filled by the odd winding rule (a loop inside another is a
// hole). The fill is compiled into a display list on the first drawing and kept: contours added afterwards, or a
// later model matrix, do not show. The list belongs to the context it was drawn in first; drawn in another context
// (a polygon moved to another scene), it is compiled there anew. Polygons are always filled, also in outline
// passes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/gl_contour.h"
#include "scene/gl_display_list.h"
#include "scene/gl_entity.h"

class GLPolygon : public GLEntity {
 public:
  explicit GLPolygon(std::int32_t color = 0) : color_(color) {}
  // Deletes the display list (in its own context) and the contours.
  ~GLPolygon() override;
  GLPolygon(const GLPolygon&) = delete;
  GLPolygon& operator=(const GLPolygon&) = delete;

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  // Every point of every contour.
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }

  // The polygon takes the contour; null is ignored.
  void AddContour(std::unique_ptr<GLContour> contour);
  const std::vector<std::unique_ptr<GLContour>>& GetContours() const { return contours_; }
  unsigned int GetDisplayList() const { return list_.GetName(); }

  static GLClass* ClassRecord();

 private:
  void BuildDisplayList();

  std::int32_t color_;
  GLDisplayList list_;
  std::vector<std::unique_ptr<GLContour>> contours_;
};

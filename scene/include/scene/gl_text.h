// A text drawn as filled glyph outlines: lines split at line feeds, laid out from the insertion point along the
// baseline in the style's face, turned by the rotation about the insertion point and into the plane of the normal.
// The glyphs are placed (BuildGlyphs) from the owner scene's text style at the style index and compiled into a
// display list on the first drawing; after SetText the next drawing places and compiles them again (or
// BuildDisplayList does it at once), so a text changed many times between two frames is built once. The list is
// made in the context of the owner scene's viewport (in the current one without an owner) and freed in its own.
//
// Height, rotation, insertion point and normal are set directly after construction, before the glyphs are built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/gl_display_list.h"
#include "scene/gl_entity.h"
#include "scene/gl_faces.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLText : public GLEntity {
 public:
  explicit GLText(const char* text = nullptr, std::int32_t color = 0);
  // Deletes the display list (in its own context).
  ~GLText() override;
  GLText(const GLText&) = delete;
  GLText& operator=(const GLText&) = delete;

  GLClass* GetClass() const override;
  // Modes 0 and 1 in the colour, 2 with its material, 3 draws nothing; always filled.
  void Draw(int drawMode, GLMatLib* matLib) override;
  // Every point of the placed glyphs (made when missing).
  GLExtents& GetExtents(GLExtents& out) override;
  void SetColor(std::int32_t color) override { color_ = color; }
  std::int32_t GetColor() const override { return color_; }
  // Carries the insertion point, the normal and the placed glyphs, then rebuilds the display list.
  void Transform(const Matrix4x4& matrix) override;

  // Frees the lines and the placed glyphs and cuts the text at every line feed; null leaves no lines. The display
  // list stays until it is built again: by the next drawing, or BuildDisplayList.
  void SetText(const char* text);
  void SetStyleIndex(std::int32_t index) { styleIndex_ = index; }
  std::int32_t GetStyleIndex() const { return styleIndex_; }
  // Places every character's triangles. Without an owner scene or a style at the index the records stay empty;
  // an index past the scene's styles throws GLException 1003.
  void BuildGlyphs();
  // Places the glyphs when missing and compiles them into a new display list (compile and execute).
  void BuildDisplayList();

  const std::vector<std::string>& GetLines() const { return lines_; }
  // One record per character of all lines, once built.
  const std::vector<GLFacesArray>& GetGlyphRecords() const { return glyphs_; }
  bool HasGlyphs() const { return glyphsBuilt_; }
  unsigned int GetDisplayList() const { return list_.GetName(); }

  double height = 1.0;
  double rotation = 0.0;
  Point3D insertionPoint;
  Vector3D normal{0.0, 0.0, 1.0};

  static GLClass* ClassRecord();

 private:
  // The normal and every glyph's faces, in model coordinates.
  void DrawGlyphs() const;

  std::int32_t color_;
  std::int32_t styleIndex_ = 0;
  GLDisplayList list_;
  std::vector<std::string> lines_;
  std::vector<GLFacesArray> glyphs_;
  bool glyphsBuilt_ = false;
  bool listStale_ = false;  // the text changed since the list was compiled
};

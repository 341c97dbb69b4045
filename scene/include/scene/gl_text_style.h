// A TrueType face for outline texts: the font realised at a height of 10000 units in a memory device context of
// its own, and per character code (0 to 255) the outline loops, their triangles and the glyph metrics, each made
// on first use and kept for the life of the style. Lengths answered for a text height h are the font's values
// scaled by h / 10000.
//
// Ownership: the style owns its device context, font and glyph caches; a scene owns the styles added to it
// (GLScene::AddTextStyle).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "scene/gl_contour.h"
#include "scene/gl_extents.h"
#include "scene/gl_faces.h"
#include "scene/gl_object.h"
#include "win/font.h"

class Matrix4x4;
class Point3D;

// The font's metrics scaled to a text height.
struct GLTextMetrics {
  double height = 0.0;
  double ascent = 0.0;
  double descent = 0.0;
  double internalLeading = 0.0;
  double externalLeading = 0.0;
  double averageCharWidth = 0.0;
  double maxCharWidth = 0.0;
  double weight = 0.0;
  bool italic = false;
  bool underlined = false;
  bool struckOut = false;
  unsigned char firstChar = 0;
  unsigned char lastChar = 0;
  unsigned char defaultChar = 0;
  unsigned char breakChar = 0;
  unsigned char pitchAndFamily = 0;
  unsigned char charSet = 0;
};

class GLTextStyle : public GLObject {
 public:
  static constexpr LONG kFontHeight = 10000;

  // The stock system font's description at height 10000, width 0, weight FW_DONTCARE, proof quality.
  GLTextStyle();
  ~GLTextStyle() override;
  GLTextStyle(const GLTextStyle&) = delete;
  GLTextStyle& operator=(const GLTextStyle&) = delete;

  GLClass* GetClass() const override;

  // Takes the face name (cut to the logical font's room) and replaces the font. The other values are not applied.
  // Glyphs already made keep the previous face: set the face before the first use.
  void SetFaceName(const char* face, std::int32_t weight = 0, std::int32_t italic = 0, std::int32_t charSet = 0,
                   std::int32_t pitchAndFamily = 0);
  const LOGFONTA& GetLogFont() const { return logFont_; }

  void GetTextMetrics(double height, GLTextMetrics& out) const;
  // The external leading at the height.
  double GetLineGap(double height) const;
  // Unites the box with the character's outline points and scales the box by height / 10000.
  void GetGlyphExtents(double height, unsigned char code, GLExtents& box);
  // Copies the character's triangles into the record, placed by text matrix · T(position) · S(height / 10000 in x
  // and y); advance receives the character's advance at the height.
  void AddGlyph(GLFacesArray& record, unsigned char code, double& advance, const Matrix4x4& textMatrix,
                const Point3D& position, double height);

  // The character's loops in font units (made when missing); empty for a character without an outline.
  const std::vector<std::unique_ptr<GLContour>>& GetGlyphContours(unsigned char code);

  static GLClass* ClassRecord();

 protected:
  TEXTMETRICA metrics_{};

 private:
  void ReplaceFont();
  void MakeGlyph(unsigned char code);

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  LOGFONTA logFont_{};
  std::array<std::unique_ptr<std::vector<std::unique_ptr<GLContour>>>, 256> contours_;
  std::array<std::unique_ptr<GLFacesArray>, 256> triangles_;
  std::array<std::unique_ptr<GLYPHMETRICS>, 256> glyphMetrics_;
};

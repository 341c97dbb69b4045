/*
 * Supplies a font's metrics and its glyphs as triangles, read through GDI from a memory device
 * context. The font is created at the one height kFontHeight, and results are scaled to the text
 * height asked for. MakeGlyph fills the per-character caches on first use; the contour, extent and
 * AddGlyph calls go through it before they touch them.
 */
#include "scene/gl_text_style.h"

#include <cstring>

#include "glyph_outline.h"
#include "scene/gl_object_init.h"
#include "scene/matrix4x4.h"
#include "scene/point3d.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"

// The system font's description supplies the fields that are not overwritten here.
GLTextStyle::GLTextStyle() {
  dc_ = CreateCompatibleDC(nullptr);
  GetObjectA(GetStockObject(SYSTEM_FONT), sizeof logFont_, &logFont_);
  logFont_.lfHeight = kFontHeight;
  logFont_.lfWidth = 0;
  logFont_.lfWeight = FW_DONTCARE;
  logFont_.lfQuality = PROOF_QUALITY;
  ReplaceFont();
}

GLTextStyle::~GLTextStyle() {
  if (font_ != nullptr) DeleteObject(font_);
  if (dc_ != nullptr) DeleteDC(dc_);
}

GLClass* GLTextStyle::GetClass() const { return ClassRecord(); }

GLClass* GLTextStyle::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLTextStyle); }

// The new font is created before the old one is deleted, so a failure keeps the font and metrics
// in use.
void GLTextStyle::ReplaceFont() {
  HFONT font = CreateFontIndirectA(&logFont_);
  if (font == nullptr) return;
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
  if (dc_ == nullptr) return;
  HGDIOBJ previous = SelectObject(dc_, font_);
  ::GetTextMetricsA(dc_, &metrics_);
  // GDI does not delete a font properly while it is selected, so the previous object goes back
  // into the context.
  SelectObject(dc_, previous);
}

void GLTextStyle::SetFaceName(const char* face, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  std::memset(logFont_.lfFaceName, 0, sizeof logFont_.lfFaceName);
  // Copying one byte less than the field holds keeps the terminating zero of a name that is too
  // long.
  if (face != nullptr) std::strncpy(logFont_.lfFaceName, face, sizeof logFont_.lfFaceName - 1);
  ReplaceFont();
}

// Dividing by kFontHeight / height scales the metrics: at half of kFontHeight the divisor is 2,
// and a tmHeight of 12 becomes 6.
void GLTextStyle::GetTextMetrics(double height, GLTextMetrics& out) const {
  const double divisor = kFontHeight / height;
  out.height = metrics_.tmHeight / divisor;
  out.ascent = metrics_.tmAscent / divisor;
  out.descent = metrics_.tmDescent / divisor;
  out.internalLeading = metrics_.tmInternalLeading / divisor;
  out.externalLeading = metrics_.tmExternalLeading / divisor;
  out.averageCharWidth = metrics_.tmAveCharWidth / divisor;
  out.maxCharWidth = metrics_.tmMaxCharWidth / divisor;
  out.weight = metrics_.tmWeight / divisor;
  out.italic = metrics_.tmItalic != 0;
  out.underlined = metrics_.tmUnderlined != 0;
  out.struckOut = metrics_.tmStruckOut != 0;
  out.firstChar = metrics_.tmFirstChar;
  out.lastChar = metrics_.tmLastChar;
  out.defaultChar = metrics_.tmDefaultChar;
  out.breakChar = metrics_.tmBreakChar;
  out.pitchAndFamily = metrics_.tmPitchAndFamily;
  out.charSet = metrics_.tmCharSet;
}

double GLTextStyle::GetLineGap(double height) const { return metrics_.tmExternalLeading / (kFontHeight / height); }

// The contour entry marks the character as made, even when no outline was obtained, so a failure
// is not repeated on each use.
void GLTextStyle::MakeGlyph(unsigned char code) {
  if (contours_[code]) return;
  contours_[code] = std::make_unique<GlyphContours>();
  if (!glyphMetrics_[code]) glyphMetrics_[code] = std::make_unique<GLYPHMETRICS>();
  GLYPHMETRICS& metrics = *glyphMetrics_[code];
  MAT2 identity{};
  // FIXED holds whole and fractional parts separately; a whole part of 1 is 1.0.
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  if (dc_ != nullptr && font_ != nullptr) {
    HGDIOBJ previous = SelectObject(dc_, font_);
    // Without a buffer the call returns the bytes needed; the second call fetches them.
    const DWORD size = GetGlyphOutlineA(dc_, code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
    if (size != GDI_ERROR && size > 0) {
      std::vector<unsigned char> buffer(size);
      const DWORD read = GetGlyphOutlineA(dc_, code, GGO_NATIVE, &metrics, size, buffer.data(), &identity);
      if (read == size) *contours_[code] = ParseGlyphOutline(buffer.data(), buffer.size());
    } else if (size != GDI_ERROR) {
      // A blank such as the space has no outline but still needs its cell width for the advance.
      GetGlyphOutlineA(dc_, code, GGO_METRICS, &metrics, 0, nullptr, &identity);
    }
    SelectObject(dc_, previous);
  }
  // Made even when there are no contours, because AddGlyph dereferences it without a check.
  triangles_[code] = std::make_unique<GLFacesArray>();
  if (!contours_[code]->empty()) TessellateContours(*contours_[code], *triangles_[code]);
}

const std::vector<std::unique_ptr<GLContour>>& GLTextStyle::GetGlyphContours(unsigned char code) {
  MakeGlyph(code);
  return *contours_[code];
}

void GLTextStyle::GetGlyphExtents(double height, unsigned char code, GLExtents& box) {
  for (const auto& contour : GetGlyphContours(code)) {
    const GLArray<Point3D>& points = contour->GetPoints();
    for (std::int32_t i = 0; i < points.GetCount(); ++i) box.AddPoint(points[i]);
  }
  // At height 50 the scale is 0.005, so an outline coordinate of 2000 becomes 10. The whole box is
  // scaled, including whatever it held on entry.
  const double scale = height * 0.0001;
  Matrix4x4 m;
  m.SetScale(scale);
  box.Transform(m);
}

void GLTextStyle::AddGlyph(GLFacesArray& record, unsigned char code, double& advance, const Matrix4x4& textMatrix,
                           const Point3D& position, double height) {
  MakeGlyph(code);
  // The advance is replaced, not added to; the caller keeps the running position.
  advance = glyphMetrics_[code]->gmCellIncX / (kFontHeight / height);
  // M = G · T(position) · S: Multiply puts its argument on the left.
  Matrix4x4 placement;
  placement.SetScaleX(height * 0.0001);
  placement.SetScaleY(height * 0.0001);
  Matrix4x4 translation;
  translation.SetTranslation(position);
  placement.Multiply(translation);
  placement.Multiply(textMatrix);
  const GLFacesArray& triangles = *triangles_[code];
  for (std::int32_t i = 0; i < triangles.GetCount(); ++i) {
    // The cached triangles serve every later use of the character, so a copy is transformed.
    auto copy = std::make_unique<GLFaces>(triangles.GetAt(i));
    copy->Transform(placement);
    record.Add(std::move(copy));
  }
}

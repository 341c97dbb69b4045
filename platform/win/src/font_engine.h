// Logical fonts realised as DejaVu faces through FreeType: the face table, metrics, glyph images and outlines.
// Callers hold the graphics lock (gdi_table.h), which also serialises FreeType.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/font.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace qor::win::font {

enum class Family { Sans, Serif, Mono };

struct FaceChoice {
  Family family = Family::Sans;
  std::string faceName;  // what GetTextFace reports
  bool bold = false;
  bool italic = false;
};

FaceChoice ChooseFace(const LOGFONTA& font);
// The file of a family's face under the DejaVu folder.
std::string FaceFile(Family family, bool bold, bool italic);

// A glyph's coverage (0..255), `left` and `top` from the pen position on the baseline (top upward).
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<BYTE> coverage;
};

class RealFont {
 public:
  // Null with ERROR_FILE_NOT_FOUND when no face file of the family can be opened.
  static std::unique_ptr<RealFont> Open(const LOGFONTA& font, int dotsPerInch);
  ~RealFont();
  RealFont(const RealFont&) = delete;
  RealFont& operator=(const RealFont&) = delete;

  const TEXTMETRICA& Metrics() const { return metrics_; }
  const std::string& FaceName() const { return faceName_; }
  bool Antialiased() const { return antialiased_; }
  // Pixels below the baseline (positive downward) and thickness of the underline, and the strike-out's height
  // above the baseline.
  int UnderlineOffset() const { return underlineOffset_; }
  int LineThickness() const { return lineThickness_; }
  int StrikeOutOffset() const { return strikeOutOffset_; }

  // A Windows-1250 character's advance in whole pixels.
  int Advance(unsigned char c);
  LONG TextWidth(std::string_view text);
  ABC AbcWidths(unsigned char c);
  bool Render(unsigned char c, GlyphImage& image);
  // GetGlyphOutlineA for this font (formats GGO_METRICS and GGO_NATIVE); sets the last error on failure.
  DWORD GlyphOutline(UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                     const MAT2& transform);

 private:
  RealFont() = default;
  unsigned GlyphIndex(unsigned char c) const;

  std::shared_ptr<FT_LibraryRec_> library_;
  FT_FaceRec_* face_ = nullptr;
  TEXTMETRICA metrics_{};
  std::string faceName_;
  bool antialiased_ = true;
  int underlineOffset_ = 1;
  int lineThickness_ = 1;
  int strikeOutOffset_ = 0;
  std::array<int, 256> advances_{};
  std::array<bool, 256> haveAdvance_{};
};

}  // namespace qor::win::font

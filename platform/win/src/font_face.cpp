// The face table and the realisation of a logical font at its pixel size.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "font_engine.h"
#include "win/codepage.h"

namespace qor::win::font {

namespace {

// Turns a logical font into an opened FreeType face at a pixel size and answers measuring and
// drawing requests from it. RealFont::Open runs the whole chain: ChooseFace picks family and
// style, FaceFile names the file, and the face is sized before the text metrics are worked out
// from its tables. Afterwards Advance, AbcWidths and Render load one glyph at a time into the
// face's single glyph slot, so each load replaces the result of the one before. The FreeType
// library is shared by the open fonts, and each font owns its face.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

struct FaceName {
  const char* name;
  Family family;
};

// Searched from the top without regard to case. A hit reports the spelling given here to the
// caller, even though the glyphs come from a DejaVu file.
const FaceName kFaceNames[] = {
    {"Arial", Family::Sans},
    {"Arial CE", Family::Sans},
    {"Helvetica", Family::Sans},
    {"MS Sans Serif", Family::Sans},
    {"Microsoft Sans Serif", Family::Sans},
    {"MS Shell Dlg", Family::Sans},
    {"MS Shell Dlg 2", Family::Sans},
    {"Tahoma", Family::Sans},
    {"Verdana", Family::Sans},
    {"Segoe UI", Family::Sans},
    {"System", Family::Sans},
    {"Small Fonts", Family::Sans},
    {"DejaVu Sans", Family::Sans},
    {"Times New Roman", Family::Serif},
    {"Times New Roman CE", Family::Serif},
    {"Times", Family::Serif},
    {"MS Serif", Family::Serif},
    {"Georgia", Family::Serif},
    {"DejaVu Serif", Family::Serif},
    {"Courier New", Family::Mono},
    {"Courier New CE", Family::Mono},
    {"Courier", Family::Mono},
    {"Lucida Console", Family::Mono},
    {"Consolas", Family::Mono},
    {"Fixedsys", Family::Mono},
    {"Terminal", Family::Mono},
    {"DejaVu Sans Mono", Family::Mono},
};

const char* FamilyName(Family family) {
  switch (family) {
    case Family::Serif:
      return "DejaVu Serif";
    case Family::Mono:
      return "DejaVu Sans Mono";
    default:
      return "DejaVu Sans";
  }
}

// Started on first use and kept for the process. A failed start is remembered too, as an empty
// pointer, so later calls do not try again.
std::shared_ptr<FT_LibraryRec_> Library() {
  static std::shared_ptr<FT_LibraryRec_> library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return std::shared_ptr<FT_LibraryRec_>();
    return std::shared_ptr<FT_LibraryRec_>(lib, [](FT_Library l) { FT_Done_FreeType(l); });
  }();
  return library;
}

LONG Round(double v) { return static_cast<LONG>(std::lround(v)); }

}  // namespace

FaceChoice ChooseFace(const LOGFONTA& font) {
  FaceChoice choice;
  // The name array may be filled to its last byte with no terminator, so the length is bounded by
  // LF_FACESIZE.
  std::string_view requested(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  bool known = false;
  for (const FaceName& f : kFaceNames) {
    if (EqualNoCase(requested, f.name)) {
      choice.family = f.family;
      choice.faceName = f.name;
      known = true;
      break;
    }
  }
  if (!known) {
    // An unlisted name falls back on the hint byte: the low two bits give the pitch, the high four
    // the family. Fixed pitch is tested first, so 0x11 (fixed and roman) gives Mono, not Serif.
    // With no usable hint the choice stays Sans.
    BYTE pitch = font.lfPitchAndFamily & 0x03;
    BYTE family = font.lfPitchAndFamily & 0xF0;
    if (pitch == FIXED_PITCH || family == FF_MODERN) {
      choice.family = Family::Mono;
    } else if (family == FF_ROMAN) {
      choice.family = Family::Serif;
    }
    choice.faceName = FamilyName(choice.family);
  }
  choice.bold = font.lfWeight >= FW_SEMIBOLD;
  choice.italic = font.lfItalic != 0;
  return choice;
}

// The serif files call their slant "Italic" and the others "Oblique": bold italic Serif gives
// DejaVuSerif-BoldItalic.ttf, italic Mono gives DejaVuSansMono-Oblique.ttf. The regular face has
// no suffix at all.
std::string FaceFile(Family family, bool bold, bool italic) {
  std::string name;
  const char* slant = "Oblique";
  switch (family) {
    case Family::Serif:
      name = "DejaVuSerif";
      slant = "Italic";
      break;
    case Family::Mono:
      name = "DejaVuSansMono";
      break;
    default:
      name = "DejaVuSans";
      break;
  }
  if (bold || italic) {
    name += "-";
    if (bold) name += "Bold";
    if (italic) name += slant;
  }
  return std::string(kFontFolder) + name + ".ttf";
}

std::unique_ptr<RealFont> RealFont::Open(const LOGFONTA& font, int dotsPerInch) {
  std::shared_ptr<FT_LibraryRec_> library = Library();
  if (!library) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  FaceChoice choice = ChooseFace(font);
  // The exact face, then without the slant, then without the weight, then the regular one.
  const bool tries[][2] = {{choice.bold, choice.italic}, {choice.bold, false}, {false, choice.italic}, {false, false}};
  FT_Face face = nullptr;
  bool bold = false;
  bool italic = false;
  for (const auto& t : tries) {
    // FreeType returns 0 for success. The style of the file that opened is kept, not the one asked
    // for, because tmWeight and tmItalic below report the real face.
    if (FT_New_Face(library.get(), FaceFile(choice.family, t[0], t[1]).c_str(), 0, &face) == 0) {
      bold = t[0];
      italic = t[1];
      break;
    }
    face = nullptr;
  }
  if (face == nullptr) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot be used here. Once face_ is set, the
  // destructor closes the face.
  std::unique_ptr<RealFont> real(new RealFont());
  real->library_ = library;
  real->face_ = face;
  real->faceName_ = choice.faceName;
  real->antialiased_ = font.lfQuality != NONANTIALIASED_QUALITY;
  // GlyphIndex looks characters up by their Unicode value, so the Unicode map has to be the active
  // one.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);

  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  double unitsPerEm = face->units_per_EM;
  // FreeType's descender is negative below the baseline while usWinDescent is positive, hence the
  // sign change in the fallback.
  double winAscent = os2 ? os2->usWinAscent : face->ascender;
  double winDescent = os2 ? os2->usWinDescent : -face->descender;
  double avgWidth = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : unitsPerEm / 2;

  // A negative lfHeight is the em size itself, so -13 gives 13 pixels. A positive one is the whole
  // cell and is scaled down: with 2048 units per em and ascent plus descent of 2560, a height of
  // 20 gives 20 * 2048 / 2560 = 16. Zero takes the default of 12.
  double emPixels = 12;
  if (font.lfHeight < 0) {
    emPixels = -static_cast<double>(font.lfHeight);
  } else if (font.lfHeight > 0) {
    emPixels = font.lfHeight * unitsPerEm / (winAscent + winDescent);
  }
  LONG ppem = std::max<LONG>(1, Round(emPixels));
  LONG xppem = ppem;
  // A requested average width stretches only the horizontal size: with an average of 1024 units in
  // an em of 2048, lfWidth 10 gives 20 pixels per em across. Zero or a negative width keeps the
  // natural proportions.
  if (font.lfWidth > 0) xppem = std::max<LONG>(1, Round(font.lfWidth * unitsPerEm / avgWidth));
  // Every later glyph load uses this size, so it must be set before the font is handed out.
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(ppem));

  double scale = ppem / unitsPerEm;
  double xscale = xppem / unitsPerEm;
  TEXTMETRICA& m = real->metrics_;
  m.tmAscent = Round(winAscent * scale);
  m.tmDescent = Round(winDescent * scale);
  // Summed from the rounded parts, so that ascent and descent add up exactly to the height.
  m.tmHeight = m.tmAscent + m.tmDescent;
  m.tmInternalLeading = m.tmHeight - ppem;
  double gap = 0;
  if (hhea != nullptr) {
    // The part of the line gap that the taller Windows cell already covers is taken off. With a
    // gap of 256, a Windows cell of 2560 and an hhea cell of 2432, 128 units remain, which is one
    // pixel at 16 pixels per 2048-unit em. A negative rest becomes 0.
    gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
  }
  m.tmExternalLeading = std::max<LONG>(0, Round(gap * scale));
  m.tmAveCharWidth = Round(avgWidth * xscale);
  m.tmMaxCharWidth = Round(face->max_advance_width * xscale);
  m.tmWeight = bold ? FW_BOLD : FW_NORMAL;
  m.tmOverhang = 0;
  m.tmDigitizedAspectX = dotsPerInch;
  m.tmDigitizedAspectY = dotsPerInch;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFF;
  m.tmDefaultChar = 0x1F;
  m.tmBreakChar = 0x20;
  m.tmItalic = italic ? 255 : 0;
  m.tmUnderlined = font.lfUnderline ? 255 : 0;
  m.tmStruckOut = font.lfStrikeOut ? 255 : 0;
  BYTE familyBits = choice.family == Family::Mono ? FF_MODERN : choice.family == Family::Serif ? FF_ROMAN : FF_SWISS;
  // TMPF_FIXED_PITCH means the reverse of its name: the bit is set for variable pitch, so only
  // Mono leaves it out.
  m.tmPitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | familyBits |
                                         (choice.family == Family::Mono ? 0 : TMPF_FIXED_PITCH));
  m.tmCharSet = font.lfCharSet == DEFAULT_CHARSET ? EASTEUROPE_CHARSET : font.lfCharSet;

  real->lineThickness_ = std::max<int>(1, Round(face->underline_thickness * scale));
  // FreeType gives the underline position as negative below the baseline; the sign is turned to
  // count downward, and at least one pixel is kept.
  real->underlineOffset_ = std::max<int>(1, Round(-face->underline_position * scale));
  real->strikeOutOffset_ = os2 && os2->yStrikeoutPosition > 0 ? Round(os2->yStrikeoutPosition * scale)
                                                               : Round(m.tmAscent / 3.0);
  return real;
}

RealFont::~RealFont() {
  // The body runs before the members are destroyed, so library_ still keeps FreeType alive while
  // the face is closed.
  if (face_ != nullptr) FT_Done_Face(face_);
}

// A character the face does not have gives index 0, which is the font's missing-glyph shape.
unsigned RealFont::GlyphIndex(unsigned char c) const {
  return FT_Get_Char_Index(face_, static_cast<FT_ULong>(ToUtf16(c)));
}

int RealFont::Advance(unsigned char c) {
  // Filled on first use, one entry per character code. A glyph that fails to load is stored as 0
  // and not tried again.
  if (!haveAdvance_[c]) {
    int advance = 0;
    if (FT_Load_Glyph(face_, GlyphIndex(c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
      // Advances are in 1/64 pixel; adding 32 rounds to the nearest: 480 (7.5 pixels) gives 512 >>
      // 6 = 8.
      advance = static_cast<int>((face_->glyph->advance.x + 32) >> 6);
    }
    advances_[c] = advance;
    haveAdvance_[c] = true;
  }
  return advances_[c];
}

LONG RealFont::TextWidth(std::string_view text) {
  LONG width = 0;
  for (char c : text) width += Advance(static_cast<unsigned char>(c));
  return width;
}

ABC RealFont::AbcWidths(unsigned char c) {
  // Advance may load a glyph itself, so it is called before the load whose outline is measured.
  // This value is also the answer for blank or unloadable glyphs: no black box, and the whole
  // advance in abcC.
  ABC abc{0, 0, Advance(c)};
  if (FT_Load_Glyph(face_, GlyphIndex(c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return abc;
  FT_BBox box;
  FT_Outline_Get_CBox(&face_->glyph->outline, &box);
  if (face_->glyph->outline.n_contours == 0) return abc;
  // Rounding outward keeps partly covered pixels inside the box. With xMin -10 and xMax 330, left
  // is -1 and right is 6, so abcB is 7; an advance of 7 then leaves abcC = 7 + 1 - 7 = 1.
  LONG left = static_cast<LONG>(box.xMin >> 6);             // floor
  LONG right = static_cast<LONG>((box.xMax + 63) >> 6);     // ceiling
  abc.abcA = left;
  abc.abcB = static_cast<UINT>(std::max<LONG>(1, right - left));
  abc.abcC = Advance(c) - abc.abcA - static_cast<int>(abc.abcB);
  return abc;
}

bool RealFont::Render(unsigned char c, GlyphImage& image) {
  FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | (antialiased_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  if (FT_Load_Glyph(face_, GlyphIndex(c), flags) != 0) return false;
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  image.width = static_cast<int>(bitmap.width);
  image.rows = static_cast<int>(bitmap.rows);
  image.coverage.assign(static_cast<size_t>(image.width) * image.rows, 0);
  for (int y = 0; y < image.rows; ++y) {
    // Rows are stepped by pitch, not width, since FreeType may pad them.
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < image.width; ++x) {
      BYTE value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Mono bitmaps hold eight pixels to a byte, leftmost in the high bit: x = 10 tests byte 1
        // with mask 0x20. They are widened to 0 or 255 so callers handle one coverage format.
        value = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
      } else {
        value = row[x];
      }
      image.coverage[static_cast<size_t>(y) * image.width + x] = value;
    }
  }
  return true;
}

}  // namespace qor::win::font

// Fonts: logical fonts realised as DejaVu faces through FreeType, their metrics, text extents and TrueType glyph
// outlines.
//
// Face names map to DejaVu families (files under /usr/share/fonts/truetype/dejavu/):
//   DejaVu Sans:      "Arial", "Arial CE", "Helvetica", "MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg",
//                     "MS Shell Dlg 2", "Tahoma", "Verdana", "Segoe UI", "System", "Small Fonts", "DejaVu Sans"
//   DejaVu Serif:     "Times New Roman", "Times New Roman CE", "Times", "MS Serif", "Georgia", "DejaVu Serif"
//   DejaVu Sans Mono: "Courier New", "Courier New CE", "Courier", "Lucida Console", "Consolas", "Fixedsys",
//                     "Terminal", "DejaVu Sans Mono"
// Names compare case-insensitively. An empty or unknown name takes the family its pitch and family byte asks for
// (FIXED_PITCH or FF_MODERN: Sans Mono; FF_ROMAN: Serif) and DejaVu Sans otherwise. A weight of 600 or more takes
// the bold face, lfItalic the oblique (Sans, Sans Mono) or italic (Serif) face; a face whose file is missing falls
// back to the regular one of its family.
//
// Sizes are in pixels of the device context (MM_TEXT): a negative lfHeight is the character (em) height, a positive
// one the cell height (ascent + descent, from the face's Windows ascent and descent), 0 a character height of 12.
// A non-zero lfWidth scales the glyphs horizontally so that the average character width becomes lfWidth.
// Characters are Windows-1250 codes, turned into Unicode with qor::win::ToUtf16; a character the face lacks draws
// as its missing-glyph shape.
//
// Not done here: escapement and orientation (kept in the logical font, text is drawn unrotated), GetGlyphOutline's
// bitmap formats and GGO_BEZIER (GDI_ERROR with ERROR_NOT_SUPPORTED), kerning, font enumeration.
#pragma once

#include <string>

#include "win/gdi_objects.h"
#include "win/types.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_REGULAR = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE OEM_CHARSET = 255;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;  // glyphs are drawn without grey levels
constexpr BYTE ANTIALIASED_QUALITY = 4;

constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

// tmPitchAndFamily bits. Note the documented inversion: TMPF_FIXED_PITCH set means a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

struct ABC {
  int abcA;
  UINT abcB;
  int abcC;
};

// 16.16 fixed point, as the outline buffer stores it (fract first, little-endian).
struct FIXED {
  WORD fract;
  SHORT value;
};

struct POINTFX {
  FIXED x;
  FIXED y;
};

struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};

struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;  // upper-left corner of the black box from the origin, y upward
  SHORT gmCellIncX;
  SHORT gmCellIncY;
};

// The GGO_NATIVE buffer: for each closed contour a TTPOLYGONHEADER (cb = bytes of the header and its records,
// dwType = TT_POLYGON_TYPE, the start point) followed by TTPOLYCURVE records (wType, cpfx points). A TT_PRIM_LINE
// record's points are the ends of straight segments; a TT_PRIM_QSPLINE record's points are off-curve control
// points ending with one on-curve point, with an on-curve point implied halfway between two consecutive control
// points. The segment from the last point back to the start point closes the contour; where it is a curve its
// end is written as the record's last point. Coordinates are pixels in 16.16 fixed point, y upward, relative to
// the glyph origin on the baseline.
struct TTPOLYGONHEADER {
  DWORD cb;
  DWORD dwType;
  POINTFX pfxStart;
};

struct TTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  POINTFX apfx[1];
};

constexpr DWORD TT_POLYGON_TYPE = 24;
constexpr WORD TT_PRIM_LINE = 1;
constexpr WORD TT_PRIM_QSPLINE = 2;
constexpr WORD TT_PRIM_CSPLINE = 3;

constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_BITMAP = 1;
constexpr UINT GGO_NATIVE = 2;
constexpr UINT GGO_BEZIER = 3;
constexpr UINT GGO_GRAY2_BITMAP = 4;
constexpr UINT GGO_GRAY4_BITMAP = 5;
constexpr UINT GGO_GRAY8_BITMAP = 6;
constexpr UINT GGO_GLYPH_INDEX = 0x80;  // the character is a glyph index of the face
constexpr UINT GGO_UNHINTED = 0x100;

// A logical font never fails to be created; a face file that cannot be opened shows when the font is used (the
// text functions fail with ERROR_FILE_NOT_FOUND).
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);

// Of the font selected into the device context.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// Sum of the characters' advances (no kerning) by the font's cell height.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetCharWidthA(HDC dc, UINT first, UINT last, int* widths);
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, int* widths);
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths);
// The face name of the selected font: the requested name when the table above knows it, else the DejaVu
// family's. With a buffer: the characters copied, without the terminating null; without: the length with it.
int GetTextFaceA(HDC dc, int count, LPSTR faceName);
// GGO_METRICS and GGO_NATIVE (with GGO_GLYPH_INDEX and GGO_UNHINTED). The transformation is required. A null
// buffer or a size of 0 asks for the buffer's size; a buffer smaller than needed fails with
// ERROR_INSUFFICIENT_BUFFER. GGO_METRICS answers 1. A glyph without contours (a blank) has a size of 0 and a
// black box of 1 x 1 at the origin. Failures answer GDI_ERROR.
DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer,
                       const MAT2* transform);

#define CreateFontIndirect CreateFontIndirectA
#define CreateFont CreateFontA
#define GetTextMetrics GetTextMetricsA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPointA
#define GetCharWidth GetCharWidthA
#define GetCharWidth32 GetCharWidth32A
#define GetCharABCWidths GetCharABCWidthsA
#define GetTextFace GetTextFaceA
#define GetGlyphOutline GetGlyphOutlineA

namespace qor::win {

// The font file the face table chooses for a logical font (whether or not it exists), for tests and diagnostics.
std::string FontFileFor(const LOGFONTA& font);

}  // namespace qor::win

// TrueType glyph outlines at the height the scene's text styles use, parsed as the scene parses them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "win/gdi.h"

namespace {

// FIXED is a signed whole part plus an unsigned count of 65536ths, so the fraction is added for
// negative numbers too: -1.25 is value -2 with fract 49152, which gives -2 + 0.75.
double FromFixed(const FIXED& f) { return f.value + f.fract / 65536.0; }

struct Point {
  double x;
  double y;
};

// Spline control points are kept beside the points on the curve, without a mark to tell them
// apart. Minima and maxima over a contour therefore give its control box, not the tight bounds of
// the curve.
struct Contour {
  std::vector<Point> points;  // the start point, then every record point in order
};

// Walks the GGO_NATIVE buffer and checks its structure: every polygon header of TT_POLYGON_TYPE with a byte count
// that its records fill exactly, records of lines or quadratic splines only, and a contour that ends on a curve
// ending on its start point. Returns the contours.
std::vector<Contour> Parse(const std::vector<BYTE>& buffer) {
  std::vector<Contour> contours;
  size_t at = 0;
  while (at < buffer.size()) {
    TTPOLYGONHEADER header;
    EXPECT_LE(at + sizeof header, buffer.size());
    // An EXPECT only records a failure and goes on, so each bounds check is repeated as a break to
    // keep the copies inside the buffer.
    if (at + sizeof header > buffer.size()) break;
    // Copied out rather than cast, because the buffer is plain bytes and promises no alignment for
    // the structure.
    std::memcpy(&header, buffer.data() + at, sizeof header);
    EXPECT_EQ(header.dwType, TT_POLYGON_TYPE);
    EXPECT_LE(at + header.cb, buffer.size());
    // A count smaller than the header is refused as well: with cb at 0 the outer loop would stay
    // at the same offset for ever.
    if (header.cb < sizeof header || at + header.cb > buffer.size()) break;
    Contour contour;
    Point start{FromFixed(header.pfxStart.x), FromFixed(header.pfxStart.y)};
    contour.points.push_back(start);
    // The byte count includes the header, so the end is measured from the header's start and not
    // from the first record.
    size_t end = at + header.cb;
    size_t p = at + sizeof header;
    WORD lastType = 0;
    while (p < end) {
      WORD type = 0;
      WORD count = 0;
      std::memcpy(&type, buffer.data() + p, 2);
      std::memcpy(&count, buffer.data() + p + 2, 2);
      EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE) << type;
      // A quadratic spline needs at least a control point and an end point, a line only its end
      // point.
      EXPECT_GE(count, type == TT_PRIM_QSPLINE ? 2 : 1);
      // Skips the record's two 16-bit fields, type and count; the points follow directly.
      p += 4;
      EXPECT_LE(p + count * sizeof(POINTFX), end);
      if (p + count * sizeof(POINTFX) > end) break;
      for (WORD i = 0; i < count; ++i) {
        POINTFX fx;
        std::memcpy(&fx, buffer.data() + p, sizeof fx);
        contour.points.push_back(Point{FromFixed(fx.x), FromFixed(fx.y)});
        p += sizeof fx;
      }
      lastType = type;
    }
    EXPECT_EQ(p, end) << "the records fill the polygon's byte count";
    // GDI closes a polygon with an implied straight line, so one that ends in lines may stop short
    // of its start. A closing spline has to reach the start itself. Comparing doubles exactly is
    // fine, since a 16.16 number fits in one without rounding.
    if (lastType == TT_PRIM_QSPLINE) {
      EXPECT_EQ(contour.points.back().x, start.x);
      EXPECT_EQ(contour.points.back().y, start.y);
    }
    contours.push_back(contour);
    at = end;
  }
  return contours;
}

class GlyphOutline : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the scene's text style makes its font: the system font's description at height 10000.
    LOGFONTA log{};
    // The fields not overwritten below, the character set among them, stay as the system font has
    // them. The tests with code 0xE8 and the one on text metrics depend on that character set.
    ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof log, &log), static_cast<int>(sizeof log));
    // Positive asks for the cell height; a negative value would ask for the character height,
    // without the internal leading.
    log.lfHeight = 10000;
    log.lfWidth = 0;
    log.lfWeight = FW_DONTCARE;
    log.lfQuality = PROOF_QUALITY;
    std::strcpy(log.lfFaceName, "Arial");
    dc_ = CreateCompatibleDC(nullptr);
    font_ = CreateFontIndirectA(&log);
    // The earlier font is kept so that TearDown can select it back, as a font should not be
    // deleted while a DC holds it.
    previous_ = SelectObject(dc_, font_);
  }
  void TearDown() override {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }

  static MAT2 Identity() {
    MAT2 m{};
    m.eM11.value = 1;
    m.eM22.value = 1;
    return m;
  }

  // Asks twice: with no buffer the call returns the byte count, then it fills a buffer of that
  // size, and both calls write gm. On failure the result is empty, from which Parse gives no
  // contours.
  std::vector<BYTE> Native(UINT c, GLYPHMETRICS& gm) {
    MAT2 m = Identity();
    DWORD size = GetGlyphOutlineA(dc_, c, GGO_NATIVE, &gm, 0, nullptr, &m);
    EXPECT_NE(size, GDI_ERROR);
    if (size == GDI_ERROR) return {};
    std::vector<BYTE> buffer(size);
    EXPECT_EQ(GetGlyphOutlineA(dc_, c, GGO_NATIVE, &gm, size, buffer.data(), &m), size);
    return buffer;
  }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST_F(GlyphOutline, ContoursAreClosedAndBoundedByTheMetricsBox) {
  struct Row {
    const char* name;
    // Unsigned, so that 0xE8 reaches the call as 232; a signed char would be extended to a huge
    // UINT.
    unsigned char code;
    // Separate closed loops: A and o have an outer edge and a counter, the accented c has the
    // letter and its caron, and the plain c is one loop.
    size_t contours;
  } rows[] = {
      {"A", 'A', 2},
      {"c with caron (Windows-1250)", 0xE8, 2},
      {"c", 'c', 1},
      {"o", 'o', 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GLYPHMETRICS gm{};
    std::vector<BYTE> buffer = Native(row.code, gm);
    std::vector<Contour> contours = Parse(buffer);
    EXPECT_EQ(contours.size(), row.contours);
    // Starting values beyond any coordinate; if no point is parsed they remain and the comparisons
    // below fail.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Contour& c : contours) {
      for (const Point& p : c.points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
    }
    // The black box is the outline's control box widened to whole units.
    EXPECT_EQ(std::floor(minX), gm.gmptGlyphOrigin.x);
    EXPECT_EQ(std::ceil(maxX), gm.gmptGlyphOrigin.x + static_cast<LONG>(gm.gmBlackBoxX));
    EXPECT_EQ(std::ceil(maxY), gm.gmptGlyphOrigin.y);
    EXPECT_EQ(std::floor(minY), gm.gmptGlyphOrigin.y - static_cast<LONG>(gm.gmBlackBoxY));
    EXPECT_GT(gm.gmCellIncX, 0);

    GLYPHMETRICS metricsOnly{};
    MAT2 m = Identity();
    EXPECT_EQ(GetGlyphOutlineA(dc_, row.code, GGO_METRICS, &metricsOnly, 0, nullptr, &m), 1u);
    EXPECT_EQ(std::memcmp(&metricsOnly, &gm, sizeof gm), 0) << "GGO_METRICS gives the same metrics";
  }
}

TEST_F(GlyphOutline, CaronSitsAboveTheLetterItAccents) {
  GLYPHMETRICS plain{};
  GLYPHMETRICS caron{};
  Native('c', plain);
  Native(0xE8, caron);
  // The origin's y is the top of the black box; 1000 units are a tenth of the cell height.
  EXPECT_GT(caron.gmptGlyphOrigin.y, plain.gmptGlyphOrigin.y + 1000);
  EXPECT_EQ(caron.gmCellIncX, plain.gmCellIncX);
}

TEST_F(GlyphOutline, SizeIsProbedWithANullBufferAndASmallBufferIsRefused) {
  GLYPHMETRICS gm{};
  MAT2 m = Identity();
  DWORD size = GetGlyphOutlineA(dc_, 'A', GGO_NATIVE, &gm, 0, nullptr, &m);
  ASSERT_NE(size, GDI_ERROR);
  ASSERT_GT(size, sizeof(TTPOLYGONHEADER));
  std::vector<BYTE> buffer(size);
  // One byte short must fail outright instead of giving a truncated outline.
  EXPECT_EQ(GetGlyphOutlineA(dc_, 'A', GGO_NATIVE, &gm, size - 1, buffer.data(), &m), GDI_ERROR);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetGlyphOutlineA(dc_, 'A', GGO_NATIVE, &gm, size, buffer.data(), &m), size);
}

TEST_F(GlyphOutline, ABlankHasNoContoursButAnAdvance) {
  GLYPHMETRICS gm{};
  MAT2 m = Identity();
  // A size of 0 is a success with nothing to draw, distinct from GDI_ERROR. The black box is still
  // 1 by 1, not empty.
  EXPECT_EQ(GetGlyphOutlineA(dc_, ' ', GGO_NATIVE, &gm, 0, nullptr, &m), 0u);
  EXPECT_EQ(gm.gmBlackBoxX, 1u);
  EXPECT_EQ(gm.gmBlackBoxY, 1u);
  int width = 0;
  ASSERT_TRUE(GetCharWidth32A(dc_, ' ', ' ', &width));
  EXPECT_EQ(gm.gmCellIncX, width);
  EXPECT_GT(width, 1000);
}

TEST_F(GlyphOutline, TheTransformationScalesTheOutline) {
  GLYPHMETRICS plain{};
  Native('A', plain);
  MAT2 wide = Identity();
  // eM11 scales x alone, so the height must match exactly. Widths get a tolerance because box
  // edges are rounded to whole units before and after scaling.
  wide.eM11.value = 2;
  GLYPHMETRICS gm{};
  ASSERT_NE(GetGlyphOutlineA(dc_, 'A', GGO_METRICS, &gm, 0, nullptr, &wide), GDI_ERROR);
  EXPECT_NEAR(gm.gmBlackBoxX, 2.0 * plain.gmBlackBoxX, 2);
  EXPECT_EQ(gm.gmBlackBoxY, plain.gmBlackBoxY);
  EXPECT_NEAR(gm.gmCellIncX, 2.0 * plain.gmCellIncX, 2);
}

TEST_F(GlyphOutline, UnsupportedRequestsFailCleanly) {
  GLYPHMETRICS gm{};
  MAT2 m = Identity();
  EXPECT_EQ(GetGlyphOutlineA(dc_, 'A', GGO_BEZIER, &gm, 0, nullptr, &m), GDI_ERROR);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_EQ(GetGlyphOutlineA(dc_, 'A', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR) << "no transformation";
  // The low byte of 0x141 is 0x41, the letter A, so a call that merely cut the code to a byte
  // would succeed.
  EXPECT_EQ(GetGlyphOutlineA(dc_, 0x141, GGO_NATIVE, &gm, 0, nullptr, &m), GDI_ERROR) << "not a single byte";
}

TEST_F(GlyphOutline, TextMetricsOfTheCellHeightFont) {
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  EXPECT_NEAR(tm.tmHeight, 10000, 1) << "a positive height is the cell height";
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  // Internal leading is the cell height less the em height, so a positive value shows that the em
  // is smaller than the 10000 asked for.
  EXPECT_GT(tm.tmInternalLeading, 0);
  EXPECT_EQ(tm.tmCharSet, EASTEUROPE_CHARSET);
  EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), TMPF_TRUETYPE | TMPF_VECTOR);
}

}  // namespace

// Outline buffers as GetGlyphOutline writes them, built by hand: line points keep their fractions, quadratic parts
// are flattened into two segments in whole font units, every loop is closed by its start point.
#include "glyph_outline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win/font.h"

namespace {

FIXED Fixed(double v) {
  const auto raw = static_cast<std::int32_t>(v * 65536.0);
  FIXED f;
  f.fract = static_cast<WORD>(raw & 0xFFFF);
  f.value = static_cast<SHORT>(raw >> 16);
  return f;
}

POINTFX Point(double x, double y) { return {Fixed(x), Fixed(y)}; }

// Builds one buffer of loops, each a start point and its records.
class OutlineBuffer {
 public:
  void BeginLoop(double x, double y, DWORD type = TT_POLYGON_TYPE) {
    headerAt_ = bytes_.size();
    TTPOLYGONHEADER header{0, type, Point(x, y)};
    Append(&header, sizeof header);
  }
  void Record(WORD type, const std::vector<POINTFX>& points) {
    const WORD head[2] = {type, static_cast<WORD>(points.size())};
    Append(head, sizeof head);
    Append(points.data(), points.size() * sizeof(POINTFX));
  }
  void EndLoop() {
    const auto cb = static_cast<DWORD>(bytes_.size() - headerAt_);
    std::memcpy(bytes_.data() + headerAt_, &cb, sizeof cb);
  }
  std::vector<unsigned char> Bytes() const { return {bytes_.begin(), bytes_.end()}; }

 private:
  void Append(const void* data, std::size_t n) { bytes_.append(static_cast<const char*>(data), n); }
  std::string bytes_;
  std::size_t headerAt_ = 0;
};

void ExpectPoints(const GLContour& contour, const std::vector<Point3D>& expected) {
  const GLArray<Point3D>& points = contour.GetPoints();
  ASSERT_EQ(points.GetCount(), static_cast<std::int32_t>(expected.size()));
  for (std::int32_t i = 0; i < points.GetCount(); ++i) {
    EXPECT_DOUBLE_EQ(points[i].x, expected[i].x) << "point " << i;
    EXPECT_DOUBLE_EQ(points[i].y, expected[i].y) << "point " << i;
    EXPECT_DOUBLE_EQ(points[i].z, 0.0) << "point " << i;
  }
}

TEST(GlyphOutline, QuadraticPartsAreFlattenedAndLinesKeptExactly) {
  OutlineBuffer buffer;
  buffer.BeginLoop(0, 0);
  buffer.Record(TT_PRIM_QSPLINE, {Point(10, 20), Point(20, 0)});
  buffer.Record(TT_PRIM_LINE, {Point(0, 5.5)});
  buffer.EndLoop();
  const GlyphContours contours = ParseGlyphOutline(buffer.Bytes().data(), buffer.Bytes().size());
  ASSERT_EQ(contours.size(), 1u);
  // The part's middle (10, 10) and end (20, 0), the line's end with its fraction, the start again.
  ExpectPoints(*contours[0], {{10, 10, 0}, {20, 0, 0}, {0, 5.5, 0}, {0, 0, 0}});
}

TEST(GlyphOutline, NegativeCoordinatesRoundToWholeUnits) {
  OutlineBuffer buffer;
  buffer.BeginLoop(0, 0);
  buffer.Record(TT_PRIM_QSPLINE, {Point(-10, -20), Point(-20, 0)});
  buffer.EndLoop();
  const GlyphContours contours = ParseGlyphOutline(buffer.Bytes().data(), buffer.Bytes().size());
  ASSERT_EQ(contours.size(), 1u);
  ExpectPoints(*contours[0], {{-10, -10, 0}, {-20, 0, 0}, {0, 0, 0}});
}

TEST(GlyphOutline, ControlPointsInARowImplyOnCurvePointsHalfway) {
  // Controls (0, 40) and (40, 40), end (40, 0): the first part ends at the implied (20, 40).
  OutlineBuffer buffer;
  buffer.BeginLoop(0, 0);
  buffer.Record(TT_PRIM_QSPLINE, {Point(0, 40), Point(40, 40), Point(40, 0)});
  buffer.EndLoop();
  const GlyphContours contours = ParseGlyphOutline(buffer.Bytes().data(), buffer.Bytes().size());
  ASSERT_EQ(contours.size(), 1u);
  // Part 1: A (0, 0), B (0, 40), C (20, 40): middle (5, 30). Part 2: A (20, 40), B (40, 40), C (40, 0): middle
  // (35, 30).
  ExpectPoints(*contours[0], {{5, 30, 0}, {20, 40, 0}, {35, 30, 0}, {40, 0, 0}, {0, 0, 0}});
}

TEST(GlyphOutline, LoopsOfAnotherTypeAreSkippedAndBrokenOnesDropped) {
  OutlineBuffer buffer;
  buffer.BeginLoop(1, 1, 99);
  buffer.Record(TT_PRIM_LINE, {Point(2, 2)});
  buffer.EndLoop();
  buffer.BeginLoop(0, 0);
  buffer.Record(TT_PRIM_LINE, {Point(3, 0), Point(3, 3)});
  buffer.EndLoop();
  const std::vector<unsigned char> bytes = buffer.Bytes();
  const GlyphContours contours = ParseGlyphOutline(bytes.data(), bytes.size());
  ASSERT_EQ(contours.size(), 1u);
  ExpectPoints(*contours[0], {{3, 0, 0}, {3, 3, 0}, {0, 0, 0}});

  // Cut inside the second loop's last point: the broken loop is dropped, nothing is read past the end.
  const std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 4);
  EXPECT_TRUE(ParseGlyphOutline(cut.data(), cut.size()).empty());
  EXPECT_TRUE(ParseGlyphOutline(nullptr, 100).empty());
}

}  // namespace

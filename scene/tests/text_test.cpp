// Texts: lines cut at line feeds, glyphs of a real face placed along the baseline, lines spaced by the height and
// the style's line gap, rotation about the insertion point, extents of all placed points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "pixel_scene.h"
#include "scene/gl_exception.h"
#include "scene/gl_scene.h"
#include "scene/gl_name.h"
#include "scene/gl_text.h"
#include "scene/gl_text_style.h"

namespace {

TEST(Text, LinesAreCutAtLineFeeds) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"A\nB", {"A", "B"}},
      {"A\n", {"A", ""}},
      {"", {""}},
      {nullptr, {}},
      {"\n\nx", {"", "", "x"}},
      {"one line", {"one line"}},
  };
  for (const Case& c : cases) {
    GLText text(c.text, 1);
    EXPECT_EQ(text.GetLines(), c.lines) << (c.text ? c.text : "(null)");
  }
}

// A style whose external leading is set, as a face with that leading would report it.
class LeadingStyle : public GLTextStyle {
 public:
  explicit LeadingStyle(LONG leading) { metrics_.tmExternalLeading = leading; }
};

struct Box {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  bool empty = true;
};

Box BoxOf(const GLFacesArray& record) {
  Box box;
  for (std::int32_t i = 0; i < record.GetCount(); ++i) {
    const GLArray<Point3D>& points = record.GetAt(i).GetPoints();
    for (std::int32_t k = 0; k < points.GetCount(); ++k) {
      box.minX = std::min(box.minX, points[k].x);
      box.minY = std::min(box.minY, points[k].y);
      box.maxX = std::max(box.maxX, points[k].x);
      box.maxY = std::max(box.maxY, points[k].y);
      box.empty = false;
    }
  }
  return box;
}

class TextLayout : public ::testing::Test {
 protected:
  GLText* AddText(const char* s, double height) {
    auto text = std::make_unique<GLText>(s, 1);
    text->height = height;
    GLText* added = text.get();
    scene_.AddEntity(std::move(text));
    return added;
  }
  GLScene scene_;
};

TEST_F(TextLayout, SecondBaselineIsHeightPlusGapBelowTheFirst) {
  ASSERT_EQ(scene_.AddTextStyle(std::make_unique<LeadingStyle>(400)), 0);
  EXPECT_DOUBLE_EQ(scene_.GetTextStyle(0)->GetLineGap(2.5), 0.1);
  GLText* text = AddText("H\nH", 2.5);
  text->BuildGlyphs();
  const auto& records = text->GetGlyphRecords();
  ASSERT_EQ(records.size(), 2u);
  const Box first = BoxOf(records[0]);
  const Box second = BoxOf(records[1]);
  ASSERT_FALSE(first.empty);
  EXPECT_NEAR(first.minY - second.minY, 2.6, 1e-9);
  EXPECT_NEAR(first.minX, second.minX, 1e-9);
  // The letter stands on the baseline, about as tall as the height says.
  EXPECT_NEAR(first.minY, 0.0, 1e-3);
  EXPECT_GT(first.maxY, 0.5 * 2.5);
  EXPECT_LT(first.maxY, 2.5);
}

TEST_F(TextLayout, BlankAddsNoTrianglesButMovesTheNextLetter) {
  scene_.AddTextStyle(std::make_unique<GLTextStyle>());
  GLText* spaced = AddText("H H", 1.0);
  GLText* close = AddText("HH", 1.0);
  spaced->BuildGlyphs();
  close->BuildGlyphs();
  ASSERT_EQ(spaced->GetGlyphRecords().size(), 3u);
  EXPECT_EQ(spaced->GetGlyphRecords()[1].GetCount(), 0);
  const double blank = BoxOf(spaced->GetGlyphRecords()[2]).minX - BoxOf(close->GetGlyphRecords()[1]).minX;
  EXPECT_GT(blank, 0.1);
  EXPECT_LT(blank, 0.6);
}

TEST_F(TextLayout, QuarterTurnRunsAlongY) {
  scene_.AddTextStyle(std::make_unique<GLTextStyle>());
  GLText* text = AddText("HH", 1.0);
  text->insertionPoint = Point3D(5, 5, 0);
  text->rotation = std::numbers::pi / 2;
  text->BuildGlyphs();
  const Box first = BoxOf(text->GetGlyphRecords()[0]);
  const Box second = BoxOf(text->GetGlyphRecords()[1]);
  EXPECT_GT(second.minY, first.maxY - 1e-9);
  EXPECT_LT(first.maxX, 5.0 + 1e-3);  // upward letters lie to the left of the baseline
  EXPECT_GT(first.minY, 5.0 - 1e-3);
}

TEST_F(TextLayout, ExtentsHoldEveryPlacedPoint) {
  scene_.AddTextStyle(std::make_unique<GLTextStyle>());
  GLText* text = AddText("Ao", 2.0);
  GLExtents extents;
  text->GetExtents(extents);
  Point3D lo;
  Point3D hi;
  extents.GetMin(lo);
  extents.GetMax(hi);
  for (const GLFacesArray& record : text->GetGlyphRecords()) {
    for (std::int32_t i = 0; i < record.GetCount(); ++i) {
      const GLArray<Point3D>& points = record.GetAt(i).GetPoints();
      for (std::int32_t k = 0; k < points.GetCount(); ++k) {
        EXPECT_GE(points[k].x, lo.x);
        EXPECT_LE(points[k].x, hi.x);
        EXPECT_GE(points[k].y, lo.y);
        EXPECT_LE(points[k].y, hi.y);
      }
    }
  }
}

// A label still without its figure has no extents; given its text it is laid out as any other.
TEST_F(TextLayout, AnEmptyTextHasNoExtentsUntilItIsGivenItsText) {
  scene_.AddTextStyle(std::make_unique<GLTextStyle>());
  GLText* text = AddText("", 2.0);
  text->insertionPoint = Point3D(5, 5, 0);
  GLExtents extents;
  EXPECT_EQ(text->GetExtents(extents), GLExtents());
  EXPECT_TRUE(text->GetGlyphRecords().empty());
  text->SetText("H");
  text->GetExtents(extents);
  Point3D lo;
  extents.GetMin(lo);
  EXPECT_NEAR(lo.y, 5.0, 1e-3);  // the letter stands on the baseline through the insertion point
  EXPECT_GT(BoxOf(text->GetGlyphRecords()[0]).maxY, 5.0 + 0.5 * 2.0);
}

TEST_F(TextLayout, MissingStyleLeavesEmptyRecordsAndAnIndexPastTheStylesThrows) {
  GLText* text = AddText("ab", 1.0);
  text->BuildGlyphs();
  ASSERT_EQ(text->GetGlyphRecords().size(), 2u);
  EXPECT_EQ(text->GetGlyphRecords()[0].GetCount(), 0);
  text->SetStyleIndex(3);
  EXPECT_THROW(text->BuildGlyphs(), GLException);
}

TEST(TextStyle, MetricsScaleToTheHeight) {
  LeadingStyle style(400);
  GLTextMetrics metrics;
  style.GetTextMetrics(2.5, metrics);
  EXPECT_DOUBLE_EQ(metrics.externalLeading, 0.1);
  EXPECT_GT(metrics.ascent, 0.0);
  EXPECT_LT(metrics.ascent, 2.5 * 1.5);
  GLExtents box;
  style.GetGlyphExtents(1.0, 'H', box);
  Point3D hi;
  box.GetMax(hi);
  EXPECT_GT(hi.y, 0.5);
  EXPECT_LT(hi.y, 1.0);
}

}  // namespace

namespace {

class TextGl : public scene_test::PixelScene {
 protected:
  GLText* AddBigText(const char* s) {
    scene_.AddTextStyle(std::make_unique<GLTextStyle>());
    auto text = std::make_unique<GLText>(s, 1);
    text->height = 60.0;
    text->insertionPoint = Point3D(20, 20, 0);
    return Add(std::move(text));
  }
};

TEST_F(TextGl, LetterIsDrawnFilledInItsColour) {
  AddBigText("I");
  const qor::win::Image image = Frame();
  // The stem of an I stands from the baseline (world y 20) to about the height; the middle of the stem is filled.
  int filled = 0;
  for (LONG x = 15; x < 45; ++x) filled += image.At(x, 50) == ExpectedColor(1) ? 1 : 0;
  EXPECT_GT(filled, 3);
  EXPECT_EQ(image.At(90, 90), RGB(0, 0, 0));
}

TEST_F(TextGl, RebuildingTheListFreesThePreviousOne) {
  GLText* text = AddBigText("I");
  Frame();
  const unsigned int first = text->GetDisplayList();
  ASSERT_NE(first, 0u);
  ASSERT_TRUE(glIsList(first));
  text->SetText("II");
  text->BuildDisplayList();
  const unsigned int second = text->GetDisplayList();
  ASSERT_NE(second, 0u);
  EXPECT_TRUE(glIsList(second));
  // Freed before the new one was made: either the name came back or it is no list any more.
  EXPECT_TRUE(second == first || !glIsList(first));
}

TEST_F(TextGl, AChangedTextIsBuiltAgainByTheNextFrame) {
  GLText* text = AddBigText("I");
  Frame();
  const auto stemPixels = [this](const qor::win::Image& image) {
    int filled = 0;
    for (LONG x = 15; x < 45; ++x) filled += image.At(x, 50) == ExpectedColor(1) ? 1 : 0;
    return filled;
  };
  text->SetText(".");
  EXPECT_FALSE(text->HasGlyphs()) << "nothing placed until it is drawn";
  EXPECT_EQ(stemPixels(Frame()), 0) << "the frame shows the new text, not the list of the old one";
  EXPECT_TRUE(text->HasGlyphs());
  text->SetText("I");
  EXPECT_GT(stemPixels(Frame()), 3);
}

TEST_F(TextGl, GeometryOnlyPassDrawsNoText) {
  GLText* text = AddBigText("I");
  text->Draw(3, nullptr);
  EXPECT_EQ(text->GetDisplayList(), 0u);
}

}  // namespace

namespace {
// Mesa's software renderer crashed replaying a glyph list in selection mode (the second pick, or any pick after a
// frame); picking draws the glyphs directly.
TEST_F(TextGl, TextIsPickedAgainAfterItsListIsMade) {
  Add(std::make_unique<GLName>(5));
  AddBigText("P");  // strips and fans round a hole
  EXPECT_EQ(scene_.Pick(30, 50), 5);
  EXPECT_EQ(scene_.Pick(30, 50), 5);
  Frame();
  EXPECT_EQ(scene_.Pick(30, 50), 5);
}
}  // namespace

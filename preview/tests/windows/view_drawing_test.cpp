// The preview view window's drawing interface: which scene entity each operation makes, the colour rule, the part
// naming rule, and the text style whose capital letters have the height asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "scene/gl_arc.h"
#include "scene/gl_circle.h"
#include "scene/gl_ellipse.h"
#include "scene/gl_extents.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_polygon.h"
#include "scene/gl_text.h"
#include "scene/gl_text_style.h"
#include "view_window_fixture.h"

namespace preview_test {
namespace {

constexpr double kPi = 3.141592653589793;

// Names and drawn entities share one index sequence, in the order they were added, so a positive
// or negative part number shifts what follows by one. The tests count from 0 because each one
// starts on the fixture's fresh view with an empty scene.
class DrawingTest : public ViewWindowTest {
 protected:
  GLEntity* Entity(int index) const { return view_->GetScene()->GetEntity(index); }
  int Count() const { return view_->GetScene()->GetEntityCount(); }
  // The one entity the last operation added, when it added no name.
  GLEntity* Last() const { return Entity(Count() - 1); }
};

// ---- the colour rule ----

struct ColorRow {
  const char* what;
  int scheme;
  // The colour passed to AddLine, which may lie outside the colour indices.
  int color;
  // The colour the line must hold afterwards, with the rule already applied when the line is made.
  int drawn;
};

// The rule works in two steps: a colour outside 1 to 255 becomes 7, and under scheme 1 a 7 then
// becomes 0. So 256 under scheme 1 goes to 7 and on to 0, while under scheme 0 or 2 it stops at 7.
const ColorRow kColorRows[] = {
    {"a colour index stays on black", 0, 1, 1},
    {"the last index stays", 0, 255, 255},
    {"the foreground colour stays on black", 0, 7, 7},
    {"0 becomes the foreground colour", 0, 0, 7},
    {"negative becomes the foreground colour", 0, -4, 7},
    {"256 becomes the foreground colour", 0, 256, 7},
    {"the foreground colour is black on white", 1, 7, 0},
    {"0 is black on white", 1, 0, 0},
    {"256 is black on white", 1, 256, 0},
    {"other colours stay on white", 1, 3, 3},
    {"grey keeps the foreground colour", 2, 7, 7},
    {"grey maps 0 to the foreground colour", 2, 0, 7},
};

TEST_F(DrawingTest, TheColourRuleByScheme) {
  for (const ColorRow& row : kColorRows) {
    // The scheme is set before the line is added, because the line gets its final colour when it
    // is made. Lines of earlier rows stay in the scene, which is why the check looks at the last
    // entity only.
    view_->SetBackgroundScheme(row.scheme, false);
    ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(1, 0, 0), row.color, 0)) << row.what;
    EXPECT_EQ(Last()->GetColor(), row.drawn) << row.what;
  }
}

TEST_F(DrawingTest, EveryDrawingOperationAppliesTheColourRule) {
  double height = 1.0;
  // AddText refuses a style index the scene does not have, so the font must come first. It becomes
  // style 0, the index passed to AddText below.
  ASSERT_EQ(view_->AddFont(height, "DejaVu Sans"), 0);
  view_->SetBackgroundScheme(PreviewViewWnd::kWhite, false);
  ASSERT_TRUE(view_->AddCircle(Point3D(0, 0, 0), 1, 0, 0));
  EXPECT_EQ(Last()->GetColor(), 0);
  // On white, colours outside the indices and the foreground colour meet in one value: 300, -1 and
  // 1000 become 7 and then 0, and a plain 7 becomes 0 directly. An operation that passed its
  // colour on unchanged would show the raw number here.
  ASSERT_TRUE(view_->AddArc(Point3D(0, 0, 0), 1, 0, 1, 300, 0));
  EXPECT_EQ(Last()->GetColor(), 0);
  ASSERT_TRUE(view_->AddBulgeArc(Point3D(0, 0, 0), Point3D(1, 0, 0), 0.5, 7, 0));
  EXPECT_EQ(Last()->GetColor(), 0);
  ASSERT_TRUE(view_->AddEllipse(Point3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(0, 0, 1), 0.5, 0, 2 * kPi, -1, 0));
  EXPECT_EQ(Last()->GetColor(), 0);
  ASSERT_TRUE(view_->AddSolid(Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(1, 1, 0), 7, 0));
  EXPECT_EQ(Last()->GetColor(), 0);
  ASSERT_TRUE(view_->AddText(0, "A", Point3D(0, 0, 0), 1000, 0, 1, 0));
  EXPECT_EQ(Last()->GetColor(), 0);
  // Six operations with part 0 give six entities; the font is a text style and does not count.
  EXPECT_EQ(Count(), 6);
}

// ---- the part naming rule ----

TEST_F(DrawingTest, APartNumberNamesWhatFollows) {
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(1, 0, 0), 1, 5));
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(1, 0, 0), 1, -3));
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(1, 0, 0), 1, 0));
  // Three lines make five entities: name 5, line, name -1, line, line.
  ASSERT_EQ(Count(), 5);
  auto* first = dynamic_cast<GLName*>(Entity(0));
  ASSERT_NE(first, nullptr) << "part 5 adds a name first";
  EXPECT_EQ(first->GetName(), 5);
  EXPECT_NE(dynamic_cast<GLLine*>(Entity(1)), nullptr);
  auto* end = dynamic_cast<GLName*>(Entity(2));
  ASSERT_NE(end, nullptr) << "a negative part ends the group";
  // The name that ends a group is -1 whatever negative number was given, here -3.
  EXPECT_EQ(end->GetName(), -1);
  EXPECT_NE(dynamic_cast<GLLine*>(Entity(3)), nullptr);
  EXPECT_NE(dynamic_cast<GLLine*>(Entity(4)), nullptr) << "part 0 adds no name";
}

TEST_F(DrawingTest, EveryOperationButTheSceneEntityTakesAPart) {
  double height = 1.0;
  ASSERT_EQ(view_->AddFont(height, "DejaVu Sans"), 0);
  ASSERT_TRUE(view_->AddCircle(Point3D(0, 0, 0), 1, 1, 1));
  ASSERT_TRUE(view_->AddArc(Point3D(0, 0, 0), 1, 0, 1, 1, 2));
  ASSERT_TRUE(view_->AddBulgeArc(Point3D(0, 0, 0), Point3D(1, 0, 0), 1, 1, 3));
  ASSERT_TRUE(view_->AddEllipse(Point3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 0, 1), 1, 0, 1, 1, 4));
  ASSERT_TRUE(view_->AddSolid(Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(1, 1, 0), 1, 5));
  ASSERT_TRUE(view_->AddText(0, "T", Point3D(0, 0, 0), 1, 0, 1, 6));
  ASSERT_TRUE(view_->AddSceneEntity(std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(1, 0, 0), 300)));
  // Six operations with a part give a name and an entity each, and the scene entity adds just
  // itself: 6 x 2 + 1 = 13.
  ASSERT_EQ(Count(), 13);
  for (int part = 1; part <= 6; ++part) {
    // With pairs of name and entity, the name of part n stands at 2 x (n - 1): part 1 at 0, part 6
    // at 10, its text at 11 and the scene entity at 12.
    auto* name = dynamic_cast<GLName*>(Entity(2 * (part - 1)));
    ASSERT_NE(name, nullptr) << "part " << part;
    EXPECT_EQ(name->GetName(), part);
  }
  EXPECT_EQ(Last()->GetColor(), 7) << "a scene entity's colour past the colour indices is clamped";
}

TEST_F(DrawingTest, ASceneEntitysColourIsClampedAsTheDrawingInterfaceDoesAndKeptWhenItIsAnIndex) {
  struct Case {
    int scheme;
    std::int32_t given;
    std::int32_t kept;
  };
  // Here only colours outside 0 to 255 are replaced, by what the scheme makes of the foreground
  // colour: 7 on black, 0 on white. An index is kept even where AddLine would change it, so 0
  // stays 0 on black and 7 stays 7 on white.
  for (const Case& c : {Case{PreviewViewWnd::kBlack, 300, 7}, Case{PreviewViewWnd::kBlack, -2, 7},
                        Case{PreviewViewWnd::kWhite, 256, 0}, Case{PreviewViewWnd::kBlack, 0, 0},
                        Case{PreviewViewWnd::kWhite, 7, 7}, Case{PreviewViewWnd::kBlack, 255, 255}}) {
    SCOPED_TRACE(std::to_string(c.scheme) + " " + std::to_string(c.given));
    view_->SetBackgroundScheme(c.scheme, false);
    ASSERT_TRUE(view_->AddSceneEntity(std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(1, 0, 0), c.given)));
    EXPECT_EQ(Last()->GetColor(), c.kept);
  }
  view_->GetScene()->Render();  // every colour is one of the material library's
}

// ---- the entities made ----

TEST_F(DrawingTest, LinesAndCurvesHighlightWithAThinLine) {
  ASSERT_TRUE(view_->AddLine(Point3D(1, 2, 3), Point3D(4, 5, 6), 2, 0));
  auto* line = dynamic_cast<GLLine*>(Last());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetPoint(0), Point3D(1, 2, 3));
  EXPECT_EQ(line->GetPoint(1), Point3D(4, 5, 6));
  EXPECT_EQ(line->GetHighlightLineWidth(), 3.0f);

  ASSERT_TRUE(view_->AddCircle(Point3D(0, 0, 0), 2, 2, 0));
  auto* circle = dynamic_cast<GLCircle*>(Last());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->GetHighlightLineWidth(), 3.0f);
  GLExtents box;
  circle->GetExtents(box);
  Point3D low, high;
  box.GetMin(low);
  box.GetMax(high);
  EXPECT_NEAR(high.x - low.x, 4.0, 1e-9) << "a circle in the drawing's plane";
  EXPECT_NEAR(high.y - low.y, 4.0, 1e-9);
  EXPECT_NEAR(high.z - low.z, 0.0, 1e-9);

  ASSERT_TRUE(view_->AddArc(Point3D(1, 1, 0), 3, 0.5, 2.0, 2, 0));
  auto* arc = dynamic_cast<GLArc*>(Last());
  ASSERT_NE(arc, nullptr);
  // The centre, radius and angles are compared exactly, as the arc must keep the numbers it was
  // given, with angles in radians.
  EXPECT_EQ(arc->GetCentre(), Point3D(1, 1, 0));
  EXPECT_EQ(arc->GetRadius(), 3.0);
  EXPECT_EQ(arc->GetStartAngle(), 0.5);
  EXPECT_EQ(arc->GetEndAngle(), 2.0);
  EXPECT_EQ(arc->GetHighlightLineWidth(), 3.0f);

  // A bulge of 1 is a half circle over the chord.
  ASSERT_TRUE(view_->AddBulgeArc(Point3D(0, 0, 0), Point3D(2, 0, 0), 1.0, 2, 0));
  auto* bulge = dynamic_cast<GLArc*>(Last());
  ASSERT_NE(bulge, nullptr);
  // The bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. The chord of
  // length 2 is then the diameter, which gives radius 1 and a centre at the chord's middle, (1,
  // 0).
  EXPECT_NEAR(bulge->GetRadius(), 1.0, 1e-9);
  EXPECT_NEAR(bulge->GetCentre().x, 1.0, 1e-9);
  EXPECT_NEAR(bulge->GetCentre().y, 0.0, 1e-9);
  EXPECT_EQ(bulge->GetHighlightLineWidth(), 3.0f);

  ASSERT_TRUE(view_->AddEllipse(Point3D(0, 0, 0), Vector3D(4, 0, 0), Vector3D(0, 0, 1), 0.5, 0, 2 * kPi, 2, 0));
  auto* ellipse = dynamic_cast<GLEllipse*>(Last());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(ellipse->GetHighlightLineWidth(), 3.0f);
  // The box still holds the circle's extents, -2 to 2 in x and y. The ellipse has the same centre
  // and reaches -4 to 4 and -2 to 2, so the expected sizes hold whether the box is replaced or
  // enlarged.
  ellipse->GetExtents(box);
  box.GetMin(low);
  box.GetMax(high);
  // The axis vector of length 4 is half the width, hence 8, and the ratio 0.5 makes the height 2 x
  // 4 x 0.5 = 4. A chord of 64 segments departs from the curve by at most 4 x (1 - cos(pi / 64)),
  // about 0.005 a side, which the tolerance of 0.02 covers.
  EXPECT_NEAR(high.x - low.x, 8.0, 0.02) << "the major axis gives the first semi-axis (64 segments)";
  EXPECT_NEAR(high.y - low.y, 4.0, 0.02) << "the ratio gives the second";
}

TEST_F(DrawingTest, ASolidTakesItsCornersInTheDrawingsOrder) {
  // The corners come in rows: 1 and 2 at the bottom, 3 and 4 at the top, both from left to right.
  // Joined in that order the edges 2-3 and 4-1 would cross.
  const Point3D p1(0, 0, 0), p2(10, 0, 0), p3(0, 10, 0), p4(10, 10, 0);
  ASSERT_TRUE(view_->AddSolid(p1, p2, p3, p4, 4, 0));
  auto* polygon = dynamic_cast<GLPolygon*>(Last());
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->GetColor(), 4);
  // The size is asserted because the next lines index the first contour.
  ASSERT_EQ(polygon->GetContours().size(), 1u);
  const GLArray<Point3D>& points = polygon->GetContours()[0]->GetPoints();
  ASSERT_EQ(points.GetCount(), 4);
  EXPECT_EQ(points[0], p1);
  EXPECT_EQ(points[1], p2);
  EXPECT_EQ(points[2], p4) << "corners 3 and 4 swap: the outline goes round, not across";
  EXPECT_EQ(points[3], p3);
}

TEST_F(DrawingTest, ATextKeepsItsStyleHeightRotationAndPlace) {
  for (int i = 0; i < 3; ++i) {
    // AddFont writes the scaled height back, so the variable starts at 1.0 again in each round.
    // The same font name added three times still gives three styles, 0 to 2.
    double height = 1.0;
    ASSERT_EQ(view_->AddFont(height, "DejaVu Sans"), i);
  }
  ASSERT_TRUE(view_->AddText(2, "PIPE", Point3D(5, 6, 0), 3, 0.25, 2.5, 0));
  auto* text = dynamic_cast<GLText*>(Last());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetStyleIndex(), 2);
  EXPECT_EQ(text->height, 2.5);
  EXPECT_EQ(text->rotation, 0.25);
  EXPECT_EQ(text->insertionPoint, Point3D(5, 6, 0));
  ASSERT_EQ(text->GetLines().size(), 1u);
  EXPECT_EQ(text->GetLines()[0], "PIPE");
}

TEST_F(DrawingTest, AFontsHeightIsScaledToTheCapitalLetters) {
  double height = 10.0;
  // The height goes in as the wanted height of a capital letter and comes back as the cell height
  // a text must be given to get it.
  const int first = view_->AddFont(height, "DejaVu Sans", 1, 400);
  EXPECT_EQ(first, 0);
  ASSERT_EQ(view_->GetScene()->GetTextStyleCount(), 1);
  EXPECT_GT(height, 10.0) << "the cell is taller than a capital letter";

  // A text is drawn with the font's cell at its height: the capital B of the adjusted height is 10 high.
  GLTextStyle* style = view_->GetScene()->GetTextStyle(first);
  GLTextMetrics metrics;
  style->GetTextMetrics(height, metrics);
  GLExtents box;
  style->GetGlyphExtents(height, 'B', box);
  Point3D low, high;
  box.GetMin(low);
  box.GetMax(high);
  // The glyph's share of the cell, times the adjusted height, is the drawn height of the letter.
  // If B filled 0.7 of the cell, AddFont would have to return about 14.3 for the 10 asked for.
  EXPECT_NEAR(height * (high.y - low.y) / metrics.height, 10.0, 1e-9);

  double second = 4.0;
  EXPECT_EQ(view_->AddFont(second, "DejaVu Sans"), 1);
  EXPECT_NEAR(second / 4.0, height / 10.0, 1e-9) << "the factor does not depend on the height";
}

TEST_F(DrawingTest, ATextOfAStyleTheSceneDoesNotHaveIsRefusedWhole) {
  EXPECT_FALSE(view_->AddText(0, "A", Point3D(0, 0, 0), 1, 0, 1, 4)) << "no style yet";
  double height = 1.0;
  ASSERT_EQ(view_->AddFont(height, "DejaVu Sans"), 0);
  // With one style in the scene, 1 is the first index past the end and -1 the first below the
  // start.
  EXPECT_FALSE(view_->AddText(1, "A", Point3D(0, 0, 0), 1, 0, 1, 4));
  EXPECT_FALSE(view_->AddText(-1, "A", Point3D(0, 0, 0), 1, 0, 1, 4));
  // The style must be checked before the part's name is added; otherwise a refused text would
  // leave name 4 behind to claim the entities that follow.
  EXPECT_EQ(Count(), 0) << "not even the part's name";
  EXPECT_TRUE(view_->AddText(0, "A", Point3D(0, 0, 0), 1, 0, 1, 4));
  EXPECT_EQ(Count(), 2);
}

// ---- without a scene ----

TEST(DrawingWithoutScene, EveryOperationRefusesAndNothingLeaks) {
  // The object is constructed but no window is created for it, so it has no scene to add to.
  PreviewViewWnd view(false, true, false);
  ASSERT_EQ(view.GetScene(), nullptr);
  const Point3D o(0, 0, 0), x(1, 0, 0);
  EXPECT_FALSE(view.AddLine(o, x, 1, 1));
  EXPECT_FALSE(view.AddCircle(o, 1, 1, 1));
  EXPECT_FALSE(view.AddArc(o, 1, 0, 1, 1, 1));
  EXPECT_FALSE(view.AddBulgeArc(o, x, 1, 1, 1));
  EXPECT_FALSE(view.AddEllipse(o, Vector3D(1, 0, 0), Vector3D(0, 0, 1), 1, 0, 1, 1, 1));
  EXPECT_FALSE(view.AddSolid(o, x, o, x, 1, 1));
  EXPECT_FALSE(view.AddText(0, "T", o, 1, 0, 1, 1));
  EXPECT_FALSE(view.AddSceneEntity(std::make_unique<GLLine>(o, x, 1)));
  double height = 3.0;
  // Without a scene AddFont still returns 0, the same number as a first style's index, and leaves
  // the height unscaled.
  EXPECT_EQ(view.AddFont(height, "DejaVu Sans"), 0);
  EXPECT_EQ(height, 3.0);
}

}  // namespace
}  // namespace preview_test

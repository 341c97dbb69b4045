// The drawable entities' geometry without drawing: arcs from bulges, tessellations, marker shapes, arrows and
// what each contributes to the extents.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "scene/gl_arc.h"
#include "scene/gl_arrow.h"
#include "scene/gl_camera.h"
#include "scene/gl_circle.h"
#include "scene/gl_ellipse.h"
#include "scene/gl_istream.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_tea_pot.h"
#include "sized_viewport.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 1e-7;

// Checks with EXPECT and not ASSERT, so one call reports each coordinate that is off and the test
// goes on.
void ExpectNear(const Point3D& actual, const Point3D& expected, double eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// A scene whose pixel is the given world size: an orthographic window of 100 x pixel in a 100 x 100 viewport.
std::unique_ptr<GLScene> SceneWithPixelSize(double pixel) {
  auto scene = std::make_unique<GLScene>();
  auto camera = std::make_unique<GLCamera>();
  camera->SetPerspective(false);
  // 100 x pixel world units across 100 viewport pixels make one pixel worth the given size.
  camera->SetOrthoWindow(100 * pixel, 100 * pixel);
  scene->AddCamera(std::move(camera));
  std::unique_ptr<GLViewport> viewport = std::make_unique<scene_test::SizedViewport>(100, 100);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // the scene.
  EXPECT_EQ(scene->AddViewport(std::move(viewport)), 1);
  return scene;
}

// A bulge is the tangent of a quarter of the arc's angle: 0.41421356 is tan(22.5 degrees), a
// quarter circle. Its sign gives the direction, and the centre changes sides with it: (0, 0) for
// the positive row and (1, 1) for the negative one, from which (1, 0) lies at 270 and (0, 1) at
// 180 degrees. The tolerance of 1e-6 allows for the bulge being written with eight digits.
TEST(Arc, FromBulge) {
  struct Row {
    double bulge;
    Point3D centre;
    double start, end;
    std::int32_t direction;
  } rows[] = {
      {0.41421356, {0, 0, 0}, 0, kPi / 2, GLArc::kCounterClockwise},
      {-0.41421356, {1, 1, 0}, 3 * kPi / 2, kPi, GLArc::kClockwise},
  };
  for (const Row& row : rows) {
    GLArc arc(Point3D(1, 0, 0), Point3D(0, 1, 0), row.bulge, 1, 8);
    ExpectNear(arc.GetCentre(), row.centre, 1e-6);
    EXPECT_NEAR(arc.GetRadius(), 1.0, 1e-6) << row.bulge;
    EXPECT_NEAR(arc.GetStartAngle(), row.start, 1e-6) << row.bulge;
    EXPECT_NEAR(arc.GetEndAngle(), row.end, 1e-6) << row.bulge;
    EXPECT_EQ(arc.GetDirection(), row.direction);
    // The tessellation runs from point 1 to point 2.
    GLArray<Point3D> points;
    arc.Tessellate(points);
    // The segment argument is the number of points, both ends included, so 8 means seven steps.
    ASSERT_EQ(points.GetCount(), 8);
    ExpectNear(points[0], Point3D(1, 0, 0), 1e-6);
    ExpectNear(points[7], Point3D(0, 1, 0), 1e-6);
  }
}

TEST(Arc, ZeroBulgeDrawsAPointNotNoNumber) {
  GLArc arc(Point3D(0, 0, 0), Point3D(2, 0, 0), 0.0, 1, 8);
  // Without a bend there is no finite radius or centre; the arc keeps radius 0 and a finite centre
  // in place of a division by zero.
  EXPECT_EQ(arc.GetRadius(), 0.0);
  EXPECT_TRUE(std::isfinite(arc.GetCentre().x));
}

TEST(Arc, ABulgeTooFlatOrTooRoundForItsCentreDrawsAsStraight) {
  // Such a centre lies further out than a number can place the arc's points: they came out infinite or not a
  // number, and reached the tessellator and the extents.
  for (double bulge : {1e-300, -4.9e-324, 1e-12, 1e300, std::nan(""), 1e-10}) {
    EXPECT_TRUE(GLArc::IsStraightBulge(bulge)) << bulge;
    GLArc arc(Point3D(0, 0, 0), Point3D(1e6, 0, 0), bulge, 1, 8);
    GLArray<Point3D> points;
    arc.GetPoints(points);
    for (std::int32_t i = 0; i < points.GetCount(); ++i) {
      EXPECT_TRUE(std::isfinite(points[i].x) && std::isfinite(points[i].y)) << bulge;
      // An arc rises above its chord by bulge x half the chord. Taken literally, 1e300 would reach
      // 5e305 here, so the limit of 1 shows that such a bulge is treated as straight.
      EXPECT_LE(std::fabs(points[i].y), 1.0) << bulge;
    }
  }
  // The other side of the limits: a bulge of 1e-6 or 1e6 is still a real arc, while 1e-10 above is
  // not.
  for (double bulge : {1e-6, -0.01, 0.41421356, 1.0, 1e6}) EXPECT_FALSE(GLArc::IsStraightBulge(bulge)) << bulge;
}

TEST(Arc, CounterClockwiseAcrossZero) {
  // The end angle is below the start angle, so the sweep runs on through 0: 180 degrees in four
  // steps of 45, at 270, 315, 0, 45 and 90 degrees.
  GLArc arc(Point3D(0, 0, 0), 2.0, 3 * kPi / 2, kPi / 2, 0, 5);
  GLExtents box;
  // Must come before GetTessellation, because GetExtents is what fills the kept points.
  arc.GetExtents(box);
  const GLArray<Point3D>& points = arc.GetTessellation();
  ASSERT_EQ(points.GetCount(), 5);
  ExpectNear(points[0], Point3D(0, -2, 0));
  ExpectNear(points[2], Point3D(2, 0, 0));  // angle 0
  ExpectNear(points[4], Point3D(0, 2, 0));
  Point3D hi;
  // The largest x comes from the middle point; both ends lie at x = 0, so a box of the ends alone
  // would miss it.
  EXPECT_NEAR(box.GetMax(hi).x, 2.0, kEps);
}

TEST(Arc, GetPointsLeavesTheTessellationAsItIs) {
  GLArc arc(Point3D(0, 0, 0), 1.0, 0, kPi, 0, 3);
  GLArray<Point3D> points;
  arc.GetPoints(points);
  ASSERT_EQ(points.GetCount(), 3);
  ExpectNear(points[1], Point3D(0, 1, 0));
  EXPECT_EQ(arc.GetTessellation().GetCount(), 0) << "not kept";
  GLExtents box;
  // From here on a tessellation is kept, and GetPoints must still hand out three points.
  arc.GetExtents(box);
  GLArray<Point3D> copy;
  arc.GetPoints(copy);
  EXPECT_EQ(copy.GetCount(), 3);
}

// Five points make four steps, so a single point would leave no step to divide the sweep by. The
// arc then adds nothing, and the extents stay empty.
TEST(Arc, TooFewSegmentsGiveNoPoints) {
  GLArc arc(Point3D(0, 0, 0), 1.0, 0, 1, 0, 1);
  GLExtents box;
  EXPECT_EQ(arc.GetExtents(box), GLExtents());
}

TEST(Circle, SegmentCountAndPlane) {
  // Asks for two segments and gets three, the fewest that enclose an area.
  GLCircle small(Point3D(0, 0, 0), Vector3D(0, 0, 1), 1.0, 0, 2);
  GLExtents box;
  small.GetExtents(box);
  EXPECT_EQ(small.GetTessellation().GetCount(), 3);
  // A circle about the X axis lies in the YZ plane.
  GLCircle upright(Point3D(5, 0, 0), Vector3D(1, 0, 0), 2.0, 0, 16);
  upright.GetExtents(box);
  for (std::int32_t i = 0; i < upright.GetTessellation().GetCount(); ++i) {
    const Point3D& p = upright.GetTessellation()[i];
    EXPECT_NEAR(p.x, 5.0, kEps);
    // The distance from the centre within the plane stays 2 at each point, so the shape is a
    // circle there and not a slanted projection of one.
    EXPECT_NEAR(std::hypot(p.y, p.z), 2.0, kEps);
  }
}

TEST(Ellipse, SemiAxesFromMajorAxisAndRatio) {
  // The length of the major axis vector, 3, is the semi-axis itself. The other one is 0.5 x 3 =
  // 1.5 along normal x major, here -X, so a quarter turn leads to 1 - 1.5 = -0.5. Five points over
  // a full turn are 90 degrees apart.
  GLEllipse ellipse(Point3D(1, 1, 0), Vector3D(0, 3, 0), Vector3D(0, 0, 1), 0.5, 2, 0, 2 * kPi, 5);
  GLExtents box;
  ellipse.GetExtents(box);
  const GLArray<Point3D>& points = ellipse.GetTessellation();
  ASSERT_EQ(points.GetCount(), 5);
  ExpectNear(points[0], Point3D(1, 4, 0));     // along the major axis
  ExpectNear(points[1], Point3D(-0.5, 1, 0));  // a quarter on: ratio x 3 along normal x major
  EXPECT_EQ(ellipse.GetColor(), 2);
}

TEST(Line, ColoursOfItsEnds) {
  GLLine line(Point3D(0, 0, 0), Point3D(1, 1, 1), 3);
  EXPECT_EQ(line.GetColor(), 3);
  // A line has a colour at each end, and GetColor answers with the first.
  line.SetEndColors(5, 6);
  EXPECT_EQ(line.GetColor(), 5);
  line.SetColor(7);
  EXPECT_EQ(line.GetColor(), 7);
}

TEST(Line, WritesAndReadsPointsAndColours) {
  GLLine line(Point3D(1, 2, 3), Point3D(4, 5, 6), 3);
  line.SetEndColors(8, 9);
  unsigned char block[64] = {};
  GLIstream out(block, sizeof block);
  EXPECT_TRUE(line.Write(out));
  // Two points of three 8-byte doubles and two 4-byte colours: 48 + 8 = 56.
  EXPECT_EQ(out.GetPosition(), 56u);
  GLIstream in(static_cast<const void*>(block), sizeof block);
  GLLine copy;
  EXPECT_TRUE(copy.Read(in));
  EXPECT_EQ(copy.GetPoint(1), Point3D(4, 5, 6));
  EXPECT_EQ(copy.GetColor(), 8);
}

// An entity answers whether the stream took all of it. A write must end before the block's end, so a block of
// exactly the entity's size is one byte short and a block one byte longer takes it.
TEST(EntityStream, WriteAnswersFalseWhenTheStreamRefusesAValue) {
  struct Row {
    const char* name;
    std::unique_ptr<GLEntity> entity;
    std::uint32_t bytes;
  };
  // Added one by one because the rows own their entities: an initializer list could only be copied
  // from, and a unique_ptr does not copy.
  std::vector<Row> rows;
  rows.push_back({"line: 2 x 3 doubles, 2 colours", std::make_unique<GLLine>(), 2 * 24 + 2 * 4});
  rows.push_back({"arrow: 3 doubles, colour, 2 doubles, direction", std::make_unique<GLArrow>(), 24 + 4 + 16 + 1});
  rows.push_back({"name: 4 bytes", std::make_unique<GLName>(7), 4});
  rows.push_back({"tea pot: 3 doubles, size", std::make_unique<GLTeaPot>(), 24 + 8});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<unsigned char> block(row.bytes + 1);
    GLIstream fits(block.data(), row.bytes + 1);
    EXPECT_TRUE(row.entity->Write(fits));
    EXPECT_EQ(fits.GetPosition(), row.bytes);
    // The block is large enough in both cases; only the length given to the stream is one byte
    // shorter.
    GLIstream oneShort(block.data(), row.bytes);
    EXPECT_FALSE(row.entity->Write(oneShort));
  }
}

// The kind picks the shape, and 9 gives the same crossed lines as 0. In the highlighted rows the
// filled fan becomes an outline with the same 32 points, so only the drawing mode changes. Kinds
// 502 and 503 consist of two primitives.
TEST(SelectPoint, ShapesByKind) {
  struct Row {
    std::int32_t kind;
    bool highlighted;
    std::vector<std::pair<unsigned int, std::size_t>> primitives;  // mode, point count
  } rows[] = {
      {0, false, {{GL_LINES, 4}}},
      {9, false, {{GL_LINES, 4}}},
      {2, false, {{GL_LINE_STRIP, 2}}},
      {3, false, {{GL_TRIANGLE_FAN, 3}}},
      {8, false, {{GL_TRIANGLE_FAN, 8}}},
      {32, false, {{GL_TRIANGLE_FAN, 32}}},
      {32, true, {{GL_LINE_LOOP, 32}}},
      {500, false, {{GL_TRIANGLE_FAN, 3}}},
      {501, false, {{GL_TRIANGLE_FAN, 32}}},
      {501, true, {{GL_LINE_LOOP, 32}}},
      {502, false, {{GL_LINES, 2}, {GL_LINE_LOOP, 3}}},
      {503, false, {{GL_LINE_STRIP, 3}, {GL_LINE_STRIP, 3}}},
  };
  for (const Row& row : rows) {
    const auto shape = GLSelectPoint::Shape(row.kind, 0.1, 8.0, row.highlighted);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ(shape.size(), row.primitives.size()) << row.kind;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      EXPECT_EQ(shape[i].mode, row.primitives[i].first) << row.kind;
      EXPECT_EQ(shape[i].points.size(), row.primitives[i].second) << row.kind;
    }
  }
  // h = pixel x size / 2 = 0.4; a = 0.8.
  ExpectNear(GLSelectPoint::Shape(0, 0.1, 8.0, false)[0].points[0], Point3D(-0.4, -0.4, 0));
  ExpectNear(GLSelectPoint::Shape(3, 0.1, 8.0, false)[0].points[0], Point3D(0.4, 0, 0));
  ExpectNear(GLSelectPoint::Shape(502, 0.1, 8.0, false)[1].points[1], Point3D(-0.4, 0.8, 0));
  ExpectNear(GLSelectPoint::Shape(503, 0.1, 8.0, false)[1].points[1], Point3D(0.4, 0, 0));
}

TEST(SelectPoint, CountsInTheExtentsOnlyWithTheFlagAndShown) {
  auto scene = SceneWithPixelSize(0.1);
  auto owned = std::make_unique<GLSelectPoint>(Point3D(10, 20, 1), 4, 8.0, 32, Vector3D::XAxis, Vector3D::YAxis,
                                               Vector3D::ZAxis);
  // AddEntity takes over the ownership; this plain pointer still reaches the marker afterwards and
  // is valid as long as the scene holds it.
  GLSelectPoint* marker = owned.get();
  GLExtents box;
  EXPECT_EQ(marker->GetExtents(box), GLExtents()) << "no flag";
  marker->SetFlag(1);
  EXPECT_NE(marker->GetExtents(box), GLExtents()) << "no owner: pixel size 1, but counted";
  scene->AddEntity(std::move(owned));
  scene->GetExtents(box);
  Point3D lo, hi;
  // With a pixel of 0.1 the marker reaches 0.1 x 8 / 2 = 0.4 to each side: 10 - 0.4 = 9.6 and 20 -
  // 0.4 = 19.6.
  ExpectNear(box.GetMin(lo), Point3D(9.6, 19.6, 1));
  ExpectNear(box.GetMax(hi), Point3D(10.4, 20.4, 1));
  marker->SetHidden(true);
  // The scene has already given out a box that includes the marker, so it is told to work it out
  // anew after the change.
  scene->RecomputeExtents();
  EXPECT_EQ(scene->GetExtents(box), GLExtents());
}

TEST(SelectPoint, WithoutAnOwnerUsesPixelSizeOne) {
  GLSelectPoint marker(Point3D(0, 0, 0), 1, 4.0, 0, Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis);
  marker.SetFlag(1);
  GLExtents box;
  Point3D hi;
  marker.GetExtents(box);
  // Half of 1 x 4 is 2. The same marker in a scene would change its world size with the zoom.
  ExpectNear(box.GetMax(hi), Point3D(2, 2, 0));
}

TEST(Arrow, TipAtThePositionTailThreeUnitsAlongAtPixelSizeATenth) {
  auto scene = SceneWithPixelSize(0.1);
  EXPECT_DOUBLE_EQ(scene->GetPixelSize(), 0.1);
  auto owned =
      std::make_unique<GLArrow>(Point3D(0, 0, 0), 1, 30.0, Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis, 0.0, 1);
  GLArrow* arrow = owned.get();
  arrow->SetFlag(1);
  scene->AddEntity(std::move(owned));
  const auto s = arrow->Points(scene->GetPixelSize());
  ExpectNear(s[0], Point3D(0, 0, 0));
  // The length is 30 pixels x 0.1 = 3. Points 5 and 6 are the tail's corners, half a unit to
  // either side.
  ExpectNear(s[5], Point3D(3, -0.5, 0));
  ExpectNear(s[6], Point3D(3, 0.5, 0));
  GLExtents box;
  Point3D lo, hi;
  scene->GetExtents(box);
  // The box reaches y = -1 and 1, twice as far out as the tail's corners: the head is the wider
  // part and sets the extents.
  ExpectNear(box.GetMin(lo), Point3D(0, -1, 0));
  ExpectNear(box.GetMax(hi), Point3D(3, 1, 0));
  // Direction 0 turned a quarter: the tail at the position, the tip along +Y.
  GLArrow turned(Point3D(1, 1, 0), 1, 30.0, Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis, kPi / 2, 0);
  const auto t = turned.Points(0.1);
  // The direction along X is turned to +Y, so with the tail at (1, 1) the tip lies at 1 + 3 = 4.
  ExpectNear(t[0], Point3D(1, 4, 0));
  // Moved, the whole arrow goes with its position.
  turned.SetPosition(Point3D(5, 5, 1));
  const auto moved = turned.Points(0.1);
  ExpectNear(moved[0], Point3D(5, 8, 1));
  arrow->SetHidden(true);
  scene->RecomputeExtents();
  EXPECT_EQ(scene->GetExtents(box), GLExtents());
}

}  // namespace

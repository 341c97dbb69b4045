// Filled areas: arrays appended, arcs added to loops, loops tessellated by the odd winding rule (with crossing
// edges), rings drawn with their hole, display lists kept.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "pixel_scene.h"
#include "scene/gl_arc.h"
#include "scene/gl_array.h"
#include "scene/gl_contour.h"
#include "scene/gl_faces.h"
#include "scene/gl_name.h"
#include "scene/gl_polygon.h"

namespace {

TEST(ArrayAppend, EmptyOtherChangesNothingAndAFullArrayGrows) {
  GLArray<Point3D> target(2, 10);
  target.InsertAt(0, Point3D(1, 0, 0));
  target.InsertAt(1, Point3D(2, 0, 0));
  GLArray<Point3D> empty;
  // The array is exactly full here, so a capacity still at 2 shows that appending nothing does not
  // make it grow.
  ASSERT_TRUE(target.Append(empty));
  EXPECT_EQ(target.GetCount(), 2);
  EXPECT_EQ(target.GetCapacity(), 2);

  GLArray<Point3D> three;
  for (int i = 0; i < 3; ++i) three.InsertAt(i, Point3D(10.0 + i, 0, 0));
  ASSERT_TRUE(target.Append(three));
  ASSERT_EQ(target.GetCount(), 5);
  // Places 0 and 1 keep 1 and 2; the appended 10, 11 and 12 land at places 2, 3 and 4, which is 8
  // + i.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(target[i].x, i < 2 ? i + 1.0 : 8.0 + i);

  // Source and target are the same array, so the five elements must survive any move of the block,
  // and the count to copy is the one from before the call.
  ASSERT_TRUE(target.Append(target));
  ASSERT_EQ(target.GetCount(), 10);
  EXPECT_EQ(target[9].x, 12.0);

  // The 4 gives no elements: the first pointer appended still lands at place 0.
  GLArray<int*> pointers(4);
  int a = 0;
  GLArray<int*> more;
  more.InsertAt(0, &a);
  ASSERT_TRUE(pointers.Append(more));
  EXPECT_EQ(pointers[0], &a);
}

TEST(ContourArc, EmptySpanAddsNothingAndAFullCircleAddsAllItsPoints) {
  GLContour contour;
  // A span of about 1e-12 radians counts as empty: AddArc returns false and leaves the contour as
  // it was.
  GLArc empty(Point3D(0, 0, 0), 1.0, 1.0, 1.0 + 1e-12, 0, 32);
  EXPECT_FALSE(contour.AddArc(empty));
  EXPECT_EQ(contour.GetPoints().GetCount(), 0);

  GLArc circle(Point3D(0, 0, 0), 2.0, 0.0, 2 * std::numbers::pi, 0, 32);
  GLArray<Point3D> expected;
  circle.GetPoints(expected);
  // A point already in the loop shows that the arc is appended behind it, so the arc's points
  // start at index 1.
  contour.AddPoint(Point3D(9, 9, 0));
  ASSERT_TRUE(contour.AddArc(circle));
  ASSERT_EQ(contour.GetPoints().GetCount(), 1 + expected.GetCount());
  EXPECT_GT(expected.GetCount(), 2);
  for (std::int32_t i = 0; i < expected.GetCount(); ++i) EXPECT_EQ(contour.GetPoints()[1 + i], expected[i]);
  EXPECT_NEAR(std::hypot(contour.GetPoints()[1].x, contour.GetPoints()[1].y), 2.0, 1e-9);
}

// The corners run counter-clockwise when x0 < x1 and y0 < y1. Outlines and holes are both made
// this way, since the odd rule counts loops and does not care about their direction.
std::unique_ptr<GLContour> Square(double x0, double y0, double x1, double y1) {
  auto contour = std::make_unique<GLContour>();
  contour->AddPoint(Point3D(x0, y0, 0));
  contour->AddPoint(Point3D(x1, y0, 0));
  contour->AddPoint(Point3D(x1, y1, 0));
  contour->AddPoint(Point3D(x0, y1, 0));
  return contour;
}

// A 12-point star drawn in one self-crossing loop ({12/5}): every vertex joined to the fifth one on.
std::unique_ptr<GLContour> Star(double cx, double cy, double r) {
  auto contour = std::make_unique<GLContour>();
  for (int k = 0; k < 12; ++k) {
    // Steps of 5 visit 0, 5, 10, 3, 8, 1 and so on; 5 and 12 share no factor, so all twelve
    // corners are used before the loop closes.
    const double a = 2 * std::numbers::pi * ((5 * k) % 12) / 12.0;
    contour->AddPoint(Point3D(cx + r * std::cos(a), cy + r * std::sin(a), 0));
  }
  return contour;
}

// Adds up the triangles in whichever of the three primitive types the faces use. Areas are taken
// as absolute values, so the alternating direction within a strip does not cancel out, but
// overlapping triangles would count twice. A face of another type adds nothing.
double TriangleArea(const GLFacesArray& faces) {
  double area = 0.0;
  for (std::int32_t i = 0; i < faces.GetCount(); ++i) {
    const GLFaces& f = faces.GetAt(i);
    const GLArray<Point3D>& p = f.GetPoints();
    auto tri = [&](int a, int b, int c) {
      return std::fabs((p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[c].x - p[a].x) * (p[b].y - p[a].y)) / 2;
    };
    const std::int32_t n = p.GetCount();
    // Five points give one separate triangle, with two points left over, but three triangles as a
    // fan around point 0 or as a strip. Fewer than three points give none.
    if (f.GetType() == GL_TRIANGLES)
      for (int k = 0; k + 2 < n; k += 3) area += tri(k, k + 1, k + 2);
    else if (f.GetType() == GL_TRIANGLE_FAN)
      for (int k = 1; k + 1 < n; ++k) area += tri(0, k, k + 1);
    else if (f.GetType() == GL_TRIANGLE_STRIP)
      for (int k = 0; k + 2 < n; ++k) area += tri(k, k + 1, k + 2);
  }
  return area;
}

TEST(Tessellation, SelfCrossingStarIsFilledByTheOddRule) {
  std::vector<std::unique_ptr<GLContour>> loops;
  loops.push_back(Star(0, 0, 10));
  GLFacesArray faces;
  ASSERT_TRUE(TessellateContours(loops, faces));
  ASSERT_GT(faces.GetCount(), 0);
  // Crossing points were made by the tessellator: some corners are none of the star's twelve.
  bool combined = false;
  for (std::int32_t i = 0; i < faces.GetCount(); ++i) {
    const GLArray<Point3D>& p = faces.GetAt(i).GetPoints();
    for (std::int32_t k = 0; k < p.GetCount(); ++k) {
      ASSERT_TRUE(std::isfinite(p[k].x) && std::isfinite(p[k].y));
      // The star's own corners lie at radius 10, so one nearer than 9.9 has to be a crossing.
      if (std::hypot(p[k].x, p[k].y) < 9.9) combined = true;
    }
  }
  EXPECT_TRUE(combined);
  // The filled area lies strictly between nothing and the circumscribed dodecagon's.
  const double area = TriangleArea(faces);
  EXPECT_GT(area, 10.0);
  // A regular dodecagon of radius r has the area 12 * r * r * sin(30 degrees) / 2 = 3 * r * r,
  // here 300.
  EXPECT_LT(area, 3 * 10.0 * 10.0);
}

TEST(Tessellation, SquareWithHoleGivesTheRingArea) {
  std::vector<std::unique_ptr<GLContour>> loops;
  loops.push_back(Square(0, 0, 10, 10));
  // Points in the small square lie inside two loops, an even number, so they stay unfilled: 100 -
  // 16 = 84.
  loops.push_back(Square(3, 3, 7, 7));
  GLFacesArray faces;
  ASSERT_TRUE(TessellateContours(loops, faces));
  EXPECT_NEAR(TriangleArea(faces), 100.0 - 16.0, 1e-9);
}

// A contour the tessellator cannot take (a coordinate not a number, infinite or huge) crashed inside the
// library; it is left out and the other contours are filled.
std::unique_ptr<GLContour> SquareWithCorner(double x, double y) {
  auto contour = Square(20, 20, 30, 30);
  contour->AddPoint(Point3D(x, y, 0));
  return contour;
}

TEST(Tessellation, ContoursWithCoordinatesNotFitForItAreLeftOut) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const Point3D& bad : {Point3D(std::nan(""), 5, 0), Point3D(inf, 5, 0), Point3D(5, -inf, 0),
                             Point3D(1e200, 1e-200, 0), Point3D(5, 5, 1e300)}) {
    std::vector<std::unique_ptr<GLContour>> loops;
    loops.push_back(Square(0, 0, 10, 10));
    loops.push_back(SquareWithCorner(bad.x, bad.y));
    // The corner carries only x and y, so z needs a point of its own: in the last row (5, 5, 0) is
    // an ordinary corner and this point brings in the 1e300.
    loops.back()->AddPoint(Point3D(25, 25, bad.z));
    GLFacesArray faces;
    ASSERT_TRUE(TessellateContours(loops, faces));
    // Exactly 100 means the whole bad contour is gone; dropping just its bad point would still
    // leave the area of the square from 20 to 30.
    EXPECT_NEAR(TriangleArea(faces), 100.0, 1e-9) << bad.x << " " << bad.y << " " << bad.z;
  }
}

class PolygonGl : public scene_test::PixelScene {};

TEST_F(PolygonGl, RingShowsTheClearColourInItsHole) {
  auto polygon = std::make_unique<GLPolygon>(1);
  polygon->AddContour(Square(10, 10, 90, 90));
  polygon->AddContour(Square(35, 35, 65, 65));
  Add(std::move(polygon));
  const qor::win::Image image = Frame();
  // Window (20, 50) and (50, 20) are world (20, 50) and (50, 80), both between the outer and the
  // inner square.
  EXPECT_EQ(image.At(20, 50), ExpectedColor(1));
  EXPECT_EQ(image.At(50, 20), ExpectedColor(1));
  EXPECT_EQ(image.At(50, 50), RGB(0, 0, 0));
  EXPECT_EQ(image.At(5, 5), RGB(0, 0, 0));
}

TEST_F(PolygonGl, PickedAgainFromItsList) {
  Add(std::make_unique<GLName>(4));
  for (int i = 0; i < 2; ++i) {
    auto polygon = std::make_unique<GLPolygon>(1);
    polygon->AddContour(i == 0 ? Square(10, 10, 90, 90) : Star(50, 50, 40));
    if (i == 0) polygon->AddContour(Square(35, 35, 65, 65));
    Add(std::move(polygon));
  }
  // The same pick is made before any frame, again, and after a frame, so the answer must not
  // depend on which pass came first.
  EXPECT_EQ(scene_.Pick(20, 50), 4);
  EXPECT_EQ(scene_.Pick(20, 50), 4);
  Frame();
  EXPECT_EQ(scene_.Pick(20, 50), 4);
  // Window (2, 2) is world (2, 98), outside both shapes, and a miss gives -1.
  EXPECT_EQ(scene_.Pick(2, 2), -1);
}

TEST_F(PolygonGl, StarIsDrawnWithItsCentreFilled) {
  auto polygon = std::make_unique<GLPolygon>(3);
  polygon->AddContour(Star(50, 50, 40));
  Add(std::move(polygon));
  const qor::win::Image image = Frame();
  EXPECT_EQ(image.At(50, 50), ExpectedColor(3));  // winding number 5 at the centre
  EXPECT_EQ(image.At(2, 2), RGB(0, 0, 0));
}

TEST_F(PolygonGl, AContourNotFitForTheTessellatorIsLeftOut) {
  auto polygon = std::make_unique<GLPolygon>(1);
  polygon->AddContour(Square(10, 10, 40, 40));
  polygon->AddContour(SquareWithCorner(std::nan(""), 1e300));
  Add(std::move(polygon));
  const qor::win::Image image = Frame();
  // Window (25, 75) is world (25, 25), which also lies within the other contour's square from 20
  // to 30. Had that contour been counted, the odd rule would leave a hole here.
  EXPECT_EQ(image.At(25, 75), ExpectedColor(1));
}

TEST_F(PolygonGl, ListMadeAtTheFirstDrawingIsKept) {
  auto owned = std::make_unique<GLPolygon>(1);
  owned->AddContour(Square(10, 10, 40, 40));
  GLPolygon* polygon = Add(std::move(owned));
  Frame();
  const unsigned int list = polygon->GetDisplayList();
  // OpenGL does not use 0 as the name of a list, so another value means that the first frame made
  // one.
  ASSERT_NE(list, 0u);
  // The new contour joins the polygon's data but not the list already made. The next frame
  // therefore still shows black at world (75, 75), while the extents do reach 90.
  polygon->AddContour(Square(60, 60, 90, 90));
  const qor::win::Image image = Frame();
  EXPECT_EQ(polygon->GetDisplayList(), list);
  EXPECT_EQ(image.At(25, 75), ExpectedColor(1));
  EXPECT_EQ(image.At(75, 25), RGB(0, 0, 0));
  GLExtents extents;
  polygon->GetExtents(extents);
  Point3D hi;
  EXPECT_EQ(extents.GetMax(hi).x, 90.0);
}

}  // namespace

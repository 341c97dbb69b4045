/*
 * Checks how a bounding box grows from its empty state by points and by other boxes, how a matrix
 * moves it, and the distance and midpoint helpers. An empty box has its maximum at -DBL_MAX and
 * its minimum at DBL_MAX, so the first point lies beyond both corners and becomes both.
 */
#include "scene/gl_extents.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "scene/matrix4x4.h"
#include "scene/point_functions.h"

namespace {

TEST(GLExtents, TheEmptyBoxHasInvertedExtremeCorners) {
  GLExtents box;
  Point3D max;
  Point3D min;
  box.GetMax(max);
  box.GetMin(min);
  EXPECT_EQ(max, Point3D(-DBL_MAX, -DBL_MAX, -DBL_MAX));
  EXPECT_EQ(min, Point3D(DBL_MAX, DBL_MAX, DBL_MAX));
  EXPECT_EQ(max.x, -1.7976931348623157e308);
}

TEST(GLExtents, UnionOfEmptyBoxesStaysEmpty) {
  GLExtents box;
  box.Union(GLExtents());
  EXPECT_TRUE(box == GLExtents());
}

TEST(GLExtents, TheFirstPointMakesBothCorners) {
  GLExtents box;
  box.AddPoint({1, 2, 3});
  Point3D corner;
  EXPECT_EQ(box.GetMax(corner), Point3D(1, 2, 3));
  EXPECT_EQ(box.GetMin(corner), Point3D(1, 2, 3));
  EXPECT_FALSE(box == GLExtents());
}

TEST(GLExtents, EachCoordinateGrowsOnItsOwn) {
  GLExtents box;
  box.AddPoint({1, 5, -1});
  box.AddPoint({3, 2, -4});
  Point3D corner;
  // A corner need not be a point that was added: x = 3 comes from the second point, y = 5 and z =
  // -1 from the first.
  EXPECT_EQ(box.GetMax(corner), Point3D(3, 5, -1));
  EXPECT_EQ(box.GetMin(corner), Point3D(1, 2, -4));
  GLExtents other;
  other.AddPoint({0, 10, -2});
  box.Union(other);
  EXPECT_EQ(box.GetMax(corner), Point3D(3, 10, -1));
  EXPECT_EQ(box.GetMin(corner), Point3D(0, 2, -4));
  GLExtents copy = box;
  EXPECT_TRUE(copy == box);
  copy.SetEmpty();
  EXPECT_TRUE(copy == GLExtents());
}

TEST(GLExtents, TransformMovesBothCorners) {
  GLExtents box;
  box.AddPoint({0, 0, 0});
  box.AddPoint({1, 2, 3});
  // The scale acts before the translation: x = 1 becomes 2 and then 12. In the other order it
  // would be (1 + 10) * 2 = 22.
  box.Transform(Matrix4x4().SetScale(2).SetTranslation(10, 0, 0));
  Point3D corner;
  EXPECT_EQ(box.GetMax(corner), Point3D(12, 4, 6));
  EXPECT_EQ(box.GetMin(corner), Point3D(10, 0, 0));
}

TEST(PointFunctions, DistanceAndMidPoint) {
  EXPECT_EQ(Distance({0, 0, 0}, {3, 4, 12}), 13.0);
  EXPECT_EQ(Distance({1, 1, 1}, {1, 1, 1}), 0.0);
  EXPECT_EQ(Distance({-1, 2, 0}, {2, -2, 0}), 5.0);
  Point3D mid;
  // The result is a reference to the output argument itself, hence the comparison of addresses.
  EXPECT_EQ(&MidPoint({0, 2, -4}, {2, 4, 4}, mid), &mid);
  EXPECT_EQ(mid, Point3D(1, 3, 0));
}

}  // namespace

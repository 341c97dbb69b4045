// Points, sizes and rectangles: the members that compute, and the rules of empty and overlapping rectangles.
#include "mfc/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, PointsAndSizesAddAndSubtract) {
  CPoint p(3, 4);
  EXPECT_EQ(p + CSize(1, 2), CPoint(4, 6));
  // Subtracting a point gives a size, because a distance has no place of its own, while
  // subtracting a size from a point would give another point.
  EXPECT_EQ(p - CPoint(1, 1), CSize(2, 3)) << "the difference of two points is a size";
  EXPECT_EQ(-p, CPoint(-3, -4));
  p += CSize(10, 10);
  // Both steps change p in place, so the expected values add up over the two: 3 + 10 - 1 = 12 and
  // 4 + 10 - 1 = 13.
  p.Offset(-1, -1);
  EXPECT_EQ(p, CPoint(12, 13));
  // The packed form of mouse messages: signed 16-bit halves.
  EXPECT_EQ(CPoint(static_cast<DWORD>(MAKELONG(static_cast<WORD>(-5), 7))), CPoint(-5, 7));
  EXPECT_EQ(CSize(2, 3) + CSize(4, 5), CSize(6, 8));
}

TEST(Geometry, RectanglesMeasureMoveAndResize) {
  CRect r(10, 20, 50, 80);
  EXPECT_EQ(r.Width(), 40);
  EXPECT_EQ(r.Height(), 60);
  EXPECT_EQ(r.Size(), CSize(40, 60));
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  EXPECT_EQ(r.BottomRight(), CPoint(50, 80));
  // The middle of each pair of sides: (10 + 50) / 2 = 30 and (20 + 80) / 2 = 50.
  EXPECT_EQ(r.CenterPoint(), CPoint(30, 50));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(50, 20))) << "the right edge is outside";

  CRect moved = r;
  moved.OffsetRect(5, -5);
  EXPECT_EQ(moved, CRect(15, 15, 55, 75));
  moved.MoveToXY(0, 0);
  EXPECT_EQ(moved, CRect(0, 0, 40, 60));
  moved.InflateRect(1, 2);
  EXPECT_EQ(moved, CRect(-1, -2, 41, 62));
  // With four arguments each side has its own amount, in the order left, top, right, bottom: -1 +
  // 1, -2 + 2, 41 - 3 and 62 - 4.
  moved.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(moved, CRect(0, 0, 38, 58));
  EXPECT_EQ(r + CPoint(1, 1), CRect(11, 21, 51, 81));

  // Left lies beyond right and top beyond bottom, so the rectangle counts as empty until
  // NormalizeRect swaps each pair.
  CRect backwards(50, 80, 10, 20);
  EXPECT_TRUE(backwards.IsRectEmpty());
  backwards.NormalizeRect();
  EXPECT_EQ(backwards, r);
  EXPECT_TRUE(CRect().IsRectNull());
  // Zero width and height make a rectangle empty, but it is null only when all four sides are 0.
  EXPECT_FALSE(CRect(1, 0, 1, 0).IsRectNull());
}

TEST(Geometry, RectanglesIntersectAndUnite) {
  struct Case {
    const char* name;
    CRect a, b, intersection, united;
  } cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
      {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, {0, 0, 30, 30}},
      {"touching", {0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}},
      {"one empty", {0, 0, 10, 10}, {5, 5, 5, 5}, {0, 0, 0, 0}, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a & c.b, c.intersection);
    EXPECT_EQ(c.a | c.b, c.united);
    CRect r;
    // The return value must say whether any area is shared. The touching pair meets at x = 10,
    // which is outside the first rectangle, so it reports false.
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), !c.intersection.IsRectEmpty());
    CRect a = c.a;
    a &= c.b;
    EXPECT_EQ(a, c.intersection);
  }
}

}  // namespace

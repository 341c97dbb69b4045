/*
 * Tests points, lines, segments and planes, with most weight on the boundary between an infinite
 * line and a bounded segment and on what happens at the edge of a tolerance. Intersections run
 * from a table through Cut, which calls intersectWith on the common base class. The remaining
 * cases compare closest points, projections and signed distances with results worked out by hand.
 * Tests that alter the global tolerance use the fixture that puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "acge_test_support.h"

namespace {

TEST(PointEquality, DistanceAgainstTolerance) {
  AcGeTol tol;
  tol.setEqualPoint(0.01);
  const AcGePoint3d o = AcGePoint3d::kOrigin;
  EXPECT_TRUE(o.isEqualTo({0.006, 0.006, 0}, tol));   // 0.0085 apart
  EXPECT_FALSE(o.isEqualTo({0.008, 0.008, 0}, tol));  // 0.0113 apart
  EXPECT_TRUE(o.isEqualTo({0, 0, 0.01}, tol));        // exactly the tolerance counts as equal
}

TEST_F(GlobalTolerance, PointOperatorsCompareWithTheGlobalTolerance) {
  const AcGePoint3d a(1, 1, 1);
  const AcGePoint3d b(1, 1, 1.005);
  // The points are 0.005 apart. This must be checked before the global tolerance is raised, as the
  // same pair then counts as equal.
  EXPECT_FALSE(a == b);
  AcGeContext::gTol.setEqualPoint(0.01);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
}

TEST(PointAlgebra, PointsAndVectors) {
  AcGePoint3d p(1, 2, 3);
  const AcGeVector3d v(1, 1, 1);
  EXPECT_TRUE(Near(p + v, {2, 3, 4}));
  EXPECT_TRUE(Near(p - v, {0, 1, 2}));
  EXPECT_TRUE(Near(AcGePoint3d(4, 6, 3) - p, AcGeVector3d(3, 4, 0)));
  // The difference is (3, 4, 0), so the distance is 5.
  EXPECT_DOUBLE_EQ(p.distanceTo({4, 6, 3}), 5);
  p += v;
  p -= AcGeVector3d(0, 0, 2);
  EXPECT_TRUE(Near(p, {2, 3, 2}));
  EXPECT_TRUE(Near(p.asVector(), AcGeVector3d(2, 3, 2)));
  p[0] = 7;
  EXPECT_EQ(p[0], 7);
  EXPECT_TRUE(Near(p.set(0, 0, 1), {0, 0, 1}));
}

// One intersection case. Each entity is given by two points, and its flag says whether they bound
// a segment or merely fix an infinite line. The field at is compared only when cuts is true, so
// the other rows leave it empty.
struct CutRow {
  std::string name;
  AcGePoint3d a0, a1;  // first entity
  bool firstIsSegment;
  AcGePoint3d b0, b1;  // second entity
  bool secondIsSegment;
  double equalPoint;
  bool cuts;
  AcGePoint3d at;
};

// Builds both a segment and a line from each pair of points and lets the flags pick which are
// used, so that one table covers every combination. The result goes to at only as intersectWith
// leaves it.
bool Cut(const CutRow& r, AcGePoint3d& at) {
  AcGeTol tol;
  tol.setEqualPoint(r.equalPoint);
  const AcGeLineSeg3d segA(r.a0, r.a1);
  const AcGeLine3d lineA(r.a0, r.a1);
  const AcGeLineSeg3d segB(r.b0, r.b1);
  const AcGeLine3d lineB(r.b0, r.b1);
  // The two branches have different types with no conversion between them; casting one to the base
  // lets the other convert to it too. The references stay valid because all four objects live
  // until the function returns.
  const AcGeLinearEnt3d& a = r.firstIsSegment ? static_cast<const AcGeLinearEnt3d&>(segA) : lineA;
  const AcGeLinearEnt3d& b = r.secondIsSegment ? static_cast<const AcGeLinearEnt3d&>(segB) : lineB;
  return a.intersectWith(b, at, tol);
}

TEST(LineIntersection, CrossingParallelAndSkew) {
  // With a tolerance of 0.01, an end at x = 0.995 is 0.005 short of the crossing segment and still
  // cuts, with the end itself as the reported point; an end at 0.98 is 0.02 short and does not.
  // Skew lines follow the same limit: a gap of 0.005 cuts, with the point on the first line, and a
  // gap of 1 does not.
  const CutRow rows[] = {
      {"segments crossing", {0, 0, 0}, {2, 0, 0}, true, {1, -1, 0}, {1, 1, 0}, true, 1e-10, true, {1, 0, 0}},
      {"segments crossing in space", {0, 0, 0}, {2, 2, 2}, true, {0, 2, 0}, {2, 0, 2}, true, 1e-10, true, {1, 1, 1}},
      {"cut beyond the first segment's end", {0, 0, 0}, {2, 0, 0}, true, {3, -1, 0}, {3, 1, 0}, true, 1e-10, false,
       {}},
      {"the same as lines", {0, 0, 0}, {2, 0, 0}, false, {3, -1, 0}, {3, 1, 0}, false, 1e-10, true, {3, 0, 0}},
      {"cut beyond the second segment's end", {0, 0, 0}, {2, 0, 0}, false, {1, 1, 0}, {1, 2, 0}, true, 1e-10, false,
       {}},
      {"segments touching at their ends", {0, 0, 0}, {1, 0, 0}, true, {1, 0, 0}, {1, 1, 0}, true, 1e-10, true,
       {1, 0, 0}},
      {"end short of the other segment by less than the tolerance", {0, 0, 0}, {0.995, 0, 0}, true, {1, -1, 0},
       {1, 1, 0}, true, 0.01, true, {0.995, 0, 0}},
      {"end short by more than the tolerance", {0, 0, 0}, {0.98, 0, 0}, true, {1, -1, 0}, {1, 1, 0}, true, 0.01,
       false, {}},
      {"parallel lines", {0, 0, 0}, {1, 0, 0}, false, {0, 1, 0}, {5, 1, 0}, false, 1e-10, false, {}},
      {"collinear lines have no single cut", {0, 0, 0}, {1, 0, 0}, false, {2, 0, 0}, {5, 0, 0}, false, 1e-10, false,
       {}},
      {"collinear segments meeting end to end", {0, 0, 0}, {1, 0, 0}, true, {1, 0, 0}, {2, 0, 0}, true, 1e-10,
       false, {}},
      {"skew lines", {0, 0, 0}, {1, 0, 0}, false, {0, -1, 1}, {0, 1, 1}, false, 0.01, false, {}},
      {"skew by less than the tolerance", {0, 0, 0}, {1, 0, 0}, false, {0, -1, 0.005}, {0, 1, 0.005}, false, 0.01,
       true, {0, 0, 0}},
  };
  for (const CutRow& r : rows) {
    // A value no row expects, so that any write on a failed intersection becomes visible.
    AcGePoint3d at(-99, -99, -99);
    EXPECT_EQ(Cut(r, at), r.cuts) << r.name;
    if (r.cuts) {
      EXPECT_TRUE(Near(at, r.at)) << r.name;
    } else {
      EXPECT_TRUE(Near(at, {-99, -99, -99})) << r.name << ": the out point must stay untouched";
    }
  }
}

TEST(LineClosestPoint, LinesAndSegments) {
  const AcGeLine3d line(AcGePoint3d(0, 0, 0), AcGeVector3d(2, 0, 0));
  const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  EXPECT_TRUE(Near(line.closestPointTo({3, 4, 5}), {3, 0, 0}));
  // The foot of the perpendicular is at x = 3, beyond the segment, so the result is held at its
  // end; on the infinite line above, the same foot is returned.
  EXPECT_TRUE(Near(seg.closestPointTo({3, 4, 5}), {2, 0, 0}));
  EXPECT_TRUE(Near(seg.closestPointTo({-1, 4, 5}), {0, 0, 0}));
  EXPECT_TRUE(Near(seg.closestPointTo({1, 4, 5}), {1, 0, 0}));
  EXPECT_DOUBLE_EQ(line.distanceTo({3, 3, 4}), 5);
  EXPECT_TRUE(Near(line.direction(), AcGeVector3d::kXAxis));
  // The points are 4 apart, yet the direction must have unit length.
  EXPECT_TRUE(Near(AcGeLineSeg3d(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, -3)).direction(), {0, 0, -1}));
}

TEST(LineClosestPoint, ProjectedAlongADirection) {
  const AcGeLine3d line(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
  const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  // Sliding (3, 4, 0) along (1, 1, 0) meets the X axis at (-1, 0, 0).
  EXPECT_TRUE(Near(line.projClosestPointTo({3, 4, 0}, {1, 1, 0}), {-1, 0, 0}));
  // Neither the length nor the sign of the direction matters, as it only defines the line along
  // which the point slides.
  EXPECT_TRUE(Near(line.projClosestPointTo({3, 4, 0}, {-2, -2, 0}), {-1, 0, 0}));
  // A point off the plane of the line and the direction: the nearest point of the projected images.
  EXPECT_TRUE(Near(line.projClosestPointTo({3, 4, 7}, {1, 1, 0}), {-1, 0, 0}));
  // Along the perpendicular it is the plain closest point.
  EXPECT_TRUE(Near(line.projClosestPointTo({3, 4, 0}, {0, 1, 0}), {3, 0, 0}));
  // A segment keeps the result on itself.
  EXPECT_TRUE(Near(seg.projClosestPointTo({3, 4, 0}, {1, 1, 0}), {0, 0, 0}));
  // Sliding (1, -4, 0) along (-1, 1, 0) meets the X axis at x = -3, which is held at the start, 0.
  // Along (1, 1, 0) it meets at x = 5, held at the end, 2.
  EXPECT_TRUE(Near(seg.projClosestPointTo({1, -4, 0}, {-1, 1, 0}), {0, 0, 0}));
  EXPECT_TRUE(Near(seg.projClosestPointTo({1, -4, 0}, {1, 1, 0}), {2, 0, 0}));
  // Projecting along the line itself: every point projects alike; the closest point is given.
  EXPECT_TRUE(Near(line.projClosestPointTo({3, 4, 0}, {1, 0, 0}), {3, 0, 0}));
  // A zero direction also falls back to the plain closest point.
  EXPECT_TRUE(Near(line.projClosestPointTo({3, 4, 0}, {0, 0, 0}), {3, 0, 0}));
}

TEST(LineSetters, SetReplacesTheLine) {
  AcGeLine3d line;
  EXPECT_TRUE(Near(line.direction(), AcGeVector3d::kXAxis));
  line.set(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 5, 0));
  EXPECT_TRUE(Near(line.pointOnLine(), {1, 1, 0}));
  EXPECT_TRUE(Near(line.direction(), {0, 1, 0}));
  AcGeLineSeg3d seg;
  // The vector is an offset from the start, not a second point, and its length counts: the end is
  // (1, 0, 4) and the segment is 4 long.
  seg.set(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 0, 4));
  EXPECT_TRUE(Near(seg.startPoint(), {1, 0, 0}));
  EXPECT_TRUE(Near(seg.endPoint(), {1, 0, 4}));
  EXPECT_TRUE(Near(seg.midPoint(), {1, 0, 2}));
  EXPECT_DOUBLE_EQ(seg.length(), 4);
}

TEST(Plane, SignedDistanceAndClosestPoint) {
  // The normal is given with length 2 and must be normalised; otherwise the height of 3 below
  // would come out as 6.
  const AcGePlane plane(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 2));
  EXPECT_TRUE(Near(plane.normal(), {0, 0, 1}));
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo({5, 5, 4}), 3);
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo({0, 0, -1}), -2);
  EXPECT_DOUBLE_EQ(plane.distanceTo({0, 0, -1}), 2);
  EXPECT_TRUE(Near(plane.closestPointTo({5, 5, 4}), {5, 5, 1}));
  EXPECT_TRUE(Near(AcGePoint3d(5, 5, 4).orthoProject(plane), {5, 5, 1}));
  // Along (1, 0, 1) the point (0, 0, 3) reaches the plane z = 1 at (-2, 0, 1).
  EXPECT_TRUE(Near(AcGePoint3d(0, 0, 3).project(plane, {1, 0, 1}), {-2, 0, 1}));
  // This direction lies in the plane and never reaches it, so the orthogonal projection is given.
  EXPECT_TRUE(Near(AcGePoint3d(0, 0, 3).project(plane, {1, 0, 0}), {0, 0, 1}));
  AcGePoint3d m(2, 3, 4);
  // Mirroring in z = 1 maps z to 2 - z, so 4 becomes -2.
  EXPECT_TRUE(Near(m.mirror(plane), {2, 3, -2}));

  AcGeTol tol;
  tol.setEqualPoint(0.01);
  EXPECT_TRUE(plane.isOn({9, 9, 1.005}, tol));
  EXPECT_FALSE(plane.isOn({9, 9, 1.02}, tol));
}

TEST(Plane, FlippedNormalFlipsTheSign) {
  AcGePlane plane;
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo({1, 2, 3}), 3);
  plane.set(AcGePoint3d(1, 0, 0), AcGeVector3d(-1, 0, 0));
  // From the plane x = 1, the point at x = 4 is 3 away against the normal, hence -3; the one at x
  // = -1 is 2 away along it, hence +2.
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo({4, 9, 9}), -3);
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo({-1, 9, 9}), 2);
  // A tilted plane through the origin: the distance runs along the unit normal.
  const AcGePlane tilted(AcGePoint3d::kOrigin, AcGeVector3d(1, 1, 0));
  // The dot product 1 + 1 is divided by the normal's length, the root of 2. The z of 5 runs within
  // the plane and adds nothing.
  EXPECT_NEAR(tilted.signedDistanceTo({1, 1, 5}), std::sqrt(2.0), 1e-12);
}

}  // namespace

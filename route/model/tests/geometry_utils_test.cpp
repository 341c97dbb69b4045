/*
 * Checks the geometry helpers of the route: which angles between two segments a fitting can take,
 * where two lines cut in plan, comparisons within a tolerance, round duct ids, and conversions
 * between the scene's and the CAD library's points, vectors and matrices. Angles are written in
 * degrees here and converted, as the helpers work in radians. The matrix tests belong together:
 * the first fixes the transposed layout, the second shows what that does to a translation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "acge/linear_ent3d.h"
#include "route/geometry_checks.h"
#include "route/geometry_conversions.h"
#include "route/item_ids.h"
#include "route_test_support.h"

namespace {

using qor::route::test::Near;

constexpr double kDegree = std::numbers::pi / 180.0;

// Two segments from the origin: along X, and at the given angle from it.
AcGeLineSeg3d AlongX() { return AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)); }
AcGeLineSeg3d AtAngle(double degrees) {
  return AcGeLineSeg3d(AcGePoint3d(0, 0, 0),
                       AcGePoint3d(10 * std::cos(degrees * kDegree), 10 * std::sin(degrees * kDegree), 0));
}

// Folding takes 90 off an angle beyond 90 (120 gives 30, 165 gives 75) but 180 off one next to a
// straight line (179.95 gives -0.05). The folded angle is then accepted at 0, 15, 30, 45 or 90
// within a small tolerance: 90.00005 passes unfolded, 90.01 does not.
TEST(FittingAngle, FoldsTheAngleAndAcceptsOnlyTheFittingAngles) {
  struct Row {
    std::string name;
    double degrees;
    bool accepted;
    double folded;  // degrees
  };
  const Row rows[] = {
      {"120 folds to 30", 120, true, 30},
      {"150 folds to 60", 150, false, 60},
      {"100 folds to 10", 100, false, 10},
      {"180 folds to 0", 180, true, 0},
      {"179.95 folds to -0.05, which is no fitting", 179.95, false, -0.05},
      {"90.00005 is 90", 90.00005, true, 90.00005},
      {"90.01 is not", 90.01, false, 90.01},
      {"15", 15, true, 15},
      {"30", 30, true, 30},
      {"45", 45, true, 45},
      {"135 folds to 45", 135, true, 45},
      {"165 folds to 75", 165, false, 75},
      {"60", 60, false, 60},
      {"0", 0, true, 0},
      {"37", 37, false, 37},
  };
  for (const Row& r : rows) {
    // The folded angle is expected for refused rows as well, so -1 would show a call that returned
    // without writing it.
    double angle = -1;
    EXPECT_EQ(IsFittingAngle(AlongX(), AtAngle(r.degrees), angle, false), r.accepted) << r.name;
    EXPECT_NEAR(angle, r.folded * kDegree, 1e-9) << r.name;
  }
}

TEST(FittingAngle, AcceptAnyTakesEveryAngleUnfolded) {
  double angle = 0;
  EXPECT_TRUE(IsFittingAngle(AlongX(), AtAngle(37), angle, true));
  EXPECT_NEAR(angle, 37 * kDegree, 1e-9);
  // The same 150 degrees is refused and folded to 60 when the last argument is false.
  EXPECT_TRUE(IsFittingAngle(AlongX(), AtAngle(150), angle, true));
  EXPECT_NEAR(angle, 150 * kDegree, 1e-9);
}

TEST(PlanLines, CutParallelAndCoincident) {
  // A start value that no cut here gives, so that a point left untouched can be told from one
  // written.
  Point3D cut(9, 9, 9);
  EXPECT_EQ(IntersectPlanLines({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, cut), kPlanLinesCut);
  EXPECT_TRUE(Near(cut, {1, 0, 0}));

  cut = Point3D(9, 9, 9);
  EXPECT_EQ(IntersectPlanLines({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {5, 1, 0}, cut), kPlanLinesParallel);
  EXPECT_TRUE(Near(cut, {9, 9, 9})) << "a failed cut leaves the point";
  // The second pair lies on the same line but does not overlap the first. The points stand for
  // endless lines, so this still coincides, in either direction.
  EXPECT_EQ(IntersectPlanLines({0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {7, 0, 0}, cut), kPlanLinesCoincide);
  EXPECT_EQ(IntersectPlanLines({0, 0, 0}, {2, 0, 0}, {7, 0, 0}, {3, 0, 0}, cut), kPlanLinesCoincide);
}

TEST(PlanLines, IgnoreHeightAndCutBeyondTheGivenPoints) {
  Point3D cut;
  // Heights differ: the plan view still cuts, and the cut lies at z 0.
  EXPECT_EQ(IntersectPlanLines({0, 0, 5}, {1, 1, 5}, {10, 0, -3}, {9, 1, 8}, cut), kPlanLinesCut);
  // In plan the lines are y = x and y = 10 - x, which meet at (5, 5), outside both pairs of
  // points.
  EXPECT_TRUE(Near(cut, {5, 5, 0}));
}

TEST(GeometryChecks, NearlyEqualAndSamePlanPosition) {
  EXPECT_TRUE(NearlyEqual(1.0, 1.00009, 1e-4));
  EXPECT_FALSE(NearlyEqual(1.0, 1.00011, 1e-4));
  // Heights 0 and 50 do not matter, and 0.00005 in x is within the tolerance, while 0.0002 in y
  // below is beyond it.
  EXPECT_TRUE(SamePlanPosition(Point3D(1, 1, 0), Point3D(1.00005, 1, 50)));
  EXPECT_TRUE(SamePlanPosition(AcGePoint3d(1, 1, 0), AcGePoint3d(1.00005, 1, 50)));
  EXPECT_FALSE(SamePlanPosition(Point3D(1, 1, 0), Point3D(1, 1.0002, 0)));
}

TEST(ItemIds, RoundDuctsCompareWithoutCase) {
  EXPECT_TRUE(IsRoundDuctId("VPH0000-0006"));
  EXPECT_TRUE(IsRoundDuctId("vph0000-0036"));
  // The whole id has to match apart from case: sharing the prefix is not enough, and neither is a
  // trailing blank allowed.
  EXPECT_FALSE(IsRoundDuctId("VPH0000-0016"));
  EXPECT_FALSE(IsRoundDuctId("VPH0000-0036 "));
  EXPECT_FALSE(IsRoundDuctId(""));
}

TEST(GeometryConversions, PointsAndVectorsKeepTheirCoordinates) {
  EXPECT_TRUE(Near(ToPoint3d(AcGePoint3d(1, -2, 3)), Point3D(1, -2, 3)));
  const Vector3D v = ToVector3d(AcGeVector3d(4, 5, -6));
  EXPECT_TRUE(Near(Point3D(v), Point3D(4, 5, -6)));
  EXPECT_TRUE(Near(PointFromCoords(Point3D(7, 8, 9)), AcGePoint3d(7, 8, 9)));
  EXPECT_TRUE(Near(VectorFromCoords(Vector3D(0.5, 0, -1)), AcGeVector3d(0.5, 0, -1)));
}

TEST(GeometryConversions, MatricesAreCopiedInMemoryOrderAndSoTransposed) {
  Matrix4x4 scene;
  // Sixteen different values, so that an element in the wrong place cannot go unnoticed.
  for (int i = 0; i < 16; ++i) scene.m[i] = i + 1;
  const AcGeMatrix3d cad = MatrixFromScene(scene);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // CAD row r is scene column r: the CAD element (r, c) is the scene element (c, r).
      EXPECT_EQ(cad(r, c), scene.At(c, r)) << r << "," << c;
    }
  }
  // Converting back copies in the same memory order, so the two transpositions cancel and the
  // round trip is exact.
  const Matrix4x4 back = MatrixToScene(cad);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back.m[i], scene.m[i]);
}

TEST(GeometryConversions, ATranslationChangesSidesBetweenTheLibraries) {
  // A scene translation keeps its offset in m[12..14]; converted, it lands in the CAD matrix's bottom row, which a
  // CAD point transform does not read: callers transpose their transforms themselves.
  Matrix4x4 scene;
  scene.SetTranslation(10, 20, 30);
  AcGeMatrix3d cad = MatrixFromScene(scene);
  EXPECT_EQ(cad(3, 0), 10);
  EXPECT_EQ(cad(3, 1), 20);
  EXPECT_EQ(cad(3, 2), 30);
  EXPECT_EQ(cad(0, 3), 0);
  AcGePoint3d p(1, 1, 1);
  // Transposing brings the offset from the bottom row into the last column, where the point
  // transform reads it: (1, 1, 1) + (10, 20, 30) = (11, 21, 31).
  p.transformBy(cad.transpose());
  EXPECT_TRUE(Near(p, {11, 21, 31}));

  // The other direction: the CAD offset sits in the last column and lands in the scene's row 3, so
  // the x offset 5 is found at (3, 0) and the point does not move.
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(5, 6, 7));
  Matrix4x4 converted = MatrixToScene(move);
  Point3D q(0, 0, 0);
  q.Transform(converted);
  EXPECT_TRUE(Near(q, {0, 0, 0})) << "the CAD translation sits in the scene's bottom row";
  EXPECT_EQ(converted.At(3, 0), 5);
}

}  // namespace

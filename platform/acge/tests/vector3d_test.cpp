/*
 * Tests the 3D vector: angles with and without a reference, direction tests, algebra, the choice
 * of a perpendicular, and the transforms. Tables cover the cases that differ only in data, and
 * each row's name or vector is printed on failure. Zero vectors appear throughout, because each
 * operation has its own rule for them. Tolerances are passed explicitly except in the fixture
 * test, which shows that the default argument follows the global one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "acge_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

// One pair of vectors with two expected angles: unsignedAngle lies within 0 to pi whatever the
// side, while aboutRef runs counter-clockwise seen against ref and may go up to, but not reach, 2
// pi.
struct AngleRow {
  std::string name;
  AcGeVector3d from;
  AcGeVector3d to;
  AcGeVector3d ref;
  double unsignedAngle;
  double aboutRef;
};

TEST(VectorAngle, WithAndWithoutReferenceAcrossQuadrants) {
  const AcGeVector3d x = AcGeVector3d::kXAxis;
  const AcGeVector3d z = AcGeVector3d::kZAxis;
  // For the third quadrant, X crossed with (-1, -1, 0) points down, against Z, so 3 pi/4 becomes 2
  // pi - 3 pi/4 = 5 pi/4. X crossed with Z is -Y, which is why turning from X to Z about Y takes
  // three quarters of a turn.
  const AngleRow rows[] = {
      {"same direction", x, {2, 0, 0}, z, 0, 0},
      {"first quadrant", x, {1, 1, 0}, z, kPi / 4, kPi / 4},
      {"quarter turn", x, {0, 3, 0}, z, kPi / 2, kPi / 2},
      {"second quadrant", x, {-1, 1, 0}, z, 3 * kPi / 4, 3 * kPi / 4},
      {"opposite", x, {-1, 0, 0}, z, kPi, kPi},
      {"third quadrant", x, {-1, -1, 0}, z, 3 * kPi / 4, 5 * kPi / 4},
      {"three quarters", x, {0, -1, 0}, z, kPi / 2, 3 * kPi / 2},
      {"fourth quadrant", x, {1, -1, 0}, z, kPi / 4, 7 * kPi / 4},
      {"reference reversed", x, {0, 1, 0}, -z, kPi / 2, 3 * kPi / 2},
      {"Y back to X", {0, 1, 0}, x, z, kPi / 2, 3 * kPi / 2},
      {"reference in the plane counts as positive", x, {0, 1, 0}, x, kPi / 2, kPi / 2},
      {"zero reference", x, {-1, -1, 0}, {0, 0, 0}, 3 * kPi / 4, 3 * kPi / 4},
      {"about Y, X to Z is three quarters", x, z, AcGeVector3d::kYAxis, kPi / 2, 3 * kPi / 2},
      {"zero vector", {0, 0, 0}, x, z, 0, 0},
  };
  for (const AngleRow& r : rows) {
    EXPECT_NEAR(r.from.angleTo(r.to), r.unsignedAngle, 1e-12) << r.name;
    EXPECT_NEAR(r.from.angleTo(r.to, r.ref), r.aboutRef, 1e-12) << r.name;
  }
}

TEST(VectorAngle, TinyClockwiseAngleStaysBelowFullTurn) {
  // 2 pi minus an angle too small to show in a double would be 2 pi itself; the range ends below it.
  const double a = AcGeVector3d::kXAxis.angleTo({1, -1e-20, 0}, AcGeVector3d::kZAxis);
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 2 * kPi);
}

TEST(VectorAngle, NearlyParallelAndOppositeKeepTheirPrecision) {
  // The cosine of 1e-9 rounds to exactly 1, so an arc cosine would return 0 here; the sine part
  // still holds the angle.
  EXPECT_NEAR(AcGeVector3d::kXAxis.angleTo({1, 1e-9, 0}), 1e-9, 1e-18);
  EXPECT_NEAR(AcGeVector3d(3, 0, 0).angleTo({-1, 1e-9, 0}), kPi - 1e-9, 1e-15);
  // Long vectors whose cosine rounds past 1.
  const AcGeVector3d v(0.1, 0.2, 0.3);
  // An arc cosine of anything above 1 is not a number, and that is what this check guards against.
  EXPECT_FALSE(std::isnan(v.angleTo(v * 3.0)));
  EXPECT_NEAR(v.angleTo(v * 3.0), 0.0, 1e-12);
}

// The expected answers of the three direction tests for v against the X axis, at a tolerance of
// 0.01.
struct DirectionRow {
  std::string name;
  AcGeVector3d v;
  bool codirectional;
  bool parallel;
  bool perpendicular;
};

TEST(VectorDirectionTests, WithinAndOutsideTolerance) {
  AcGeTol tol;
  tol.setEqualVector(0.01);
  // The comparison uses unit vectors: (100, 0.4, 0) shrinks to about (1, 0.004, 0) and passes,
  // although 0.4 alone is far over the limit. For right angles the cosine is compared, so (0.005,
  // 1, 0) passes and (0.02, 1, 0) fails.
  const DirectionRow rows[] = {
      {"slightly off, inside", {1, 0.005, 0}, true, true, false},
      {"long vector slightly off: tolerance applies after normalising", {100, 0.4, 0}, true, true, false},
      {"off by more than the tolerance", {1, 0.02, 0}, false, false, false},
      {"opposite, slightly off", {-1, 0.005, 0}, false, true, false},
      {"opposite and long", {-3, 0, 0}, false, true, false},
      {"nearly at right angles, inside", {0.005, 1, 0}, false, false, true},
      {"nearly at right angles, outside", {0.02, 1, 0}, false, false, false},
      {"at right angles out of the plane", {0, 0, -7}, false, false, true},
      {"zero vector is nothing", {0, 0, 0}, false, false, false},
  };
  const AcGeVector3d x = AcGeVector3d::kXAxis;
  for (const DirectionRow& r : rows) {
    EXPECT_EQ(x.isCodirectionalTo(r.v, tol), r.codirectional) << r.name;
    EXPECT_EQ(x.isParallelTo(r.v, tol), r.parallel) << r.name;
    EXPECT_EQ(x.isPerpendicularTo(r.v, tol), r.perpendicular) << r.name;
    // Each test is symmetric.
    EXPECT_EQ(r.v.isParallelTo(x, tol), r.parallel) << r.name;
  }
}

TEST_F(GlobalTolerance, DefaultArgumentsUseTheGlobalTolerance) {
  const AcGeVector3d v(1, 0.005, 0);
  // Runs before the global tolerance changes, to show that the same vector is rejected under the
  // default and accepted afterwards.
  EXPECT_FALSE(AcGeVector3d::kXAxis.isParallelTo(v));
  AcGeContext::gTol.setEqualVector(0.01);
  EXPECT_TRUE(AcGeVector3d::kXAxis.isParallelTo(v));
  EXPECT_TRUE(AcGeVector3d(1, 0, 0) == AcGeVector3d(1.005, 0, 0));
  EXPECT_FALSE(AcGeVector3d(1, 0, 0) == AcGeVector3d(1.02, 0, 0));
}

TEST(VectorEquality, DifferenceAgainstTolerance) {
  AcGeTol tol;
  tol.setEqualVector(0.01);
  // The length of the difference decides: two offsets of 0.005 make 0.0071, and two of 0.01 make
  // 0.0141.
  EXPECT_TRUE(AcGeVector3d(1, 2, 3).isEqualTo({1.005, 2, 3.005}, tol));
  EXPECT_FALSE(AcGeVector3d(1, 2, 3).isEqualTo({1.01, 2, 3.01}, tol));
}

TEST(VectorAlgebra, ProductsLengthAndNormal) {
  const AcGeVector3d a(1, 2, 3);
  const AcGeVector3d b(4, 5, 6);
  EXPECT_DOUBLE_EQ(a.dotProduct(b), 32);
  EXPECT_TRUE(Near(a.crossProduct(b), {-3, 6, -3}));
  EXPECT_TRUE(Near(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis), AcGeVector3d::kZAxis));
  EXPECT_DOUBLE_EQ(AcGeVector3d(2, 3, 6).length(), 7);
  EXPECT_TRUE(Near(AcGeVector3d(0, 0, -4).normal(), {0, 0, -1}));
  AcGeVector3d n(3, 0, 4);
  n.normalize();
  EXPECT_TRUE(Near(n, {0.6, 0, 0.8}));
  // No direction to keep: the zero vector stays as it is, with no division by zero.
  EXPECT_TRUE(Near(AcGeVector3d(0, 0, 0).normal(), {0, 0, 0}));
  // For x this is -1 + 8 - 2 = 5, and for y it is -2 + 10 - 2.5 = 5.5.
  EXPECT_TRUE(Near(-a + b * 2 - b / 2, {5, 5.5, 6}));
  AcGeVector3d c = a;
  // Step by step c is (5, 7, 9), (4, 6, 8), (8, 12, 16) and at last (2, 3, 4).
  c += b;
  c -= AcGeVector3d(1, 1, 1);
  c *= 2;
  c /= 4;
  EXPECT_TRUE(Near(c, {2, 3, 4}));
  EXPECT_TRUE(Near(c.negate(), {-2, -3, -4}));
  EXPECT_TRUE(Near(2.0 * a, {2, 4, 6}));
}

// The switch between the axes is at 1/64, about 0.0156, for both x and y. With 0.01 in each, Y is
// crossed with (0.01, 0.01, 1), giving (1, 0, -0.01) before scaling.
TEST(VectorPerpendicular, ArbitraryAxisRule) {
  struct Row {
    AcGeVector3d v;
    AcGeVector3d expected;
  } rows[] = {
      // In the XY plane: the perpendicular stays there, a quarter turn counter-clockwise.
      {{1, 0, 0}, {0, 1, 0}},
      {{3, 4, 0}, {-0.8, 0.6, 0}},
      {{0, -2, 0}, {1, 0, 0}},
      // Close to the Z axis the Y axis is crossed instead.
      {{0.01, 0.01, 1}, AcGeVector3d(1, 0, -0.01).normal()},
      {{0, 0, 5}, {1, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    const AcGeVector3d p = r.v.perpVector();
    EXPECT_TRUE(Near(p, r.expected)) << r.v.x << " " << r.v.y << " " << r.v.z;
    // Holds for the zero row as well, where the perpendicular is itself zero.
    EXPECT_NEAR(p.dotProduct(r.v), 0.0, 1e-12);
  }
}

TEST(VectorTransforms, RotateMirrorAndProject) {
  AcGeVector3d v(1, 0, 0);
  EXPECT_TRUE(Near(v.rotateBy(kPi / 2, AcGeVector3d::kZAxis), {0, 1, 0}));
  // The axis points down, which reverses the turn, and its length of 3 has no influence.
  EXPECT_TRUE(Near(AcGeVector3d(1, 0, 0).rotateBy(kPi / 2, {0, 0, -3}), {0, -1, 0}));
  // A third of a turn about the space diagonal cycles the axes.
  EXPECT_TRUE(Near(AcGeVector3d(1, 0, 0).rotateBy(2 * kPi / 3, {1, 1, 1}), {0, 1, 0}));
  // With no axis to turn about, the vector comes back unchanged.
  EXPECT_TRUE(Near(AcGeVector3d(1, 2, 3).rotateBy(1.0, {0, 0, 0}), {1, 2, 3}));

  // The normals here and in the projections below are not of unit length, so their length has to
  // cancel out.
  EXPECT_TRUE(Near(AcGeVector3d(1, 2, 3).mirror({0, 0, 2}), {1, 2, -3}));
  EXPECT_TRUE(Near(AcGeVector3d(1, 2, 3).orthoProject({0, 0, 5}), {1, 2, 0}));
  EXPECT_TRUE(Near(AcGeVector3d(1, 1, 1).orthoProject({1, 1, 0}), {0, 0, 1}));
  // Along (1, 0, 1) onto the XY plane: (0, 0, 2) slides to (-2, 0, 0).
  EXPECT_TRUE(Near(AcGeVector3d(0, 0, 2).project({0, 0, 1}, {1, 0, 1}), {-2, 0, 0}));
  // A direction lying in the plane gives the orthogonal projection.
  EXPECT_TRUE(Near(AcGeVector3d(0, 1, 2).project({0, 0, 1}, {1, 0, 0}), {0, 1, 0}));
}

TEST(VectorElements, IndexedAccess) {
  AcGeVector3d v(1, 2, 3);
  // Writes through the reference that the non-const operator returns; reading v.z afterwards
  // proves that index 2 reaches the member itself.
  v[2] = 9;
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v.z, 9);
  EXPECT_TRUE(Near(v.set(4, 5, 6), {4, 5, 6}));
}

}  // namespace

/*
 * Tests the 4x4 matrix: its memory layout, the transforms it can be set to, frame alignment,
 * products, inverse, transpose and equality. Most cases build a matrix and pass a point or vector
 * through an overload of Moved, since the two must react differently to translation. Several start
 * from a matrix that is not the identity, so that a setter which fails to overwrite old entries is
 * noticed. The random alignment case checks the general rule where the others check single worked
 * results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <random>
#include <type_traits>

#include "acge_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The route module copies the sixteen doubles of a matrix in memory order.
static_assert(sizeof(AcGeMatrix3d) == 16 * sizeof(double));
// Copying the object as raw bytes, as the memcpy in the first test does, is only defined for a
// trivially copyable type, and standard layout puts the first member at the start of the object.
static_assert(std::is_standard_layout_v<AcGeMatrix3d>);
static_assert(std::is_trivially_copyable_v<AcGeMatrix3d>);

// Both overloads take their argument by value, so transformBy works on a copy. The argument's type
// selects the point or the vector rule, which is why the tests spell out AcGePoint3d or
// AcGeVector3d.
AcGePoint3d Moved(const AcGeMatrix3d& m, AcGePoint3d p) { return p.transformBy(m); }
AcGeVector3d Moved(const AcGeMatrix3d& m, AcGeVector3d v) { return v.transformBy(m); }

AcGeMatrix3d Translation(double x, double y, double z) {
  AcGeMatrix3d m;
  return m.setToTranslation({x, y, z});
}

AcGeMatrix3d RotationZ(double angle) {
  AcGeMatrix3d m;
  return m.setToRotation(angle, AcGeVector3d::kZAxis);
}

TEST(MatrixElements, RowMajorWithTranslationInTheLastColumn) {
  AcGeMatrix3d m = Translation(7, 8, 9);
  EXPECT_EQ(m.entry[0][3], 7);
  EXPECT_EQ(m(1, 3), 8);
  EXPECT_EQ(m[2][3], 9);
  double raw[16];
  // Element (row, column) sits at index 4 * row + column, so the translation column lands at 3, 7
  // and 11 and the corner at 15.
  std::memcpy(raw, &m, sizeof raw);
  EXPECT_EQ(raw[3], 7);
  EXPECT_EQ(raw[7], 8);
  EXPECT_EQ(raw[11], 9);
  EXPECT_EQ(raw[15], 1);
  m(0, 1) = 5;
  EXPECT_EQ(m.entry[0][1], 5);
  EXPECT_TRUE(m.setToIdentity() == AcGeMatrix3d::kIdentity);
}

TEST(MatrixTransforms, PointsMoveAndVectorsOnlyTurn) {
  const AcGeMatrix3d t = Translation(1, 2, 3);
  EXPECT_TRUE(Near(Moved(t, AcGePoint3d(1, 1, 1)), {2, 3, 4}));
  EXPECT_TRUE(Near(Moved(t, AcGeVector3d(1, 1, 1)), {1, 1, 1}));

  AcGeMatrix3d turnAboutCentre;
  turnAboutCentre.setToRotation(kPi / 2, AcGeVector3d::kZAxis, {1, 1, 0});
  // The offset from the centre is (1, 0, 0), which turns to (0, 1, 0) and gives (1, 2, 0). The
  // next point lies on the axis and must not move.
  EXPECT_TRUE(Near(Moved(turnAboutCentre, AcGePoint3d(2, 1, 0)), {1, 2, 0}));
  EXPECT_TRUE(Near(Moved(turnAboutCentre, AcGePoint3d(1, 1, 5)), {1, 1, 5}));
  EXPECT_TRUE(Near(Moved(turnAboutCentre, AcGeVector3d(1, 0, 0)), {0, 1, 0}));

  // The bottom row is not used for points.
  AcGeMatrix3d skewed;
  // If the bottom row did count, (1, 2, 3) would get the divisor 5 * 1 + 2 = 7 and come out
  // scaled.
  skewed.entry[3][0] = 5;
  skewed.entry[3][3] = 2;
  EXPECT_TRUE(Near(Moved(skewed, AcGePoint3d(1, 2, 3)), {1, 2, 3}));
}

TEST(MatrixTransforms, Rotation) {
  EXPECT_TRUE(Near(Moved(RotationZ(kPi / 2), AcGePoint3d(1, 0, 0)), {0, 1, 0}));
  EXPECT_TRUE(Near(Moved(RotationZ(-kPi / 2), AcGePoint3d(1, 0, 0)), {0, -1, 0}));
  AcGeMatrix3d aboutX;
  // The axis has length 2: only its direction may matter, or the result would be stretched.
  aboutX.setToRotation(kPi / 2, {2, 0, 0});
  EXPECT_TRUE(Near(Moved(aboutX, AcGePoint3d(0, 1, 0)), {0, 0, 1}));
  AcGeMatrix3d diagonal;
  // A third of a turn about the diagonal sends X to Y, Y to Z and Z to X.
  diagonal.setToRotation(2 * kPi / 3, {1, 1, 1});
  EXPECT_TRUE(Near(Moved(diagonal, AcGePoint3d(0, 0, 1)), {1, 0, 0}));
  EXPECT_NEAR(diagonal.det(), 1.0, 1e-12);
  AcGeMatrix3d none;
  // Spoils one entry first, so the check proves that a zero axis resets the matrix instead of
  // leaving it as it was.
  none.entry[0][0] = 5;
  EXPECT_TRUE(none.setToRotation(1.0, {0, 0, 0}) == AcGeMatrix3d::kIdentity);
}

TEST(MatrixTransforms, Mirroring) {
  AcGeMatrix3d inPlane;
  // The plane is x = 1, so a point's x becomes 2 - x, taking 3 to -1. A vector has no position and
  // simply changes the sign of its x.
  inPlane.setToMirroring(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d(3, 0, 0)));
  EXPECT_TRUE(Near(Moved(inPlane, AcGePoint3d(3, 2, 1)), {-1, 2, 1}));
  EXPECT_TRUE(Near(Moved(inPlane, AcGeVector3d(1, 1, 0)), {-1, 1, 0}));
  EXPECT_NEAR(inPlane.det(), -1.0, 1e-12);
  EXPECT_TRUE(inPlane * inPlane == AcGeMatrix3d::kIdentity);

  AcGeMatrix3d inPoint;
  inPoint.setToMirroring(AcGePoint3d(1, 1, 1));
  EXPECT_TRUE(Near(Moved(inPoint, AcGePoint3d(0, 0, 0)), {2, 2, 2}));
  EXPECT_TRUE(Near(Moved(inPoint, AcGeVector3d(1, 2, 3)), {-1, -2, -3}));

  AcGeMatrix3d inLine;
  // Mirroring in a line is a half turn about it: (2, 0, 5) is 1 to the right of the axis and ends
  // 1 to the left, with z kept.
  inLine.setToMirroring(AcGeLine3d(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 0, 1)));
  EXPECT_TRUE(Near(Moved(inLine, AcGePoint3d(2, 0, 5)), {0, 0, 5}));
  EXPECT_TRUE(Near(Moved(inLine, AcGePoint3d(1, 3, 0)), {1, -3, 0}));
  EXPECT_TRUE(Near(Moved(inLine, AcGePoint3d(1, 0, 7)), {1, 0, 7}));
}

TEST(MatrixTransforms, Scaling) {
  AcGeMatrix3d m;
  // Points scale away from the centre: 1 + 2 * (2 - 1) = 3, and the centre itself stays. The
  // determinant is the volume factor, 2 cubed.
  m.setToScaling(2, {1, 1, 1});
  EXPECT_TRUE(Near(Moved(m, AcGePoint3d(2, 2, 2)), {3, 3, 3}));
  EXPECT_TRUE(Near(Moved(m, AcGePoint3d(1, 1, 1)), {1, 1, 1}));
  EXPECT_TRUE(Near(Moved(m, AcGeVector3d(1, 0, 0)), {2, 0, 0}));
  EXPECT_NEAR(m.det(), 8.0, 1e-12);
  m.setToScaling(0.001);
  EXPECT_TRUE(Near(Moved(m, AcGePoint3d(1000, 2000, 0)), {1, 2, 0}));
}

TEST(MatrixAlign, WorldOntoATurnedAndMovedFrame) {
  AcGeMatrix3d m;
  // The source X axis goes to Y and the source Y axis to -X, so (1, 0, 0) becomes (5, 0, 0) + (0,
  // 1, 0).
  m.setToAlignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                       {5, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  EXPECT_TRUE(Near(Moved(m, AcGePoint3d(1, 0, 0)), {5, 1, 0}));
  EXPECT_TRUE(Near(Moved(m, AcGePoint3d(0, 0, 0)), {5, 0, 0}));
  EXPECT_TRUE(Near(Moved(m, AcGeVector3d(0, 1, 0)), {-1, 0, 0}));
}

TEST(MatrixAlign, OntoMirroredAxesTurnsXOver) {
  // The axes (-X, Y, Z): what a drawing entity with a downward extrusion direction needs.
  AcGeMatrix3d m;
  m.setToAlignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                       AcGePoint3d::kOrigin, -AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
  EXPECT_TRUE(Near(Moved(m, AcGePoint3d(3, 4, 0)), {-3, 4, 0}));
  // One reversed axis changes the handedness, which shows as a negative determinant.
  EXPECT_NEAR(m.det(), -1.0, 1e-12);
}

TEST(MatrixAlign, RandomFramesMapOntoEachOther) {
  // The fixed seed makes a failing frame number come up again on the next run.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  auto randomVector = [&] { return AcGeVector3d(coordinate(random), coordinate(random), coordinate(random)); };
  auto randomPoint = [&] { return AcGePoint3d(coordinate(random), coordinate(random), coordinate(random)); };
  for (int i = 0; i < 100; ++i) {
    // Any three independent axes, not necessarily unit or at right angles.
    const AcGePoint3d fromOrigin = randomPoint();
    const AcGeVector3d fx = randomVector(), fy = randomVector(), fz = randomVector();
    const AcGePoint3d toOrigin = randomPoint();
    const AcGeVector3d tx = randomVector(), ty = randomVector(), tz = randomVector();
    // The triple product is the determinant of the source axes. Near zero, finding coordinates in
    // that frame magnifies rounding errors beyond the tolerances below. The target axes need no
    // such check, as they are only combined.
    if (std::fabs(fx.dotProduct(fy.crossProduct(fz))) < 1.0) continue;  // nearly flat: skip
    AcGeMatrix3d m;
    m.setToAlignCoordSys(fromOrigin, fx, fy, fz, toOrigin, tx, ty, tz);
    const double a = coordinate(random), b = coordinate(random), c = coordinate(random);
    // A point with coordinates a, b, c in the source frame must have the same ones in the target
    // frame. The sums can reach about 310 per coordinate, so the tolerance is looser than for the
    // single axis that follows.
    EXPECT_TRUE(Near(Moved(m, fromOrigin + fx * a + fy * b + fz * c), toOrigin + tx * a + ty * b + tz * c, 1e-7))
        << "frame " << i;
    EXPECT_TRUE(Near(Moved(m, fx), tx, 1e-9)) << "frame " << i;
  }
}

TEST(MatrixAlign, FlatSourceFrameGivesTheIdentity) {
  AcGeMatrix3d m = Translation(1, 1, 1);
  // X is given twice, so the source axes span only a plane and no unique mapping exists. The
  // starting translation shows that the result is really overwritten.
  m.setToAlignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis,
                       {5, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
  EXPECT_TRUE(m == AcGeMatrix3d::kIdentity);
}

TEST(MatrixProduct, PostAndPreMultiplicationOrder) {
  const AcGeMatrix3d t = Translation(1, 0, 0);
  const AcGeMatrix3d r = RotationZ(kPi / 2);
  // t · r: r applies first.
  AcGeMatrix3d post = t;
  post.postMultBy(r);
  EXPECT_TRUE(post == t * r);
  // (1, 0, 0) turns to (0, 1, 0) and then shifts to (1, 1, 0); for the reverse product below, it
  // shifts to (2, 0, 0) and then turns to (0, 2, 0).
  EXPECT_TRUE(Near(Moved(post, AcGePoint3d(1, 0, 0)), {1, 1, 0}));
  // r · t: t applies first.
  AcGeMatrix3d pre = t;
  pre.preMultBy(r);
  EXPECT_TRUE(pre == r * t);
  EXPECT_TRUE(Near(Moved(pre, AcGePoint3d(1, 0, 0)), {0, 2, 0}));
  AcGeMatrix3d product;
  EXPECT_TRUE(product.setToProduct(r, t) == pre);
  AcGeMatrix3d times = t;
  times *= r;
  EXPECT_TRUE(times == post);
  // A matrix may be multiplied by itself.
  AcGeMatrix3d twice = r;
  // Argument and target are the same object, so a product that wrote its entries while still
  // reading them would go wrong here.
  twice.postMultBy(twice);
  EXPECT_TRUE(twice == RotationZ(kPi));
}

TEST(MatrixInverse, UndoesTheTransform) {
  AcGeMatrix3d m = Translation(3, -2, 7);
  AcGeMatrix3d s;
  s.setToScaling(2.5, {1, 2, 3});
  AcGeMatrix3d r;
  r.setToRotation(0.7, {1, 2, 3});
  // Translation, scaling and rotation together give the inverse a full matrix to work on, not one
  // of the easy special cases.
  m.postMultBy(s).postMultBy(r);
  const AcGeMatrix3d inv = m.inverse();
  EXPECT_TRUE(m * inv == AcGeMatrix3d::kIdentity);
  EXPECT_TRUE(inv * m == AcGeMatrix3d::kIdentity);
  EXPECT_TRUE(Near(Moved(inv, Moved(m, AcGePoint3d(4, 5, 6))), {4, 5, 6}));
  AcGeMatrix3d viaBool;
  EXPECT_TRUE(m.inverse(viaBool, 1e-12));
  EXPECT_TRUE(viaBool == inv);
  AcGeMatrix3d inPlace = m;
  EXPECT_TRUE(inPlace.invert() == inv);
  EXPECT_FALSE(m.isSingular());
}

TEST(MatrixInverse, SingularMatrixIsReportedAndLeftAlone) {
  AcGeMatrix3d flat;
  flat.setToScaling(0.0);
  EXPECT_TRUE(flat.isSingular());
  // Holds a recognisable value, so a write by the failing inverse would show.
  AcGeMatrix3d out = Translation(1, 2, 3);
  EXPECT_FALSE(flat.inverse(out, 1e-12));
  EXPECT_TRUE(out == Translation(1, 2, 3));
  EXPECT_TRUE(flat.inverse() == flat);
  AcGeMatrix3d same = flat;
  EXPECT_TRUE(same.invert() == flat);
  EXPECT_EQ(flat.det(), 0.0);
}

TEST(MatrixTranspose, OfARotationIsItsInverse) {
  AcGeMatrix3d r;
  r.setToRotation(1.1, {0, 1, 1});
  // This holds because a rotation's axes are of unit length and at right angles. The translation
  // below has no such shortcut: its transpose just moves the last column into the bottom row.
  EXPECT_TRUE(r.transpose() == r.inverse());
  const AcGeMatrix3d t = Translation(1, 2, 3);
  const AcGeMatrix3d tt = t.transpose();
  EXPECT_EQ(tt.entry[3][0], 1);
  EXPECT_EQ(tt.entry[3][2], 3);
  EXPECT_EQ(tt.entry[0][3], 0);
  AcGeMatrix3d back = tt;
  EXPECT_TRUE(back.transposeIt() == t);
}

TEST(MatrixEquality, ElementsWithinTolerance) {
  AcGeTol tol;
  tol.setEqualVector(0.01);
  AcGeMatrix3d a;
  AcGeMatrix3d b;
  // A single entry differs, which is enough to decide: 0.005 is within the tolerance of 0.01 and
  // 0.02 is not.
  b.entry[1][2] = 0.005;
  EXPECT_TRUE(a.isEqualTo(b, tol));
  b.entry[1][2] = 0.02;
  EXPECT_FALSE(a.isEqualTo(b, tol));
  EXPECT_TRUE(a != b);
}

}  // namespace

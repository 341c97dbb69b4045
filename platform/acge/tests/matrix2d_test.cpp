/*
 * Tests the 2D matrix, point and vector classes against results worked out by hand. Matrix cases
 * mostly send a point through Moved and compare where it lands, which also pins down the
 * multiplication order. Tolerance cases set their own AcGeTol, so they don't depend on the global
 * one.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "acge_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The point is taken by value, so transformBy changes a copy and the caller's point survives.
AcGePoint2d Moved(const AcGeMatrix2d& m, AcGePoint2d p) { return p.transformBy(m); }

TEST(Matrix2d, TransformsPointsAndVectors) {
  AcGeMatrix2d m;
  m.setToRotation(kPi / 2, {1, 1});
  // Relative to the centre (1, 1) the point is (1, 0); a quarter turn makes that (0, 1), hence (1,
  // 2).
  EXPECT_TRUE(Near(Moved(m, {2, 1}), {1, 2}));
  AcGeVector2d v(1, 0);
  v.transformBy(m);
  EXPECT_NEAR(v.x, 0, 1e-12);
  EXPECT_NEAR(v.y, 1, 1e-12);

  m.setToTranslation({3, 4});
  EXPECT_TRUE(Near(Moved(m, {1, 1}), {4, 5}));
  AcGeVector2d w(1, 1);
  w.transformBy(m);
  EXPECT_EQ(w.x, 1);

  m.setToScaling(3, {1, 0});
  // The offset from the centre, (1, 1), grows to (3, 3) and is added back to (1, 0).
  EXPECT_TRUE(Near(Moved(m, {2, 1}), {4, 3}));
  m.setToMirroring(AcGePoint2d(1, 1));
  EXPECT_TRUE(Near(Moved(m, {0, 0}), {2, 2}));
}

TEST(Matrix2d, ProductOrderInverseAndTranspose) {
  AcGeMatrix2d t;
  t.setToTranslation({1, 0});
  AcGeMatrix2d r;
  r.setToRotation(kPi / 2);
  AcGeMatrix2d post = t;
  post.postMultBy(r);
  // With t * r the rotation acts first: (1, 0) turns to (0, 1), then shifts to (1, 1). In the
  // other order below, it shifts to (2, 0), then turns to (0, 2).
  EXPECT_TRUE(Near(Moved(post, {1, 0}), {1, 1}));
  AcGeMatrix2d pre = t;
  pre.preMultBy(r);
  EXPECT_TRUE(Near(Moved(pre, {1, 0}), {0, 2}));
  EXPECT_TRUE(pre == r * t);
  AcGeMatrix2d prod;
  EXPECT_TRUE(prod.setToProduct(t, r) == post);

  const AcGeMatrix2d inv = post.inverse();
  EXPECT_TRUE(post * inv == AcGeMatrix2d::kIdentity);
  EXPECT_TRUE(r.transpose() == r.inverse());
  AcGeMatrix2d tt = t;
  tt.transposeIt();
  EXPECT_EQ(tt.entry[2][0], 1);
  EXPECT_EQ(tt(0, 2), 0);
  EXPECT_NEAR(r.det(), 1.0, 1e-12);

  AcGeMatrix2d flat;
  flat.setToScaling(0);
  EXPECT_TRUE(flat.isSingular());
  AcGeMatrix2d untouched = t;
  // A failed inverse must leave the output argument alone, while the form that returns a matrix
  // gives back the singular matrix itself.
  EXPECT_FALSE(flat.inverse(untouched, 1e-12));
  EXPECT_TRUE(untouched == t);
  EXPECT_TRUE(flat.inverse() == flat);
}

TEST(Matrix2d, ElementAccessAndIdentity) {
  AcGeMatrix2d m;
  m[0][2] = 4;
  m(1, 2) = 5;
  EXPECT_EQ(m.entry[0][2], 4);
  EXPECT_EQ(m[1][2], 5);
  EXPECT_TRUE(Near(Moved(m, {0, 0}), {4, 5}));
  EXPECT_TRUE(m.setToIdentity() == AcGeMatrix2d::kIdentity);
}

TEST(Point2d, EqualityDistanceAndAlgebra) {
  AcGeTol tol;
  tol.setEqualPoint(0.01);
  AcGePoint2d p(1, 2);
  // Equality goes by distance: 0.006 on both axes is 0.0085 apart, but 0.008 is 0.0113, over the
  // limit although each coordinate is within it.
  EXPECT_TRUE(p.isEqualTo({1.006, 2.006}, tol));
  EXPECT_FALSE(p.isEqualTo({1.008, 2.008}, tol));
  EXPECT_DOUBLE_EQ(p.distanceTo({4, 6}), 5);
  EXPECT_TRUE(Near(p + AcGeVector2d(1, 1), {2, 3}));
  const AcGeVector2d d = AcGePoint2d(4, 6) - p;
  EXPECT_EQ(d.x, 3);
  EXPECT_EQ(d.y, 4);
  p += AcGeVector2d(1, 1);
  p -= AcGeVector2d(0, 2);
  EXPECT_TRUE(Near(p, {2, 1}));
  EXPECT_TRUE(Near(p.set(7, 8), {7, 8}));
  EXPECT_EQ(p[1], 8);
  EXPECT_EQ(p.asVector().x, 7);
}

TEST(Vector2d, AnglesAndDirections) {
  struct Row {
    std::string name;
    AcGeVector2d v;
    double angle;
  } rows[] = {
      {"X", {2, 0}, 0},           {"first quadrant", {1, 1}, kPi / 4},  {"Y", {0, 1}, kPi / 2},
      {"-X", {-1, 0}, kPi},       {"third quadrant", {-1, -1}, 5 * kPi / 4},
      {"-Y", {0, -1}, 3 * kPi / 2}, {"zero", {0, 0}, 0},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.v.angle(), r.angle, 1e-12) << r.name;
  // Adding 2 pi to so small a negative angle rounds to 2 pi itself, which the range must exclude.
  EXPECT_LT(AcGeVector2d(1, -1e-20).angle(), 2 * kPi);
  EXPECT_NEAR(AcGeVector2d(1, 0).angleTo({-1, -1}), 3 * kPi / 4, 1e-12);
  EXPECT_NEAR(AcGeVector2d(3, 4).length(), 5, 1e-12);
  EXPECT_NEAR(AcGeVector2d(3, 4).normal().x, 0.6, 1e-12);

  AcGeTol tol;
  tol.setEqualVector(0.01);
  // The tolerance applies to unit vectors, so 0.02 across a length of 5 counts as only 0.004.
  EXPECT_TRUE(AcGeVector2d(1, 0).isParallelTo({-5, 0.02}, tol));
  EXPECT_FALSE(AcGeVector2d(1, 0).isCodirectionalTo({-5, 0.02}, tol));
  EXPECT_TRUE(AcGeVector2d(1, 0).isCodirectionalTo({5, 0.02}, tol));
  EXPECT_FALSE(AcGeVector2d(1, 0).isParallelTo({1, 0.1}, tol));
  EXPECT_TRUE(AcGeVector2d(1, 0).isEqualTo({1.005, 0}, tol));
}

}  // namespace

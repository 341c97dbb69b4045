/*
 * Checks the arithmetic of points and vectors, their memory layout and the angle functions. The
 * layout is fixed at compile time; the rest compares results with values worked out by hand. Exact
 * equality is used where the numbers come out exactly, and a small tolerance where square roots or
 * trigonometry round them.
 */
#include "scene/vector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <type_traits>

#include "scene/matrix4x4.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Plain values of three doubles, usable as OpenGL vertex arrays.
static_assert(sizeof(Point3D) == 3 * sizeof(double));
static_assert(sizeof(Vector3D) == sizeof(Point3D));
static_assert(std::is_standard_layout_v<Point3D>);
static_assert(std::is_trivially_copyable_v<Vector3D>);
static_assert(offsetof(Point3D, y) == sizeof(double) && offsetof(Point3D, z) == 2 * sizeof(double));

::testing::AssertionResult Near(const Point3D& a, const Point3D& b, double eps = 1e-12) {
  // Each component is compared on its own, with the limit included. A NaN fails every comparison
  // and so counts as not near.
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

TEST(Point3D, ConstructionAndAccess) {
  EXPECT_TRUE(Point3D() == Point3D(0, 0, 0));
  const Point3D source(1, 2, 3);
  EXPECT_TRUE(Point3D(&source) == source);
  EXPECT_TRUE(Point3D(static_cast<const Point3D*>(nullptr)) == Point3D(0, 0, 0));

  Point3D p(4, 5, 6);
  p.Set(nullptr);
  // A null source leaves the point as it was, whereas the constructor above turns null into the
  // origin.
  EXPECT_TRUE(p == Point3D(4, 5, 6));
  p.Set(&source);
  EXPECT_TRUE(p == source);

  p[1] = 9;
  EXPECT_EQ(p.y, 9);
  EXPECT_EQ(p[2], 3);
  const double* array = p;
  EXPECT_EQ(array[0], 1);
  EXPECT_EQ(array[1], 9);
  EXPECT_EQ(array[2], 3);
}

TEST(Point3D, ExactEqualityAndArithmetic) {
  EXPECT_FALSE(Point3D(1, 2, 3) == Point3D(1, 2, 3.0000000001));
  Point3D p(1, 2, 3);
  p += Vector3D(1, 1, 1);
  p -= Point3D(0, 0, 4);
  EXPECT_TRUE(p == Point3D(2, 3, 0));
  const Vector3D d = Point3D(5, 5, 5) - p;
  EXPECT_TRUE(d == Point3D(3, 2, 5));
  // Negating the zero gives -0.0, which still compares equal to 0.
  EXPECT_TRUE(p.Negate() == Point3D(-2, -3, 0));
}

TEST(Point3D, TransformKeepsTranslationAndDropsTheFourthComponent) {
  Matrix4x4 m;
  m.SetTranslation(10, 20, 30);
  Point3D p(1, 2, 3);
  EXPECT_TRUE(p.Transform(m) == Point3D(11, 22, 33));
  // A fourth row other than (0, 0, 0, 1): no division by the fourth component.
  m.At(3, 0) = 2;
  // The fourth component would be 2 * 1 + 4 = 6. Dividing by it would give 11 / 6 for x, so the
  // unchanged 11 shows that it is ignored.
  m.At(3, 3) = 4;
  Point3D q(1, 2, 3);
  EXPECT_TRUE(q.Transform(m) == Point3D(11, 22, 33));
  // A vector ignores the translation.
  Vector3D v(1, 2, 3);
  EXPECT_TRUE(v.Transform(m) == Point3D(1, 2, 3));
}

TEST(Vector3D, ProductsLengthAndNormalize) {
  const Vector3D a(1, 2, 3);
  const Vector3D b(4, 5, 6);
  EXPECT_EQ(a.Dot(b), 32);
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
  EXPECT_TRUE(a.Cross(b) == Point3D(-3, 6, -3));
  EXPECT_EQ(Vector3D(2, 3, 6).Length(), 7);
  Vector3D n(0, 3, 4);
  EXPECT_TRUE(Near(n.Normalize(), Point3D(0, 0.6, 0.8)));
  Vector3D zero;
  // A vector without length stays zero instead of becoming NaN through a division by 0.
  EXPECT_TRUE(zero.Normalize() == Point3D(0, 0, 0));
  Vector3D s(1, -2, 3);
  s *= 2;
  EXPECT_TRUE(s == Point3D(2, -4, 6));
  EXPECT_TRUE(s.Negate() == Point3D(-2, 4, -6));
  EXPECT_TRUE(Vector3D::XAxis.Cross(Vector3D::YAxis) == Vector3D::ZAxis);
}

// The first result is checked after the second call, so a shared result buffer would be caught.
// The nested call uses one result as the argument of another: X cross Z is -Y.
TEST(Vector3D, CrossResultsAreIndependentValues) {
  const Vector3D first = Vector3D::XAxis.Cross(Vector3D::YAxis);
  const Vector3D second = Vector3D::YAxis.Cross(Vector3D::ZAxis);
  EXPECT_TRUE(first == Vector3D::ZAxis);
  EXPECT_TRUE(second == Vector3D::XAxis);
  // A cross product of a cross product.
  EXPECT_TRUE(Vector3D::XAxis.Cross(Vector3D::XAxis.Cross(Vector3D::YAxis)) == Point3D(0, -1, 0));
}

// With |x| and |y| both below 1/64 the result is Y cross v, otherwise Z cross v, made unit length.
// The limit applies to the vector as given: (0, 0.02, 5) has y above 0.015625 and gives (-1, 0,
// 0), though its unit vector would fall below the limit and give (1, 0, 0).
TEST(Vector3D, Perpendicular) {
  struct Row {
    Vector3D v;
    Vector3D expected;
  } rows[] = {
      {{0.01, 0.01, 1}, Vector3D(1, 0, -0.01).Normalize()},
      {{0, 0.02, 5}, {-1, 0, 0}},
      // |x| exactly 1/64 is not below it: the second form.
      {{0.015625, 0, 1}, {0, 1, 0}},
      {{3, 4, 0}, {-0.8, 0.6, 0}},
      {{0, 0, -2}, {-1, 0, 0}},
  };
  for (const Row& r : rows) {
    EXPECT_TRUE(Near(r.v.Perpendicular(), r.expected)) << r.v.x << " " << r.v.y << " " << r.v.z;
    EXPECT_NEAR(r.v.Perpendicular().Dot(r.v), 0.0, 1e-12);
  }
}

TEST(Vector3D, AngleToClampsItsCosine) {
  // Each of these has a rounded cosine just beyond 1 or -1.
  const Vector3D ones(1, 1, 1);
  const Vector3D a(0.2, 0.7, 0.3);
  Vector3D threeA = a;
  threeA *= 3;
  Vector3D minusOnes = ones;
  minusOnes.Negate();
  // Without the clamp, acos of a value just beyond 1 is NaN, which would fail this exact
  // comparison.
  EXPECT_EQ(ones.AngleTo(ones), 0.0);
  EXPECT_EQ(a.AngleTo(threeA), 0.0);
  EXPECT_EQ(ones.AngleTo(minusOnes), kPi);
  EXPECT_NEAR(Vector3D::XAxis.AngleTo({1, 1, 0}), kPi / 4, 1e-15);
  // A zero vector has no direction; its angle is defined as 0.
  EXPECT_EQ(Vector3D().AngleTo(Vector3D::XAxis), 0.0);
}

// The plain angle is used unless from cross to points against the axis, when it is taken from a
// full turn. For the third quadrant the plain angle is 3/4 pi and the cross product points along
// -Z, so the result is 2 pi - 3/4 pi = 5/4 pi. An axis that is zero or at right angles to the
// cross product leaves the plain angle.
TEST(Vector3D, AngleAround) {
  struct Row {
    const char* name;
    Vector3D from, to, axis;
    double expected;
  } rows[] = {
      {"X to Y about Z", Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis, kPi / 2},
      {"Y to X about Z", Vector3D::YAxis, Vector3D::XAxis, Vector3D::ZAxis, 3 * kPi / 2},
      {"X to Y about -Z", Vector3D::XAxis, Vector3D::YAxis, {0, 0, -1}, 3 * kPi / 2},
      {"axis at right angles to both", Vector3D::YAxis, Vector3D::XAxis, {1, 1, 0}, kPi / 2},
      {"zero axis", Vector3D::YAxis, Vector3D::XAxis, {0, 0, 0}, kPi / 2},
      {"third quadrant", Vector3D::XAxis, {-1, -1, 0}, Vector3D::ZAxis, 5 * kPi / 4},
      {"opposite", Vector3D::XAxis, {-2, 0, 0}, Vector3D::ZAxis, kPi},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.from.AngleAround(r.to, r.axis), r.expected, 1e-12) << r.name;
}

}  // namespace

/*
 * Checks the matrix through what it does to points and directions: Moved and Turned run a value
 * through Transform, and Near compares the outcome with a tolerance. Small cases pin the element
 * layout and the setters first; SetView is then tried on frames with known answers, on random
 * frames and on axis-aligned ones. RandomFrame supplies right-handed unit axes, and WorldTo lays
 * out the eight values SetView takes, source frame before destination frame. The random generators
 * have fixed seeds, so a failing frame number can be run again.
 */
#include "scene/matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

// The matrix is its sixteen doubles and nothing else: a virtual function or an extra member would
// stop the build here.
static_assert(sizeof(Matrix4x4) == 16 * sizeof(double));

::testing::AssertionResult Near(const Point3D& a, const Point3D& b, double eps = 1e-9) {
  // eps bounds the error on each axis, not the distance between the points. A NaN makes its
  // comparison false, so it counts as a mismatch.
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

Point3D Moved(const Matrix4x4& m, Point3D p) { return p.Transform(m); }
// The result can go to Near and WorldTo's kind of array because a Vector3D converts to a Point3D.
Vector3D Turned(const Matrix4x4& m, Vector3D v) { return v.Transform(m); }

TEST(Matrix4x4, ColumnOrderAndIdentity) {
  Matrix4x4 m;
  EXPECT_EQ(m.m[0], 1);
  EXPECT_EQ(m.m[5], 1);
  EXPECT_EQ(m.m[15], 1);
  EXPECT_EQ(m.m[4], 0);
  m.SetTranslation(Point3D(1, 2, 3));
  EXPECT_EQ(m.m[12], 1);
  EXPECT_EQ(m.m[13], 2);
  EXPECT_EQ(m.m[14], 3);
  // At takes the row, then the column, and columns are stored one after another: row 0 of column 3
  // is element 3 * 4 + 0 = 12, the x translation.
  EXPECT_EQ(m.At(0, 3), 1);
  m.SetZero();
  for (double e : m.m) EXPECT_EQ(e, 0);
  m.SetIdentity();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], Matrix4x4::Identity.m[i]) << i;
}

TEST(Matrix4x4, RotationsSetOnlyTheirFourElements) {
  Matrix4x4 m;
  m.SetScale(5);
  m.SetTranslation(7, 8, 9);
  // The rotation writes its sines over what was there instead of multiplying: after a scale of 5,
  // element (0, 1) is -1 and not -5, while the scale at (2, 2) and the translation stay.
  m.SetRotationZ(kPi / 2);
  EXPECT_EQ(m.At(2, 2), 5);  // untouched
  EXPECT_EQ(m.m[12], 7);
  EXPECT_NEAR(m.At(0, 1), -1, 1e-15);
  EXPECT_NEAR(m.At(1, 0), 1, 1e-15);

  // The quarter turns follow the right-hand rule, each taking one axis to the next: X to Y about
  // Z, Y to Z about X, Z to X about Y.
  struct Row {
    const char* name;
    Matrix4x4 m;
    Point3D from, to;
  } rows[] = {
      {"Z", Matrix4x4().SetRotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
      {"X", Matrix4x4().SetRotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
      {"Y", Matrix4x4().SetRotationY(kPi / 2), {0, 0, 1}, {1, 0, 0}},
      {"scale", Matrix4x4().SetScale(2), {1, 2, 3}, {2, 4, 6}},
      {"scale X", Matrix4x4().SetScaleX(2), {1, 2, 3}, {2, 2, 3}},
      {"scale Y", Matrix4x4().SetScaleY(3), {1, 2, 3}, {1, 6, 3}},
  };
  for (const Row& r : rows) EXPECT_TRUE(Near(Moved(r.m, r.from), r.to)) << r.name;
}

TEST(Matrix4x4, InvertTranslation) {
  Matrix4x4 t;
  t.SetTranslation(1, 2, 3);
  t.InvertTranslation();
  EXPECT_EQ(t.m[12], -1);
  EXPECT_EQ(t.m[13], -2);
  EXPECT_EQ(t.m[14], -3);
  Matrix4x4 scaled;
  scaled.SetScale(2).SetTranslation(1, 2, 3);
  // Negating the offset would not undo a matrix that also scales, and here the call leaves the
  // translation as it was.
  scaled.InvertTranslation();
  EXPECT_EQ(scaled.m[12], 1);
  EXPECT_EQ(scaled.m[14], 3);
}

TEST(Matrix4x4, MultiplyAppliesTheOtherMatrixAfterThisOne) {
  Matrix4x4 m;
  m.SetRotationZ(kPi / 2);
  m.Multiply(Matrix4x4().SetTranslation(1, 0, 0));
  // Turned first, then moved.
  EXPECT_TRUE(Near(Moved(m, {1, 0, 0}), {1, 1, 0}));
  // The other order: (1, 0, 0) is moved to (2, 0, 0), then turned to (0, 2, 0).
  Matrix4x4 n;
  n.SetTranslation(1, 0, 0);
  n.Multiply(Matrix4x4().SetRotationZ(kPi / 2));
  EXPECT_TRUE(Near(Moved(n, {1, 0, 0}), {0, 2, 0}));
  // Multiplying by itself squares.
  Matrix4x4 r;
  r.SetRotationZ(kPi / 2);
  // The argument is also the matrix being written, so no element may be overwritten while the
  // product still needs it.
  r.Multiply(r);
  EXPECT_TRUE(Near(Moved(r, {1, 0, 0}), {-1, 0, 0}));
}

// Uses the world as the source frame: its origin and axes fill the first four places. The axes are
// directions stored as points, not points measured from the frame's origin.
std::array<Point3D, 8> WorldTo(const Point3D& origin, const Vector3D& x, const Vector3D& y, const Vector3D& z) {
  return {Point3D(), Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis, origin, x, y, z};
}

TEST(Matrix4x4, SetViewWorkedExample) {
  Matrix4x4 m;
  // The new x axis is (0, 1, 0), so (1, 0, 0) becomes one step along it from (5, 0, 0), which is
  // (5, 1, 0).
  m.SetView(WorldTo({5, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(Near(Moved(m, {1, 0, 0}), {5, 1, 0}));
}

// A random right-handed orthonormal frame: the columns of the rotation of a random unit quaternion.
void RandomFrame(std::mt19937& random, Vector3D& x, Vector3D& y, Vector3D& z) {
  std::normal_distribution<double> normal;
  double q[4];
  double len = 0;
  // Four independent normal values have no preferred direction, so the rotations are spread
  // evenly. A draw of almost no length is repeated, as dividing by it would be inaccurate or
  // impossible.
  do {
    for (double& c : q) c = normal(random);
    len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  } while (len < 1e-3);
  const double w = q[0] / len, a = q[1] / len, b = q[2] / len, c = q[3] / len;
  // With w = 1 and a = b = c = 0 the three lines give the world axes back.
  x = Vector3D(1 - 2 * (b * b + c * c), 2 * (a * b + w * c), 2 * (a * c - w * b));
  y = Vector3D(2 * (a * b - w * c), 1 - 2 * (a * a + c * c), 2 * (b * c + w * a));
  z = Vector3D(2 * (a * c + w * b), 2 * (b * c - w * a), 1 - 2 * (a * a + b * b));
}

TEST(Matrix4x4, SetViewMapsTheWorldAxesOntoRandomFrames) {
  std::mt19937 random(424242);
  std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
  for (int i = 0; i < 500; ++i) {
    Vector3D x, y, z;
    RandomFrame(random, x, y, z);
    const Point3D origin(coordinate(random), coordinate(random), coordinate(random));
    Matrix4x4 m;
    m.SetView(WorldTo(origin, x, y, z));
    EXPECT_TRUE(Near(Moved(m, Point3D()), origin)) << "frame " << i;
    EXPECT_TRUE(Near(Turned(m, Vector3D::XAxis), x)) << "frame " << i;
    EXPECT_TRUE(Near(Turned(m, Vector3D::YAxis), y)) << "frame " << i;
    EXPECT_TRUE(Near(Turned(m, Vector3D::ZAxis), z)) << "frame " << i;
    const Point3D p(coordinate(random), coordinate(random), coordinate(random));
    // The expected point is built without the matrix, as the origin plus p.x, p.y and p.z steps
    // along the frame's axes. Scaling works in place, so along is loaded afresh for each axis.
    Point3D expected = origin;
    Vector3D along = x;
    along *= p.x;
    expected += along;
    along = y;
    along *= p.y;
    expected += along;
    along = z;
    along *= p.z;
    expected += along;
    EXPECT_TRUE(Near(Moved(m, p), expected, 1e-9)) << "frame " << i;
  }
}

TEST(Matrix4x4, SetViewBetweenTwoRandomFrames) {
  std::mt19937 random(77);
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  for (int i = 0; i < 200; ++i) {
    Vector3D ax, ay, az, bx, by, bz;
    RandomFrame(random, ax, ay, az);
    RandomFrame(random, bx, by, bz);
    const Point3D ao(coordinate(random), coordinate(random), coordinate(random));
    const Point3D bo(coordinate(random), coordinate(random), coordinate(random));
    Matrix4x4 m;
    // Neither frame is the world here, so the mapping has to undo the first frame as well as apply
    // the second.
    m.SetView({ao, ax, ay, az, bo, bx, by, bz});
    EXPECT_TRUE(Near(Moved(m, ao), bo)) << "frame " << i;
    EXPECT_TRUE(Near(Turned(m, ax), bx)) << "frame " << i;
    EXPECT_TRUE(Near(Turned(m, ay), by)) << "frame " << i;
    EXPECT_TRUE(Near(Turned(m, az), bz)) << "frame " << i;
  }
}

TEST(Matrix4x4, SetViewOntoAxisAlignedFrames) {
  // Frames whose axes lie on the world axes, where the angle rules meet their zero cases.
  struct Row {
    const char* name;
    Vector3D x, y, z;
  } rows[] = {
      {"world", Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis},
      {"upside down", {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
      {"Z along X", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"Z along -X", {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"Z along Y", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"Z along -Y", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"turned half about Z", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
  };
  for (const Row& r : rows) {
    // No rotation reaches a left-handed frame, so a slip in the table would look like a failure of
    // SetView. For "Z along X", (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    ASSERT_TRUE(Near(r.x.Cross(r.y), r.z)) << r.name << " is not right-handed";
    Matrix4x4 m;
    m.SetView(WorldTo({1, 2, 3}, r.x, r.y, r.z));
    EXPECT_TRUE(Near(Turned(m, Vector3D::XAxis), r.x)) << r.name;
    EXPECT_TRUE(Near(Turned(m, Vector3D::YAxis), r.y)) << r.name;
    EXPECT_TRUE(Near(Turned(m, Vector3D::ZAxis), r.z)) << r.name;
    EXPECT_TRUE(Near(Moved(m, Point3D()), {1, 2, 3})) << r.name;
  }
}

TEST(Matrix4x4, SetViewLeavesTheCallersValuesAlone) {
  const std::array<Point3D, 8> frames = WorldTo({5, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  const std::array<Point3D, 8> copy = frames;
  Matrix4x4().SetView(frames);
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(frames[i] == copy[i]) << i;
}

}  // namespace

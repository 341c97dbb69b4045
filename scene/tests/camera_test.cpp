/*
 * Exercises the camera's view and projection arithmetic and the viewport's size, aspect and
 * clear-colour state with no OpenGL context. Small viewport classes supply just a rectangle;
 * GetProjection derives the aspect or the orthographic window from it, and the resulting
 * GLProjection yields the matrix. On the view side, angles, distance and target go in through
 * setters, UpdateViewMatrix has to be called to turn them into the matrix, and GetEye and GetAxes
 * are then checked as the inverse of that matrix. Tables cover the fixed cases; random
 * orientations come from fixed seeds, so a failure repeats on the next run.
 */
#include "scene/gl_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "scene/gl_istream.h"
#include "scene/gl_viewport.h"

namespace {

constexpr double kPi = std::numbers::pi;

::testing::AssertionResult Near(const Point3D& a, const Point3D& b, double eps = 1e-12) {
  // Compares coordinate by coordinate, not by distance. The tests are written with <= so that a
  // coordinate that is not a number fails them.
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// The point is taken by value, so transforming it leaves the caller's point as it was.
Point3D Moved(const Matrix4x4& m, Point3D p) { return p.Transform(m); }

// A viewport of a given size that draws nowhere.
class SizedViewport : public GLViewport {
 public:
  SizedViewport(LONG width, LONG height) : width_(width), height_(height) {}
  bool Create() override { return false; }
  bool IsValid() const override { return false; }
  bool MakeCurrent() override { return false; }
  // The right and bottom edges are exclusive: with left and top at 0 they equal the width and
  // height.
  void GetRect(LONG& left, LONG& right, LONG& top, LONG& bottom) const override {
    left = 0;
    top = 0;
    right = width_;
    bottom = height_;
  }

 private:
  LONG width_;
  LONG height_;
};

TEST(GLCamera, Defaults) {
  GLCamera camera;
  EXPECT_TRUE(camera.IsPerspective());
  EXPECT_FALSE(camera.IsProjectionValid());
  // The camera holds the angle in radians: this is pi / 4, which GetProjection reports as 45
  // degrees.
  EXPECT_EQ(camera.GetFieldOfView(), 0.7853981633974483);
  EXPECT_EQ(camera.GetNear(), 1.0);
  EXPECT_EQ(camera.GetFar(), 999999.0);
  EXPECT_EQ(camera.GetDistance(), 0.0);
  // Starts from values the camera would not return, so a getter that wrote nothing would be
  // noticed.
  double w = -1, h = -1;
  camera.GetOrthoWindow(w, h);
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(camera.GetTarget(), Point3D(0, 0, 0));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.GetViewMatrix().m[i], Matrix4x4::Identity.m[i]);
  unsigned char block[16] = {};
  GLIstream stream(block, sizeof block);
  EXPECT_FALSE(camera.Write(stream));
  EXPECT_FALSE(camera.Read(stream));
}

// The table pins down a difference that is easy to miss: SetDirection invalidates the projection,
// while SetAngles, which turns the view too, leaves it valid.
TEST(GLCamera, OnlyProjectionSettingsInvalidateTheProjection) {
  SizedViewport viewport(200, 100);
  struct Row {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so each row can carry its
    // own setter call.
    void (*change)(GLCamera&);
    bool invalidates;
  } rows[] = {
      {"perspective", [](GLCamera& c) { c.SetPerspective(false); }, true},
      {"ortho window", [](GLCamera& c) { c.SetOrthoWindow(1, 1); }, true},
      {"near", [](GLCamera& c) { c.SetNear(2); }, true},
      {"far", [](GLCamera& c) { c.SetFar(2); }, true},
      {"direction", [](GLCamera& c) { c.SetDirection(Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis); }, true},
      {"angles", [](GLCamera& c) { c.SetAngles(1, 2, 3); }, false},
      {"distance", [](GLCamera& c) { c.SetDistance(5); }, false},
      {"target", [](GLCamera& c) { c.SetTarget({1, 1, 1}); }, false},
  };
  for (const Row& row : rows) {
    GLCamera camera;
    camera.ApplyProjection(viewport);  // no context: loads nothing, but marks the projection valid
    // Must hold before the change: on a camera whose projection was already invalid, the rows that
    // expect an invalidation would pass without testing anything.
    ASSERT_TRUE(camera.IsProjectionValid());
    row.change(camera);
    EXPECT_EQ(camera.IsProjectionValid(), !row.invalidates) << row.what;
  }
}

TEST(GLCamera, ViewMatrixCarriesTheTargetInFrontOfTheEye) {
  GLCamera camera;
  camera.SetTarget({1, 2, 3});
  camera.SetDistance(10);
  camera.UpdateViewMatrix();
  // The target is first moved to the origin and then pushed 10 units down the eye's negative Z
  // axis. Unrotated, the eye therefore stands at z = 3 + 10 = 13 in the world.
  EXPECT_TRUE(Near(Moved(camera.GetViewMatrix(), {1, 2, 3}), {0, 0, -10}));
  EXPECT_TRUE(Near(camera.GetEye(), {1, 2, 13}));
  EXPECT_TRUE(Near(Moved(camera.GetViewMatrix(), camera.GetEye()), {0, 0, 0}));
}

// The distance is applied after the rotation: about X, (0, 1, 0) turns to (0, 0, 1) and then moves
// to 1 - 5 = -4. The rows with three quarter turns fix the order, since turning about Z first and
// X last would carry (0, 1, 0) to (0, -1, 0) instead of (0, 1, 0).
TEST(GLCamera, ViewMatrixRotatesAboutXThenYThenZ) {
  struct Row {
    const char* what;
    double ax, ay, az, d;
    Point3D world, eye;
  } rows[] = {
      {"about Z", 0, 0, kPi / 2, 0, {1, 0, 0}, {0, 1, 0}},
      {"about X, then back by d", kPi / 2, 0, 0, 5, {0, 1, 0}, {0, 0, -4}},
      {"about Y", 0, kPi / 2, 0, 0, {0, 0, 1}, {1, 0, 0}},
      // Rx first: (0, 1, 0) -> (0, 0, 1); then Ry: -> (1, 0, 0); then Rz: -> (0, 1, 0).
      {"X then Y then Z", kPi / 2, kPi / 2, kPi / 2, 0, {0, 1, 0}, {0, 1, 0}},
      // Rx: (0, 0, 1) -> (0, -1, 0); Ry keeps it; Rz: -> (1, 0, 0).
      {"X then Y then Z, Z axis", kPi / 2, kPi / 2, kPi / 2, 0, {0, 0, 1}, {1, 0, 0}},
  };
  for (const Row& r : rows) {
    GLCamera camera;
    camera.SetAngles(r.ax, r.ay, r.az);
    camera.SetDistance(r.d);
    camera.UpdateViewMatrix();
    EXPECT_TRUE(Near(Moved(camera.GetViewMatrix(), r.world), r.eye)) << r.what;
  }
}

TEST(GLCamera, EyeAndAxesAreTheViewSeenFromTheWorld) {
  GLCamera camera;
  camera.SetAngles(kPi / 2, 0, 0);
  camera.SetDistance(5);
  // A quarter turn about X carries world Y onto the eye's Z axis, so 5 units back from the target
  // is (0, 5, 0).
  EXPECT_TRUE(Near(camera.GetEye(), {0, 5, 0}));
  Vector3D x, y, z;
  camera.GetAxes(x, y, z);
  EXPECT_TRUE(Near(x, {1, 0, 0}));
  EXPECT_TRUE(Near(y, {0, 0, -1}));
  EXPECT_TRUE(Near(z, {0, 1, 0}));  // back: from the target towards the eye

  // For any orientation the eye is the point the view matrix carries to the origin, and the axes are the ones
  // it carries onto the eye axes.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> angle(-kPi, kPi);
  for (int i = 0; i < 50; ++i) {
    GLCamera c;
    c.SetAngles(angle(random), angle(random), angle(random));
    c.SetDistance(3.5);
    c.SetTarget({1, -2, 0.5});
    c.UpdateViewMatrix();
    EXPECT_TRUE(Near(Moved(c.GetViewMatrix(), c.GetEye()), {0, 0, 0}, 1e-12));
    c.GetAxes(x, y, z);
    // Zero up to rounding. Subtracting it from the image of a point one unit along an axis leaves
    // the rotated axis alone, without the translation.
    const Point3D origin = Moved(c.GetViewMatrix(), c.GetEye());
    EXPECT_TRUE(Near(Moved(c.GetViewMatrix(), Point3D(c.GetEye()) += x) -= origin, {1, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(Moved(c.GetViewMatrix(), Point3D(c.GetEye()) += y) -= origin, {0, 1, 0}, 1e-12));
    EXPECT_TRUE(Near(Moved(c.GetViewMatrix(), Point3D(c.GetEye()) += z) -= origin, {0, 0, 1}, 1e-12));
  }
}

TEST(GLCamera, SetDirectionTurnsTheGivenFrameOntoTheEyeAxes) {
  GLCamera camera;
  // World Y is to become the eye's X axis, which takes a turn of -90 degrees about Z and nothing
  // about X or Y.
  camera.SetDirection({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  double ax, ay, az;
  camera.GetAngles(ax, ay, az);
  EXPECT_NEAR(ax, 0, 1e-15);
  EXPECT_NEAR(ay, 0, 1e-15);
  EXPECT_NEAR(az, -kPi / 2, 1e-15);
  EXPECT_EQ(camera.GetAngleZ(), az);

  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-1, 1);
  for (int i = 0; i < 50; ++i) {
    Vector3D zAxis(coordinate(random), coordinate(random), coordinate(random));
    zAxis.Normalize();
    // Builds a right-handed frame at right angles, since Z x X = Y. SetDirection is given such
    // frames only, because angles can describe a rotation but no skew or mirroring.
    Vector3D xAxis = zAxis.Perpendicular();
    Vector3D yAxis = zAxis.Cross(xAxis);
    GLCamera c;
    c.SetDirection(xAxis, yAxis, zAxis);
    Vector3D x, y, z;
    c.GetAxes(x, y, z);
    // Compares the axes and not the angles, because different angle triples can describe the same
    // orientation. The way through angles and back costs digits, hence 1e-9.
    EXPECT_TRUE(Near(x, xAxis, 1e-9)) << i;
    EXPECT_TRUE(Near(y, yAxis, 1e-9)) << i;
    EXPECT_TRUE(Near(z, zAxis, 1e-9)) << i;
  }
}

::testing::AssertionResult SameMatrix(const Matrix4x4& a, const Matrix4x4& b, double eps = 1e-12) {
  // The default tolerance suits double arithmetic; nothing compared here has passed through
  // OpenGL's single-precision matrices.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > eps) {
      return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " is not " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(GLCamera, PerspectiveProjectionUsesTheViewportsAspect) {
  GLCamera camera;
  camera.SetNear(1);
  camera.SetFar(101);
  SizedViewport viewport(200, 100);
  const GLProjection p = camera.GetProjection(viewport);
  EXPECT_TRUE(p.perspective);
  EXPECT_DOUBLE_EQ(p.fieldOfView, 45.0);
  EXPECT_EQ(p.aspect, 2.0);
  // cot(22.5 degrees) = 1 + sqrt(2); near 1, far 101.
  Matrix4x4 expected;
  expected.At(0, 0) = (1 + std::sqrt(2.0)) / 2;
  expected.At(1, 1) = 1 + std::sqrt(2.0);
  expected.At(2, 2) = -102.0 / 100.0;
  expected.At(2, 3) = -202.0 / 100.0;
  expected.At(3, 2) = -1;
  expected.At(3, 3) = 0;
  EXPECT_TRUE(SameMatrix(p.GetMatrix(), expected));
}

// Half the larger window side, here 10 / 2 = 5, covers the viewport's shorter side, and the longer
// side gets that times the side ratio: 5 x 200 / 100 = 10. It makes no difference which window
// side is the larger. A viewport with a zero side counts as square, giving 5 by 5.
TEST(GLCamera, OrthographicWindowFitsTheViewportsShorterSide) {
  struct Row {
    const char* what;
    LONG width, height;
    double orthoWidth, orthoHeight;
    double hx, hy;
  } rows[] = {
      {"landscape", 200, 100, 10, 4, 10, 5},
      {"portrait", 100, 200, 10, 4, 5, 10},
      {"square", 100, 100, 4, 10, 5, 5},
      {"no height", 200, 0, 10, 4, 5, 5},
      {"no width", 0, 100, 10, 4, 5, 5},
  };
  for (const Row& r : rows) {
    GLCamera camera;
    camera.SetPerspective(false);
    camera.SetOrthoWindow(r.orthoWidth, r.orthoHeight);
    camera.SetNear(0);
    camera.SetFar(10);
    SizedViewport viewport(r.width, r.height);
    const GLProjection p = camera.GetProjection(viewport);
    EXPECT_FALSE(p.perspective) << r.what;
    EXPECT_EQ(p.left, -r.hx) << r.what;
    EXPECT_EQ(p.right, r.hx) << r.what;
    EXPECT_EQ(p.bottom, -r.hy) << r.what;
    EXPECT_EQ(p.top, r.hy) << r.what;
    Matrix4x4 expected;
    expected.At(0, 0) = 1 / r.hx;
    expected.At(1, 1) = 1 / r.hy;
    expected.At(2, 2) = -0.2;
    expected.At(2, 3) = -1;
    EXPECT_TRUE(SameMatrix(p.GetMatrix(), expected)) << r.what;
  }
}

// Each row breaks the volume in one way. The row with NAN matters because ordered comparisons with
// it are false, so a check such as width <= 0 alone would let it through to the matrix.
TEST(GLCamera, DegenerateVolumesLoadNothing) {
  struct Row {
    const char* what;
    bool perspective;
    double orthoWidth, orthoHeight, zNear, zFar;
    LONG width, height;
  } rows[] = {
      {"empty orthographic window", false, 0, 0, 1, 100, 200, 100},
      {"orthographic depth 0", false, 10, 4, 5, 5, 200, 100},
      {"perspective depth 0", true, 0, 0, 5, 5, 200, 100},
      {"no number", false, NAN, 4, 1, 100, 200, 100},
  };
  for (const Row& r : rows) {
    GLCamera camera;
    camera.SetPerspective(r.perspective);
    camera.SetOrthoWindow(r.orthoWidth, r.orthoHeight);
    camera.SetNear(r.zNear);
    camera.SetFar(r.zFar);
    SizedViewport viewport(r.width, r.height);
    const GLProjection p = camera.GetProjection(viewport);
    EXPECT_TRUE(p.IsDegenerate()) << r.what;
    EXPECT_TRUE(SameMatrix(p.GetMatrix(), Matrix4x4::Identity, 0)) << r.what;
  }
  // A viewport without width or height keeps aspect 1: the perspective stays usable.
  GLCamera camera;
  for (auto [w, h] : {std::pair<LONG, LONG>{0, 100}, {100, 0}, {0, 0}}) {
    SizedViewport viewport(w, h);
    const GLProjection p = camera.GetProjection(viewport);
    EXPECT_EQ(p.aspect, 1.0);
    EXPECT_FALSE(p.IsDegenerate());
  }
}

// The aspect is width / height and may fall below 1, while the long-side ratio does not: 100 x 200
// gives 0.5 and 2. The flag is false for a square and whenever a side is 0.
TEST(GLViewport, AspectAndLongSideRatio) {
  struct Row {
    LONG width, height;
    double aspect, ratio;
    bool widthIsLonger;
  } rows[] = {
      {200, 100, 2.0, 2.0, true},
      {100, 200, 0.5, 2.0, false},
      {100, 100, 1.0, 1.0, false},
      {200, 0, 1.0, 1.0, false},
      {0, 200, 1.0, 1.0, false},
      {0, 0, 1.0, 1.0, false},
  };
  for (const Row& r : rows) {
    SizedViewport viewport(r.width, r.height);
    // Preset to the wrong answer, so GetLongSideRatio has to write the flag for the row to pass.
    bool widthIsLonger = !r.widthIsLonger;
    EXPECT_EQ(viewport.GetAspect(), r.aspect) << r.width << "x" << r.height;
    EXPECT_EQ(viewport.GetLongSideRatio(widthIsLonger), r.ratio) << r.width << "x" << r.height;
    EXPECT_EQ(widthIsLonger, r.widthIsLonger) << r.width << "x" << r.height;
  }
}

// A viewport whose rectangle is the stored one once it has been set.
class StoredRectViewport : public SizedViewport {
 public:
  StoredRectViewport() : SizedViewport(640, 480) {}
  void GetRect(LONG& left, LONG& right, LONG& top, LONG& bottom) const override {
    // Until SetRect is called the base class answers with 640 x 480; afterwards the stored edges
    // count.
    if (wholeWindow_) return SizedViewport::GetRect(left, right, top, bottom);
    left = left_;
    right = right_;
    top = top_;
    bottom = bottom_;
  }
};

TEST(GLViewport, SetRectStoresTheRectangleAndFlagsTheSizeChange) {
  StoredRectViewport viewport;
  // A new viewport starts with a size change pending, and taking it clears it, so only the first
  // caller sees it.
  EXPECT_TRUE(viewport.TakeSizeChanged());
  EXPECT_FALSE(viewport.TakeSizeChanged());
  LONG w = 0, h = 0;
  viewport.GetSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // The order is left, right, top, bottom: 110 - 10 = 100 wide and 70 - 20 = 50 high.
  viewport.SetRect(10, 110, 20, 70);
  EXPECT_TRUE(viewport.TakeSizeChanged());
  viewport.GetSize(w, h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  // An inverted rectangle has no size rather than a negative one.
  viewport.SetRect(100, 10, 70, 20);
  viewport.GetSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(viewport.GetAspect(), 1.0);
}

TEST(GLViewport, ClearColour) {
  SizedViewport viewport(1, 1);
  float r, g, b, a;
  viewport.GetClearColor(r, g, b, a);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(a, 1.0f);
  // Quarters are exact in binary floating point, so the values can be compared for equality after
  // the round trip.
  viewport.SetClearColor(0.25f, 0.5f, 0.75f, 0.0f);
  viewport.GetClearColor(r, g, b, a);
  EXPECT_EQ(r, 0.25f);
  EXPECT_EQ(g, 0.5f);
  EXPECT_EQ(b, 0.75f);
  EXPECT_EQ(a, 0.0f);
}

}  // namespace

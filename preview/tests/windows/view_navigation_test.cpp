// The preview view window's view operations: pan, zoom, turn and tilt arithmetic, the standard and mirrored views,
// clearing, and what a window without area does.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/matrix4x4.h"
#include "view_window_fixture.h"
#include "win/window.h"

namespace preview_test {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEps = 1e-9;

::testing::AssertionResult Near(const Point3D& actual, const Point3D& expected, double eps = kEps) {
  // Each component is compared by itself. A NaN fails the test, since no comparison with it is
  // true.
  if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
      std::fabs(actual.z - expected.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The vector is taken by value because Transform changes the object it is called on; the caller's
// axis stays as it was for later checks.
Vector3D Rotated(Vector3D v, const Matrix4x4& m) { return v.Transform(m); }

class NavigationTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // 200 x 100 pixels: the smaller side m is 100; the larger side M of the window 100 world units.
    Camera().SetOrthoWindow(100, 50);
  }
  void OrthoWindow(double& w, double& h) const { Camera().GetOrthoWindow(w, h); }
};

// ---- pan ----

struct PanRow {
  const char* what;
  // The camera's angles about X, Y and Z in radians.
  double ax, ay, az;
};

const PanRow kPanRows[] = {
    {"the plan view", 0, 0, 0},
    {"a view turned about Z", 0, 0, 1.1},
    {"a view from an arbitrary direction", 0.3, -0.2, 1.1},
    {"a view from below", kPi, 0, 0.4},
};

// The scene follows the mouse: every world point moves dx pixels right and dy pixels down on the screen, which is
// (dx, -dy) times M / m in the eye system, whatever the camera's angles.
TEST_F(NavigationTest, ThePictureFollowsTheMouseFromEveryDirection) {
  for (const PanRow& row : kPanRows) {
    Camera().SetAngles(row.ax, row.ay, row.az);
    // Target and probe both lie away from the origin, so a pan that only works for a view centred
    // there would be noticed.
    Camera().SetTarget(Point3D(3, -4, 5));
    const Point3D probe(7, 1, -2);
    const Point3D before = EyeOf(probe);
    view_->Pan(12, -30);
    const Point3D after = EyeOf(probe);
    // 12 pixels right and 30 up at one unit a pixel. The depth stays, because a pan moves the
    // target within the picture plane.
    EXPECT_TRUE(Near(after, Point3D(before.x + 12, before.y + 30, before.z), 1e-9)) << row.what;
  }
}

TEST_F(NavigationTest, PanScalesWithTheOrthographicWindow) {
  Camera().SetOrthoWindow(10, 40);  // M = 40
  view_->Pan(25, 0);
  // The larger side counts even when it is the height, as here. The target goes left so that the
  // picture goes right: 25 x 40 / 100 = 10.
  EXPECT_TRUE(Near(Camera().GetTarget(), Point3D(-10, 0, 0))) << "25 pixels of 100 are 10 units of 40";
  EXPECT_TRUE(Invalidated()) << "pan redraws";
}

// ---- zoom ----

struct ZoomRow {
  const char* what;
  // The zoom distance in pixels, measured against the smaller side of the window.
  double d;
  double w, h;
};

// With both M and m at 100 a side changes by 2 x 100 x d / 100 = 2d: 25 adds 50, and -10 takes 20
// away. The limit is applied to each side separately, so -25 leaves 50 wide while the height, 50 -
// 50 = 0, is raised to the minimum.
const ZoomRow kZoomRows[] = {
    {"positive shows more", 25, 150, 100},
    {"negative shows less", -10, 80, 30},
    {"nothing", 0, 100, 50},
    {"the shorter side would vanish", -25, 50, PreviewViewWnd::kMinimumOrthoSide},
    {"both sides would turn negative", -1000, PreviewViewWnd::kMinimumOrthoSide, PreviewViewWnd::kMinimumOrthoSide},
};

TEST_F(NavigationTest, ZoomGrowsBothSidesByTwiceTheLargerSideTimesTheFraction) {
  for (const ZoomRow& row : kZoomRows) {
    // Set anew for each row, since the step depends on the larger side left by the row before.
    Camera().SetOrthoWindow(100, 50);
    view_->Zoom(row.d);
    double w = 0, h = 0;
    OrthoWindow(w, h);
    EXPECT_NEAR(w, row.w, 1e-12) << row.what;
    EXPECT_NEAR(h, row.h, 1e-12) << row.what;
    EXPECT_GT(w, 0.0) << row.what;
    EXPECT_GT(h, 0.0) << row.what;
  }
}

TEST_F(NavigationTest, AClampedZoomCanBeZoomedOutAgain) {
  view_->Zoom(-1000);
  // Growth is proportional to the larger side, so a side of 0 could never grow again. From the
  // minimum, this step adds 2 x M x 50 / 100 = M and doubles it.
  view_->Zoom(50);
  double w = 0, h = 0;
  OrthoWindow(w, h);
  EXPECT_GT(w, PreviewViewWnd::kMinimumOrthoSide);
  EXPECT_TRUE(std::isfinite(w) && std::isfinite(h));
}

// ---- a window without area ----

TEST_F(NavigationTest, PanAndZoomDoNothingOnAWindowWithoutArea) {
  // In each size the smaller side is 0, and pan and zoom divide by it.
  for (const SIZE size : {SIZE{0, 0}, SIZE{0, 100}, SIZE{200, 0}}) {
    view_->MoveWindow(kLeft, kTop, size.cx, size.cy);
    // Target and window are set after the resize, so the checks below see only what pan and zoom
    // do.
    Camera().SetTarget(Point3D(1, 2, 3));
    Camera().SetOrthoWindow(100, 50);
    view_->Pan(10, 10);
    view_->Zoom(-25);
    // Both directions are tried: without the early exit one would drive the window to its limit
    // and the other towards infinity.
    view_->Zoom(25);
    EXPECT_EQ(Camera().GetTarget(), Point3D(1, 2, 3)) << size.cx << " x " << size.cy;
    double w = 0, h = 0;
    OrthoWindow(w, h);
    EXPECT_EQ(w, 100.0) << size.cx << " x " << size.cy;
    EXPECT_EQ(h, 50.0) << size.cx << " x " << size.cy;
  }
}

// ---- turn and tilt ----

TEST_F(NavigationTest, TurnRotatesTheViewAboutTheDrawingsVerticalAxis) {
  // The view starts tilted, so a turn about its own vertical axis would give other results than
  // one about the drawing's Z axis.
  Camera().SetAngles(0.4, -0.3, 0.2);
  Vector3D x0, y0, z0;
  view_->GetCameraAxes(x0, y0, z0);
  view_->Turn(0.5);
  Vector3D x1, y1, z1;
  view_->GetCameraAxes(x1, y1, z1);
  Matrix4x4 rz;
  rz.SetRotationZ(0.5);
  EXPECT_TRUE(Near(x1, Rotated(x0, rz), 1e-9));
  EXPECT_TRUE(Near(y1, Rotated(y0, rz), 1e-9));
  EXPECT_TRUE(Near(z1, Rotated(z0, rz), 1e-9));
  EXPECT_FALSE(Invalidated()) << "turn leaves the redraw to UpdateCamera";
}

TEST_F(NavigationTest, TurningThePlanViewChangesOnlyTheAngleAboutZ) {
  view_->Turn(-0.25);
  EXPECT_NEAR(Camera().GetAngleX(), 0.0, kEps);
  EXPECT_NEAR(Camera().GetAngleY(), 0.0, kEps);
  // Turning the axes by an angle lowers the camera's angle about Z by the same amount, hence +0.25
  // after -0.25. Full circles are ignored.
  EXPECT_NEAR(std::remainder(Camera().GetAngleZ() - 0.25, 2 * kPi), 0.0, kEps);
}

TEST_F(NavigationTest, TiltRotatesTheViewAboutItsOwnHorizontalAxis) {
  Camera().SetAngles(0.4, -0.3, 0.9);
  Vector3D x0, y0, z0;
  view_->GetCameraAxes(x0, y0, z0);
  const double a = 0.3;
  view_->Tilt(a);
  Vector3D x1, y1, z1;
  view_->GetCameraAxes(x1, y1, z1);
  EXPECT_TRUE(Near(x1, x0, 1e-9)) << "the horizontal axis stays";
  // Prepares the two parts of each new axis: y' = y cos a + z sin a and z' = z cos a - y sin a.
  // The names ending in s hold the sine parts, which come from the other axis.
  Vector3D y = y0, z = z0, ys = z0, zs = y0;
  y *= std::cos(a);
  ys *= std::sin(a);
  z *= std::cos(a);
  zs *= -std::sin(a);
  EXPECT_TRUE(Near(y1, Point3D(y.x + ys.x, y.y + ys.y, y.z + ys.z), 1e-9));
  EXPECT_TRUE(Near(z1, Point3D(z.x + zs.x, z.y + zs.y, z.z + zs.z), 1e-9));
  EXPECT_FALSE(Invalidated()) << "tilt leaves the redraw to UpdateCamera";
}

TEST_F(NavigationTest, UpdateCameraRebuildsTheViewMatrixAndRedraws) {
  // Setting the angles alone is not enough here; UpdateCamera builds the matrix from them and asks
  // for the redraw.
  Camera().SetAngles(0, 0, 0.5);
  view_->UpdateCamera();
  Matrix4x4 expected;
  expected.SetRotationZ(0.5);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(Camera().GetViewMatrix().m[i], expected.m[i], kEps) << i;
  EXPECT_TRUE(Invalidated());
}

// ---- standard views, view axes, clearing ----

TEST_F(NavigationTest, TheMirroredStandardViewLooksFromBelow) {
  view_->SetStandardView(true, false);
  EXPECT_TRUE(view_->IsMirrored());
  EXPECT_FALSE(Invalidated());
  Vector3D x, y, z;
  view_->GetCameraAxes(x, y, z);
  // The view from below is a half turn about Y: x and z change sign and y stays. The axes remain
  // right-handed, so it is a rotation and not a reflection.
  EXPECT_TRUE(Near(x, Point3D(-1, 0, 0)));
  EXPECT_TRUE(Near(y, Point3D(0, 1, 0)));
  EXPECT_TRUE(Near(z, Point3D(0, 0, -1)));

  // The second argument decides about the redraw, which is why the window is invalid only after
  // this call.
  view_->SetStandardView(false, true);
  EXPECT_FALSE(view_->IsMirrored());
  EXPECT_TRUE(Invalidated());
  view_->GetCameraAxes(x, y, z);
  EXPECT_TRUE(Near(x, Point3D(1, 0, 0)));
  EXPECT_TRUE(Near(z, Point3D(0, 0, 1)));
}

TEST_F(NavigationTest, TheStoredViewAxesGoToTheCamera) {
  // The unit vectors in cyclic order, still right-handed, so that camera angles can express them.
  const Vector3D x(0, 1, 0), y(0, 0, 1), z(1, 0, 0);
  view_->SetViewAxes(x, y, z);
  Vector3D cx, cy, cz;
  view_->GetCameraAxes(cx, cy, cz);
  EXPECT_TRUE(Near(cx, Point3D(1, 0, 0))) << "stored, not applied yet";
  view_->ApplyViewAxes(false);
  view_->GetCameraAxes(cx, cy, cz);
  EXPECT_TRUE(Near(cx, x));
  EXPECT_TRUE(Near(cy, y));
  EXPECT_TRUE(Near(cz, z));
  EXPECT_FALSE(Invalidated());
  view_->ApplyViewAxes(true);
  EXPECT_TRUE(Invalidated());
}

TEST_F(NavigationTest, ClearingEmptiesTheSceneAndResetsTheView) {
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(10, 0, 0), 1, 2));
  // Gives each thing that clearing resets a value other than its default: stored axes, mirrored
  // flag and camera angles.
  view_->SetViewAxes(Vector3D(0, 1, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
  view_->SetStandardView(true, false);
  view_->Turn(0.3);
  view_->ClearScene();
  EXPECT_EQ(view_->GetScene()->GetEntityCount(), 0);
  EXPECT_FALSE(view_->IsMirrored());
  // Starting at 1 makes sure the zeros checked below were written by GetAngles.
  double ax = 1, ay = 1, az = 1;
  Camera().GetAngles(ax, ay, az);
  EXPECT_EQ(ax, 0.0);
  EXPECT_EQ(ay, 0.0);
  EXPECT_EQ(az, 0.0);
  EXPECT_TRUE(Invalidated());
  // The stored axes cannot be read directly. Applying them to the camera shows that clearing reset
  // them too.
  view_->ApplyViewAxes(false);
  Vector3D x, y, z;
  view_->GetCameraAxes(x, y, z);
  EXPECT_TRUE(Near(x, Point3D(1, 0, 0))) << "the view axes are the unit vectors again";
  EXPECT_TRUE(Near(z, Point3D(0, 0, 1)));
}

TEST_F(NavigationTest, ZoomExtentsFitsTheSceneWithTheMargin) {
  ASSERT_TRUE(view_->AddLine(Point3D(100, 50, 0), Point3D(140, 70, 0), 1, 0));
  view_->ZoomExtents(false, 1.25);
  EXPECT_FALSE(Invalidated());
  // Both ends are inside the window's picture.
  double w = 0, h = 0;
  OrthoWindow(w, h);
  for (const Point3D& end : {Point3D(100, 50, 0), Point3D(140, 70, 0)}) {
    const Point3D eye = EyeOf(end);
    // The larger side M covers the window's 100 pixels of height, so 200 pixels of width show 2M.
    // Measured from the centre that leaves M to each side and M / 2 up and down.
    EXPECT_LT(std::fabs(eye.x), std::max(w, h)) << "x inside";
    EXPECT_LT(std::fabs(eye.y), std::max(w, h) / 2) << "y inside";
  }
  EXPECT_GE(std::max(w, h), 40.0);
  view_->ZoomExtents(true, 1.25);
  EXPECT_TRUE(Invalidated());
}

TEST(NavigationWithoutScene, ViewOperationsDoNothing) {
  PreviewViewWnd view(false, true, false);
  view.Pan(1, 1);
  view.Zoom(1);
  view.Turn(1);
  view.Tilt(1);
  view.UpdateCamera();
  view.ApplyViewAxes(true);
  view.SetStandardView(true, true);
  view.ZoomExtents(true, 1.25);
  view.ClearScene();
  view.HighlightName(1, true);
  view.SetBackgroundScheme(1, true);
  EXPECT_FALSE(view.IsMirrored());
  // The background scheme is kept in the window even without a scene, while the mirrored view
  // asked for above is not.
  EXPECT_EQ(view.GetBackgroundScheme(), 1);
  Vector3D x(7, 7, 7), y, z;
  view.GetCameraAxes(x, y, z);
  // The axes are left as the caller set them when there is no camera to ask.
  EXPECT_EQ(x, Vector3D(7, 7, 7));
}

}  // namespace
}  // namespace preview_test

// The preview view window's mouse: what a left drag does in each mouse mode, the middle-button pan that gives the
// mode back, the wheel, the focus, the capture, the cursor wrap at the screen edge and the moves it passes on.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/matrix4x4.h"
#include "view_window_fixture.h"
#include "win/input.h"
#include "win/window.h"

namespace preview_test {
namespace {

namespace input = qor::win::input;

constexpr double kPi = 3.141592653589793;
// Turn and rotate drags go by one degree a pixel, so the pixel counts below are multiplied by
// this.
constexpr double kDegree = kPi / 180;

// Packs client coordinates as a mouse message carries them, 16 bits each. A negative coordinate,
// as the screen edge tests produce, keeps its two's complement low word: -300 becomes 0xFED4 and
// reads back as -300 when taken as signed.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class MouseTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since it provides the view whose camera is changed next.
    ViewWindowTest::SetUp();
    Camera().SetOrthoWindow(100, 50);  // M = 100 over m = 100 pixels: one pixel is one unit
  }
  HWND View() const { return view_->m_hWnd; }
  // Calls the window procedure directly, so the handler has finished when this returns. The real
  // cursor does not move, and no press or release is added: a test sends each step of a drag
  // itself.
  LRESULT Send(UINT message, WPARAM flags, int x, int y) const {
    return ::SendMessageA(View(), message, flags, At(x, y));
  }
  void Ortho(double& w, double& h) const { Camera().GetOrthoWindow(w, h); }
  int Mode() const {
    // The mode comes back through a reference; -1 would show that nothing was written.
    int mode = -1;
    view_->GetMouseMode(mode);
    return mode;
  }
};

// ---- left drags by mode ----

TEST_F(MouseTest, ModeZeroLeftDragDoesNothing) {
  const Point3D before = EyeOf(Point3D(0, 0, 0));
  ASSERT_TRUE(input::Drag(View(), POINT{50, 50}, POINT{90, 70}));
  // The comparison is exact, because a drag in this mode must not touch the camera.
  EXPECT_TRUE(EyeOf(Point3D(0, 0, 0)) == before);
  double w = 0, h = 0;
  Ortho(w, h);
  EXPECT_EQ(w, 100.0);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_TRUE(parent_.turns.empty());
}

TEST_F(MouseTest, APanDragMovesThePictureWithTheMouse) {
  view_->SetMouseMode(PreviewViewWnd::kMousePan);
  const Point3D before = EyeOf(Point3D(0, 0, 0));
  ASSERT_TRUE(input::Drag(View(), POINT{50, 50}, POINT{90, 70}));
  const Point3D after = EyeOf(Point3D(0, 0, 0));
  // One pixel is one unit here, and the eye system's y axis points up while the window's points
  // down, so 20 pixels down read as -20.
  EXPECT_NEAR(after.x - before.x, 40.0, 1e-9) << "40 pixels right";
  EXPECT_NEAR(after.y - before.y, -20.0, 1e-9) << "20 pixels down";
  EXPECT_EQ(Mode(), PreviewViewWnd::kMousePan);
  EXPECT_EQ(::GetCapture(), nullptr) << "the capture ends with the drag";
}

TEST_F(MouseTest, AZoomDragDownShowsMore) {
  view_->SetMouseMode(PreviewViewWnd::kMouseZoom);
  // The drag is made in a single move because each zoom step scales with the current larger side.
  // Two moves of 10 pixels would give 100, 120, 144 instead of 140.
  ASSERT_TRUE(input::Drag(View(), POINT{50, 40}, POINT{50, 60}, input::MouseButton::kLeft, 0, 1));
  double w = 0, h = 0;
  Ortho(w, h);
  EXPECT_NEAR(w, 140.0, 1e-9) << "20 of 100 pixels: 2 x 100 x 0.2 more on each side";
  EXPECT_NEAR(h, 90.0, 1e-9);
}

TEST_F(MouseTest, ARotateDragTurnsSidewaysAndTiltsUpAndDown) {
  view_->SetMouseMode(PreviewViewWnd::kMouseRotate);
  Vector3D x0, y0, z0;
  view_->GetCameraAxes(x0, y0, z0);
  // Ten pixels right: a turn by -10 degrees about the drawing's Z axis.
  ASSERT_TRUE(input::Drag(View(), POINT{50, 50}, POINT{60, 50}, input::MouseButton::kLeft, 0, 1));
  Vector3D x1, y1, z1;
  view_->GetCameraAxes(x1, y1, z1);
  // The expected axis is the old one turned about the world's Z axis. That leaves its z component
  // alone, so x and y are compared.
  Vector3D expected = x0;
  expected.Transform(Matrix4x4().SetRotationZ(-10 * kDegree));
  EXPECT_NEAR(x1.x, expected.x, 1e-9);
  EXPECT_NEAR(x1.y, expected.y, 1e-9);

  // Ten pixels down: a tilt by -10 degrees about the view's own horizontal axis.
  ASSERT_TRUE(input::Drag(View(), POINT{50, 50}, POINT{50, 60}, input::MouseButton::kLeft, 0, 1));
  Vector3D x2, y2, z2;
  view_->GetCameraAxes(x2, y2, z2);
  EXPECT_NEAR(x2.x, x1.x, 1e-9) << "the horizontal axis stays";
  EXPECT_NEAR(x2.y, x1.y, 1e-9);
  EXPECT_NEAR(x2.z, x1.z, 1e-9);
  // Tilting by a gives z' = z cos a - y sin a. For a = -10 degrees the new z axis has a share of
  // cos 10 along the old z and +sin 10 along the old y; the second check is the one that tells the
  // tilt's direction.
  EXPECT_NEAR(z2.Dot(z1), std::cos(10 * kDegree), 1e-9);
  EXPECT_NEAR(z2.Dot(y1), -std::sin(-10 * kDegree), 1e-9);
}

TEST_F(MouseTest, ATurnDragTellsTheParentTheAngleAfterEachMove) {
  view_->SetMouseMode(PreviewViewWnd::kMouseTurn);
  // 40 pixels in four moves make 10 pixels, and so 10 degrees, a move.
  ASSERT_TRUE(input::Drag(View(), POINT{90, 50}, POINT{50, 50}, input::MouseButton::kLeft, 0, 4));
  ASSERT_EQ(parent_.turns.size(), 4u) << "one message per move";
  for (size_t i = 0; i < parent_.turns.size(); ++i) {
    EXPECT_EQ(parent_.turns[i].from, View());
    // The camera's angle runs against the turn, so after move i it is -10 x (i + 1) degrees. The
    // remainder drops full circles: -30 and 330 degrees after the third move both count as right.
    EXPECT_EQ(parent_.turns[i].wParam, 0u);
    // Ten pixels left each: the view turns by 10 degrees, and the camera's angle about Z with it.
    EXPECT_NEAR(std::remainder(parent_.turns[i].angle + 10 * kDegree * static_cast<double>(i + 1), 2 * kPi), 0.0,
                1e-9)
        << "move " << i;
  }
  // The last message must carry the very number the camera holds, so no tolerance is given.
  EXPECT_EQ(parent_.turns.back().angle, Camera().GetAngleZ());
}

TEST_F(MouseTest, ADoubleClickStartsNoDrag) {
  view_->SetMouseMode(PreviewViewWnd::kMousePan);
  const Point3D before = EyeOf(Point3D(0, 0, 0));
  // Windows sends this message in place of the second press of a double click. The move after it
  // carries the button flag, yet must not pan: a drag begins with a press message, not with the
  // flag.
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 50, 50);
  Send(WM_MOUSEMOVE, MK_LBUTTON, 70, 50);
  EXPECT_TRUE(EyeOf(Point3D(0, 0, 0)) == before);
}

// ---- the middle button ----

TEST_F(MouseTest, AMiddleDragPansAndGivesTheModeBack) {
  // The press stores the current mode and switches to pan, and the release restores it. The turn
  // mode is tried as well because there a drag that kept its mode would send turns to the parent.
  for (const int mode : {PreviewViewWnd::kMouseNone, PreviewViewWnd::kMouseTurn}) {
    view_->SetMouseMode(mode);
    Send(WM_MBUTTONDOWN, MK_MBUTTON, 50, 50);
    EXPECT_EQ(Mode(), PreviewViewWnd::kMousePan) << "mode " << mode;
    EXPECT_EQ(::GetCapture(), View());
    const Point3D before = EyeOf(Point3D(0, 0, 0));
    Send(WM_MOUSEMOVE, MK_MBUTTON, 40, 65);
    const Point3D after = EyeOf(Point3D(0, 0, 0));
    EXPECT_NEAR(after.x - before.x, -10.0, 1e-9);
    EXPECT_NEAR(after.y - before.y, -15.0, 1e-9);
    Send(WM_MBUTTONUP, 0, 40, 65);
    EXPECT_EQ(Mode(), mode);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(parent_.turns.empty()) << "a middle drag pans, whatever the mode";
  }
}

TEST_F(MouseTest, AMiddleReleaseWithoutItsPressLeavesTheModeAlone) {
  view_->SetMouseMode(PreviewViewWnd::kMouseZoom);
  // No press has stored a mode, so there is nothing to restore and zoom has to stay.
  Send(WM_MBUTTONUP, 0, 40, 65);
  EXPECT_EQ(Mode(), PreviewViewWnd::kMouseZoom);

  // A second press while the pan runs keeps the mode saved by the first.
  Send(WM_MBUTTONDOWN, MK_MBUTTON, 50, 50);
  // If this press stored the mode again it would store pan, and the release would leave the view
  // panning instead of zooming.
  Send(WM_MBUTTONDOWN, MK_MBUTTON, 50, 50);
  Send(WM_MBUTTONUP, 0, 50, 50);
  EXPECT_EQ(Mode(), PreviewViewWnd::kMouseZoom);
  // One release ends the drag and the capture, even after two presses.
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(MouseTest, AMiddleDragThroughTheInputLayer) {
  const Point3D before = EyeOf(Point3D(0, 0, 0));
  ASSERT_TRUE(input::Drag(View(), POINT{50, 50}, POINT{30, 50}, input::MouseButton::kMiddle));
  // Pan steps add up, so the number of moves the drag is split into does not change the sum.
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).x - before.x, -20.0, 1e-9);
  EXPECT_EQ(Mode(), PreviewViewWnd::kMouseNone);
}

TEST_F(MouseTest, WithoutNavigationTheMiddleButtonAndTheWheelDoNothing) {
  view_->EnableMouseNavigation(false);
  const Point3D before = EyeOf(Point3D(0, 0, 0));
  ASSERT_TRUE(input::Drag(View(), POINT{50, 50}, POINT{30, 50}, input::MouseButton::kMiddle));
  EXPECT_TRUE(EyeOf(Point3D(0, 0, 0)) == before);
  ::SetFocus(View());
  // The focus was set to the view first because wheel messages go to the window with the focus. A
  // negative delta means the wheel turns towards the user.
  ASSERT_TRUE(input::TurnWheel(View(), POINT{50, 50}, -WHEEL_DELTA));
  double w = 0, h = 0;
  Ortho(w, h);
  EXPECT_EQ(w, 100.0);
  EXPECT_EQ(h, 50.0);
}

// ---- the wheel ----

TEST_F(MouseTest, OneNotchTowardsTheUserEnlargesBothSides) {
  ::SetFocus(View());
  ASSERT_TRUE(input::TurnWheel(View(), POINT{50, 50}, -WHEEL_DELTA));
  double w = 0, h = 0;
  Ortho(w, h);
  EXPECT_NEAR(w, 150.0, 1e-9) << "2 x 25 x M / m more";
  EXPECT_NEAR(h, 100.0, 1e-9);
  // The step scales with the larger side at that moment, so a notch back does not undo the one
  // before: 150 x 100 loses 75 and ends at 75 x 25, not at 100 x 50.
  ASSERT_TRUE(input::TurnWheel(View(), POINT{50, 50}, WHEEL_DELTA));
  Ortho(w, h);
  EXPECT_NEAR(w, 75.0, 1e-9) << "one notch away: 2 x 25 x 150 / 100 less";
  EXPECT_NEAR(h, 25.0, 1e-9);
}

TEST_F(MouseTest, TheWheelNeverTurnsTheWindowInsideOut) {
  ::SetFocus(View());
  // Each notch away takes half the larger side from both sides. Already the first would turn 100 x
  // 50 into 50 x 0, so the lower limit must hold from there on.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(input::TurnWheel(View(), POINT{50, 50}, WHEEL_DELTA));
  double w = 0, h = 0;
  Ortho(w, h);
  EXPECT_GT(w, 0.0);
  EXPECT_GT(h, 0.0);
}

// ---- focus and capture ----

struct FocusRow {
  const char* what;
  bool navigation;
  // Extra window style the view is created with.
  DWORD style;
  int mode;
  bool focused;
};

// The last row uses the pan mode to show that starting a drag is not in itself a reason to take
// the focus.
const FocusRow kFocusRows[] = {
    {"navigation takes the focus", true, 0, PreviewViewWnd::kMouseNone, true},
    {"a tab stop takes the focus", false, WS_TABSTOP, PreviewViewWnd::kMouseNone, true},
    {"neither leaves the focus", false, 0, PreviewViewWnd::kMousePan, false},
};

TEST_F(MouseTest, ALeftPressTakesTheFocusWithNavigationOrATabStop) {
  for (const FocusRow& row : kFocusRows) {
    auto view = MakeView(false, row.navigation, false, row.style);
    ASSERT_NE(view, nullptr);
    view->SetMouseMode(row.mode);
    // Puts the focus on a known window before the press, so that a row expecting no focus is not
    // judged by what came before.
    parent_.SetFocus();
    ::SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(::GetFocus() == view->m_hWnd, row.focused) << row.what;
    ::SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, At(5, 5));
  }
}

TEST_F(MouseTest, TheCaptureGoesBackToTheWindowThatHadIt) {
  view_->SetMouseMode(PreviewViewWnd::kMousePan);
  ::SetCapture(parent_.m_hWnd);
  // The press has to remember the window that held the capture, here the parent, for the release
  // to hand it back.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
  EXPECT_EQ(::GetCapture(), View());
  Send(WM_LBUTTONUP, 0, 50, 50);
  EXPECT_EQ(::GetCapture(), parent_.m_hWnd);
  ::ReleaseCapture();

  // The drag is over and the capture free. A remembered owner that was not forgotten would now
  // give the capture to the parent again.
  Send(WM_LBUTTONUP, 0, 50, 50);
  EXPECT_EQ(::GetCapture(), nullptr) << "a release without a drag changes nothing";
}

// ---- the cursor wrap ----

TEST_F(MouseTest, APanThatReachesTheLeftScreenEdgeGoesOnFromTheRightEdge) {
  view_->SetMouseMode(PreviewViewWnd::kMousePan);
  RECT screen{};
  ASSERT_TRUE(::GetWindowRect(::GetDesktopWindow(), &screen));
  ASSERT_EQ(screen.left, 0);
  POINT origin{0, 0};
  ::ClientToScreen(View(), &origin);

  const Point3D start = EyeOf(Point3D(0, 0, 0));
  // The press lies at screen x = origin.x + 20. Positions sent to the view are client coordinates,
  // so the screen positions below have the origin subtracted.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 50);
  // To the screen's left edge: the cursor jumps to the right edge ...
  Send(WM_MOUSEMOVE, MK_LBUTTON, screen.left - origin.x, 50);
  POINT cursor{};
  ASSERT_TRUE(::GetCursorPos(&cursor));
  // The cursor lands one pixel short of the last column, right - 1, since reaching that column
  // wraps the other way.
  EXPECT_EQ(cursor.x, screen.right - 2);
  EXPECT_EQ(cursor.y, origin.y + 50);
  const double travelled = origin.x + 20 - screen.left;
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).x - start.x, -travelled, 1e-9);
  // ... and five more pixels to the left from there go on in the same direction, without a jump.
  Send(WM_MOUSEMOVE, MK_LBUTTON, screen.right - 7 - origin.x, 50);
  // From right - 2 to right - 7 is five pixels. The drag's last point must jump along with the
  // cursor, or this step would count as almost a screen's width to the right.
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).x - start.x, -(travelled + 5), 1e-9);
  Send(WM_LBUTTONUP, 0, screen.right - 7 - origin.x, 50);
}

TEST_F(MouseTest, APanThatReachesTheRightScreenEdgeGoesOnFromTheLeftEdge) {
  view_->SetMouseMode(PreviewViewWnd::kMousePan);
  RECT screen{};
  ASSERT_TRUE(::GetWindowRect(::GetDesktopWindow(), &screen));
  POINT origin{0, 0};
  ::ClientToScreen(View(), &origin);

  const Point3D start = EyeOf(Point3D(0, 0, 0));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 50);
  // The last column of the screen is right - 1, because a RECT's right side lies outside it.
  Send(WM_MOUSEMOVE, MK_LBUTTON, screen.right - 1 - origin.x, 50);
  POINT cursor{};
  ASSERT_TRUE(::GetCursorPos(&cursor));
  const double travelled = screen.right - 1 - (origin.x + 20);
  EXPECT_EQ(cursor.x, static_cast<LONG>(travelled)) << "the cursor keeps the distance from the left edge";
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).x - start.x, travelled, 1e-9);
  // The next step starts from where the cursor was really put, so its position is read back rather
  // than assumed.
  Send(WM_MOUSEMOVE, MK_LBUTTON, cursor.x + 5 - origin.x, 50);
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).x - start.x, travelled + 5, 1e-9);
  Send(WM_LBUTTONUP, 0, cursor.x + 5 - origin.x, 50);
}

// The vertical wrap follows the same rule: the top edge goes on from the bottom, the bottom edge from the top.
TEST_F(MouseTest, APanThatReachesTheTopOrBottomScreenEdgeGoesOnFromTheOtherEdge) {
  view_->SetMouseMode(PreviewViewWnd::kMousePan);
  RECT screen{};
  ASSERT_TRUE(::GetWindowRect(::GetDesktopWindow(), &screen));
  ASSERT_EQ(screen.top, 0);
  POINT origin{0, 0};
  ::ClientToScreen(View(), &origin);

  // Up to the top edge (the picture moves up with the mouse) ...
  Point3D start = EyeOf(Point3D(0, 0, 0));
  // Same steps as for the left edge, now along y. The eye system's y grows upwards, so the
  // distance travelled up counts as positive.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 50);
  Send(WM_MOUSEMOVE, MK_LBUTTON, 20, screen.top - origin.y);
  POINT cursor{};
  ASSERT_TRUE(::GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, origin.x + 20);
  EXPECT_EQ(cursor.y, screen.bottom - 2);
  double travelled = origin.y + 50 - screen.top;
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).y - start.y, travelled, 1e-9);
  Send(WM_MOUSEMOVE, MK_LBUTTON, 20, screen.bottom - 7 - origin.y);
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).y - start.y, travelled + 5, 1e-9);
  Send(WM_LBUTTONUP, 0, 20, screen.bottom - 7 - origin.y);

  // ... and down to the bottom edge.
  start = EyeOf(Point3D(0, 0, 0));
  // The first half has left the picture displaced, so the starting point was taken anew for this
  // drag.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 50);
  Send(WM_MOUSEMOVE, MK_LBUTTON, 20, screen.bottom - 1 - origin.y);
  ASSERT_TRUE(::GetCursorPos(&cursor));
  travelled = screen.bottom - 1 - (origin.y + 50);
  EXPECT_EQ(cursor.x, origin.x + 20);
  EXPECT_EQ(cursor.y, static_cast<LONG>(travelled)) << "the cursor keeps the distance from the top edge";
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).y - start.y, -travelled, 1e-9);
  Send(WM_MOUSEMOVE, MK_LBUTTON, 20, cursor.y + 5 - origin.y);
  EXPECT_NEAR(EyeOf(Point3D(0, 0, 0)).y - start.y, -(travelled + 5), 1e-9);
  Send(WM_LBUTTONUP, 0, 20, cursor.y + 5 - origin.y);
}

// ---- the moves passed on ----

TEST_F(MouseTest, MovesGoOnToTheParentOfACreatedWindow) {
  parent_.moves.clear();
  // No button is down and no drag runs, so the point needs no conversion and the flags go on as
  // they came.
  Send(WM_MOUSEMOVE, MK_SHIFT, 30, 40);
  ASSERT_EQ(parent_.moves.size(), 1u);
  EXPECT_EQ(parent_.moves[0].flags, MK_SHIFT);
  EXPECT_EQ(parent_.moves[0].point, CPoint(30, 40)) << "in the view's client coordinates";

  // While a drag runs the point has become a screen point.
  view_->SetMouseMode(PreviewViewWnd::kMousePan);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
  // Drops what the press may have caused, so that exactly the one move below is counted.
  parent_.moves.clear();
  Send(WM_MOUSEMOVE, MK_LBUTTON, 30, 40);
  POINT screen{30, 40};
  ::ClientToScreen(View(), &screen);
  ASSERT_EQ(parent_.moves.size(), 1u);
  EXPECT_EQ(parent_.moves[0].point, CPoint(screen));
  Send(WM_LBUTTONUP, 0, 30, 40);
}

TEST_F(MouseTest, MovesStayWithAWindowSetUpOnSubclass) {
  // The third argument is true here, unlike for the views of the focus test: the window is set up
  // while it is subclassed and keeps its moves to itself.
  auto view = MakeView(false, true, true);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetScene(), nullptr) << "set up while being subclassed by creation";
  parent_.moves.clear();
  ::SendMessageA(view->m_hWnd, WM_MOUSEMOVE, 0, At(30, 40));
  EXPECT_TRUE(parent_.moves.empty());
}

}  // namespace
}  // namespace preview_test

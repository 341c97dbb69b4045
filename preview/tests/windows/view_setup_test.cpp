// Setting the preview view window's scene up: when it is created, when it is subclassed, and when it cannot be.
#include <gtest/gtest.h>

#include <vector>

#include "scene/gl_viewport.h"
#include "view_window_fixture.h"
#include "win/control_static.h"
#include "win/messages.h"
#include "win/window.h"

namespace preview_test {
namespace {

// Follows the scene of a preview view window through its life: built when the window is created,
// built on subclassing if the constructor was told so, refused without a window, replaced by a
// second InitGL and deleted with the view object. The fixture's view comes ready from SetUp, while
// tests that need other constructor flags make their own view on the parent or on a static
// control. The scene belongs to the C++ object and not to the window handle, so it stays readable
// after the window is destroyed.
TEST_F(ViewWindowTest, CreationSetsUpAnOrthographicSceneOnTheWindow) {
  GLScene& scene = *view_->GetScene();
  ASSERT_EQ(scene.GetCameraCount(), 1);
  ASSERT_EQ(scene.GetViewportCount(), 1);
  ASSERT_EQ(scene.GetLightCount(), 1);
  EXPECT_EQ(scene.GetEntityCount(), 0);
  EXPECT_GT(scene.GetMatLib().GetCount(), 0) << "the colour table comes from the resource file";

  const GLCamera& camera = Camera();
  EXPECT_FALSE(camera.IsPerspective());
  EXPECT_EQ(camera.GetNear(), 1.0);
  EXPECT_EQ(camera.GetFar(), 99999999.0);
  EXPECT_EQ(camera.GetDistance(), 0.0);
  EXPECT_EQ(camera.GetTarget(), Point3D(0, 0, 0));
  // Set to 1 so that the zeros below must have been written by GetAngles.
  double ax = 1, ay = 1, az = 1;
  camera.GetAngles(ax, ay, az);
  EXPECT_EQ(ax, 0.0);
  EXPECT_EQ(ay, 0.0);
  EXPECT_EQ(az, 0.0);

  GLViewport* viewport = scene.GetCurrentViewport();
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->GetWindow(), view_->m_hWnd);
  EXPECT_TRUE(viewport->IsValid());
}

TEST_F(ViewWindowTest, AViewWithoutAParentWindowIsNotCreated) {
  PreviewViewWnd lonely(false, true, false);
  EXPECT_FALSE(lonely.Create(nullptr, "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  EXPECT_EQ(lonely.m_hWnd, nullptr);
  EXPECT_EQ(lonely.GetScene(), nullptr);
  // With no window handle to draw on, InitGL reports failure instead of building a scene.
  EXPECT_FALSE(lonely.InitGL());
}

TEST_F(ViewWindowTest, SubclassingSetsTheSceneUpOnlyWhenAskedTo) {
  for (const bool setUpOnSubclass : {true, false}) {
    HWND control = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 120, 80, 60, parent_.m_hWnd, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    PreviewViewWnd view(false, false, setUpOnSubclass);
    ASSERT_TRUE(view.SubclassWindow(control));
    if (setUpOnSubclass) {
      ASSERT_NE(view.GetScene(), nullptr);
      EXPECT_EQ(view.GetScene()->GetCurrentViewport()->GetWindow(), control);
    } else {
      EXPECT_EQ(view.GetScene(), nullptr);
    }
    // Destroys the static as well, since both share one handle, so the next round starts with a
    // new control.
    view.DestroyWindow();
  }
}

// A dialog's placeholder for the view is a static that notifies its dialog (the sewer cut's preview): the view
// swallows double clicks and keys, so the static's own handling never reports them as clicks of its own.
TEST_F(ViewWindowTest, ASubclassedNotifyingStaticReportsNoDoubleClick) {
  constexpr int kPlaceholder = 1003;
  HWND control = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 120, 80, 60, parent_.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlaceholder)), nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  ::SendMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  // Shows first that the plain control does notify, or the empty list at the end would prove
  // nothing. The low word is the identifier 1003 and the high word is STN_DBLCLK, as
  // RecordingParent::OnCommand stored them.
  ASSERT_EQ(parent_.commands, (std::vector<WPARAM>{MAKEWPARAM(kPlaceholder, STN_DBLCLK)}))
      << "the static alone reports the double click";
  parent_.commands.clear();

  // The last flag is false, so subclassing builds no scene here; the messages must be swallowed
  // without one.
  PreviewViewWnd view(false, true, false);
  ASSERT_TRUE(view.SubclassWindow(control));
  view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  view.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  view.SendMessage(WM_KEYUP, VK_SPACE, 0);
  EXPECT_TRUE(parent_.commands.empty());
  view.DestroyWindow();
}

TEST_F(ViewWindowTest, SettingUpAgainReplacesTheScene) {
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(1, 1, 0), 1, 0));
  ASSERT_TRUE(view_->InitGL());
  ASSERT_NE(view_->GetScene(), nullptr);
  // The line added before is gone and there is still one camera, so the second call starts afresh
  // and does not add to the old scene.
  EXPECT_EQ(view_->GetScene()->GetEntityCount(), 0);
  EXPECT_EQ(view_->GetScene()->GetCameraCount(), 1);
}

TEST_F(ViewWindowTest, TheSceneOutlivesItsWindowUntilTheObjectGoes) {
  ASSERT_TRUE(view_->AddCircle(Point3D(0, 0, 0), 5, 1, 3));
  view_->DestroyWindow();
  EXPECT_EQ(view_->m_hWnd, nullptr);
  ASSERT_NE(view_->GetScene(), nullptr);
  // One circle counts as two entities, the same pairing that puts drawn entities at odd indexes in
  // a scene.
  EXPECT_EQ(view_->GetScene()->GetEntityCount(), 2);
  view_.reset();  // the scene and everything in it deleted here
}

TEST_F(ViewWindowTest, ThePartsOfADestroyedParentGoCleanly) {
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(1, 1, 0), 1, 2));
  // Windows destroys child windows along with their parent, so the view loses its handle without a
  // DestroyWindow call of its own.
  parent_.DestroyWindow();
  EXPECT_EQ(view_->m_hWnd, nullptr) << "the child went with its parent";
  view_->Pan(5, 5);  // no window: nothing to measure, nothing done
  // Deletes the object after its window has gone; the reset in TearDown then finds an empty
  // pointer and does nothing.
  view_.reset();
}

}  // namespace
}  // namespace preview_test

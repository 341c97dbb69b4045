// The route preview windows: picks by name within the pick limit, the pick cursor, the wheel's zoom step measured
// on the fitted window, clears that leave the entities to the objects still referring to them, and item
// definitions loaded without their DEFPOINTS entities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mfc/module_state.h"
#include "route/route_preview_wnd.h"
#include "scene/gl_camera.h"
#include "scene/gl_entity.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/resbuf.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/cursor.h"
#include "win/gdi_resources.h"
#include "win/resource.h"
#include "win/input.h"
#include "win/dialog.h"
#include "win/module.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace {

// Records the picks the window reports.
class PickParent : public CWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_PREVIEW_PICK) picks.push_back(msg->lParam);
    return msg->message == WM_PREVIEW_PICK ? TRUE : CWnd::PreTranslateMessage(msg);
  }
  std::vector<LPARAM> picks;
};

class RoutePreviewTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  void SetUp() override {
    resources_ = LoadLibraryA((qor::test::BinDir() + "/QOR_ROUTEV.vmr").c_str());
    ASSERT_NE(resources_, nullptr);
    previous_ = AfxGetResourceHandle();
    AfxSetResourceHandle(resources_);
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, "Route", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    pick_ = std::make_unique<RoutePreviewPickWnd>();
    ASSERT_TRUE(pick_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + kSize, 10 + kSize), &parent_,
                              1056));
    ASSERT_NE(pick_->GetScene(), nullptr);
  }
  void TearDown() override {
    pick_.reset();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
    AfxSetResourceHandle(previous_);
    if (resources_ != nullptr) FreeLibrary(resources_);
  }

  // A vertical line through x under the name, the view fitted to lines at -50 and 50.
  GLEntity* Line(double x, int name) {
    GLEntity* line = nullptr;
    pick_->AddLine(line, Point3D(x, -50, 0), Point3D(x, 50, 0), Matrix4x4::Identity, 3, name);
    return line;
  }
  void Fit() {
    pick_->ZoomExtents(false, 1.25);
    pick_->GetScene()->Render();
  }
  CPoint PixelOf(const Point3D& world) const {
    GLScene* scene = pick_->GetScene();
    const double pixel = scene->GetPixelSize();
    const Point3D target = scene->GetCurrentCamera()->GetTarget();
    return CPoint(static_cast<int>(std::lround(kSize / 2.0 + (world.x - target.x) / pixel)),
                  static_cast<int>(std::lround(kSize / 2.0 - (world.y - target.y) / pixel)));
  }
  void Click(CPoint point) { pick_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y)); }

  qor::test::ScopedProfileFolder profile_;
  HMODULE resources_ = nullptr;
  HINSTANCE previous_ = nullptr;
  PickParent parent_;
  std::unique_ptr<RoutePreviewPickWnd> pick_;
};

TEST_F(RoutePreviewTest, AClickReportsTheIndexOfTheNamePickedWithinTheLimit) {
  Line(-50, 2);
  Line(0, 4);
  Line(50, 2);
  Fit();
  const CPoint on = PixelOf(Point3D(0, 10, 0));
  ASSERT_EQ(pick_->GetScene()->Pick(on.x, on.y), 4);
  Click(on);
  EXPECT_EQ(parent_.picks, (std::vector<LPARAM>{3})) << "without a limit the point itself picks any name";
  parent_.picks.clear();
  Click(CPoint(on.x + 4, on.y));
  EXPECT_TRUE(parent_.picks.empty()) << "the probes beside it only count names within the limit (0)";

  pick_->SetPickRange(4, false);
  Click(CPoint(on.x + 4, on.y));
  EXPECT_EQ(parent_.picks, (std::vector<LPARAM>{3})) << "within the limit a probe 5 pixels aside finds it";
}

TEST_F(RoutePreviewTest, WithLimitOnlyANameAboveTheLimitIsNeitherPickedNorShownByTheCursor) {
  Line(-50, 1);
  Line(0, 12);
  Line(50, 1);
  Fit();
  pick_->SetPickRange(10, true);
  const CPoint on = PixelOf(Point3D(0, 10, 0));
  ASSERT_EQ(pick_->GetScene()->Pick(on.x, on.y), 12);
  Click(on);
  EXPECT_TRUE(parent_.picks.empty());

  CPoint screen = on;
  pick_->ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  pick_->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pick_->GetSafeHwnd()), MAKELPARAM(HTCLIENT, 0));
  EXPECT_EQ(::GetCursor(), LoadCursorA(nullptr, IDC_ARROW));

  pick_->SetPickRange(12, true);
  pick_->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pick_->GetSafeHwnd()), MAKELPARAM(HTCLIENT, 0));
  EXPECT_NE(::GetCursor(), LoadCursorA(nullptr, IDC_ARROW)) << "the pick cursor over what a click picks";
}

TEST_F(RoutePreviewTest, AWheelNotchZoomsByAStepOfTheFittedWindow) {
  Line(-100, 1);
  Line(100, 1);
  Fit();
  double fw = 0, fh = 0;
  pick_->GetFittedWindow(fw, fh);
  const double big = std::max(fw, fh);
  GLCamera* camera = pick_->GetScene()->GetCurrentCamera();
  pick_->Zoom(400);  // the current window differs from the fitted one: the step still comes from the fitted one
  double w = 0, h = 0;
  camera->GetOrthoWindow(w, h);

  pick_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  double w1 = 0, h1 = 0;
  camera->GetOrthoWindow(w1, h1);
  EXPECT_EQ(w1, w) << "no wheel zoom without mouse navigation";

  pick_->EnableMouseNavigation(true);
  pick_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  camera->GetOrthoWindow(w1, h1);
  EXPECT_NEAR(w - w1, 2.0 * 120 * big / kSize, 1e-9);
  EXPECT_NEAR(h - h1, 2.0 * 120 * big / kSize, 1e-9);

  for (double d : {-1000.0, -100000.0, -w1 * kSize / (2 * big)}) {
    pick_->Zoom(d);
    camera->GetOrthoWindow(w1, h1);
    EXPECT_GT(w1, 0.0) << d;
    EXPECT_GT(h1, 0.0) << d;
  }
}

TEST_F(RoutePreviewTest, AClearLeavesTheEntitiesToTheObjectsThatStillReferToThem) {
  // The route objects' entities, borrowed by them.
  std::vector<GLEntity*> borrowed = {Line(0, 1), Line(10, 2),
                                     pick_->AddSelectPoint(Point3D(5, 5, 0), 1, 8, 3, 0, true)};
  pick_->ShowEmptyCross();  // clears too: the objects' entities leave the scene
  EXPECT_EQ(pick_->GetScene()->GetEntityCount(), 4) << "two names and the cross's two lines";
  for (GLEntity* entity : borrowed) {
    ASSERT_NE(entity, nullptr);
    entity->Suppress(true);  // what a dying route object does
  }
  pick_->Clear(true);  // deletes the cross's lines, which nothing refers to
  pick_->Clear(false);
  EXPECT_EQ(pick_->GetScene()->GetEntityCount(), 0);
  pick_->ReleaseCleared();  // once the objects are gone
}

TEST_F(RoutePreviewTest, AScriptPicksByName) {
  Line(-50, 1);
  Line(0, 2);
  Line(50, 12);
  Fit();
  pick_->SetPickRange(10, true);
  qor::win::ScriptedDriver driver;
  std::string error;
  ASSERT_TRUE(driver.AppendScript("pickname 1056 2 ctrl\npickname 1056 12\npickname 1056 7\n", &error)) << error;
  qor::win::UiDriver* previous = qor::win::SetUiDriver(&driver);
  qor::win::RunModalLoop(parent_.GetSafeHwnd());
  qor::win::SetUiDriver(previous);
  EXPECT_EQ(parent_.picks, (std::vector<LPARAM>{1}));
  EXPECT_NE(driver.TranscriptText().find("step pickname 1056 2 ctrl"), std::string::npos) << driver.TranscriptText();
  ASSERT_EQ(driver.Errors().size(), 2u) << driver.TranscriptText();
  EXPECT_NE(driver.Errors()[0].find("picks no object named 12"), std::string::npos) << "above the limit";
  EXPECT_NE(driver.Errors()[1].find("picks no object named 7"), std::string::npos) << "not in the scene";
}

resbuf_16* Polyline(const char* layer) {
  const double a[3] = {0, 0, 0};
  const double b[3] = {100, 0, 0};
  const double c[3] = {100, 50, 0};
  return BuildResbufs(nullptr, 0, "LWPOLYLINE", 8, layer, 90, 3, 70, 1, 10, a, 10, b, 42, 0.5, 10, c, -9);
}

TEST_F(RoutePreviewTest, AnItemDefinitionShowsWithoutItsDefpoints) {
  resbuf_16* hidden = Polyline("defpoints");
  pick_->LoadEntities(hidden, false);
  EXPECT_EQ(pick_->GetScene()->GetEntityCount(), 0) << "a DEFPOINTS polyline draws nothing";
  ReleaseResbufs(hidden);

  resbuf_16* shown = Polyline("0");
  const double p[3] = {0, 0, 0};
  const double q[3] = {0.005, 0, 0};
  ResbufTail(&shown)->next = BuildResbufs(nullptr, 0, "LINE", 8, "0", 62, 0, 10, p, 11, q, 0, "TEXT", 1, "x", -9);
  pick_->LoadEntities(shown, true);
  ReleaseResbufs(shown);
  // Three segments (one an arc) and the short line, each under the name 1; the text is skipped.
  EXPECT_EQ(pick_->GetScene()->GetEntityCount(), 8);
  pick_->ShowEmptyCross();
  EXPECT_EQ(pick_->GetScene()->GetEntityCount(), 4);
}

}  // namespace

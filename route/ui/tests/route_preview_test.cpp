// The route preview windows: picks by name within the pick limit, the pick cursor, the wheel's zoom step measured
// on the fitted window, clears that leave the entities to the objects still referring to them, item definitions
// loaded without their DEFPOINTS entities, fittings placed in the route with the end lines where a route object
// joins hidden, the route model's view of the scene entities, and the window's own popup menu.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "host_api/resbuf.h"
#include "mfc/module_state.h"
#include "route/route_module_app.h"
#include "route/route_object_lists.h"
#include "route/route_part.h"
#include "route/route_preview_wnd.h"
#include "route/route_scene_entity.h"
#include "scene/gl_arrow.h"
#include "scene/gl_camera.h"
#include "scene/gl_entity.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_text.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/cursor.h"
#include "win/dialog.h"
#include "win/gdi_resources.h"
#include "win/input.h"
#include "win/module.h"
#include "win/resource.h"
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

// A scripted driver that also keeps the lines of every menu it was shown (an item's id, text and marks).
class MenuRecorder : public qor::win::ScriptedDriver {
 public:
  qor::win::PromptAnswer Prompt(const qor::win::PromptRequest& request) override {
    if (request.kind == "menu") menus.emplace_back(request.details.begin() + 1, request.details.end());
    return ScriptedDriver::Prompt(request);
  }
  std::vector<std::vector<std::string>> menus;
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

// What is drawn while a batch is open reaches the scene only as the batch ends, and then exactly as drawing it
// without a batch puts it there: the same entities under the same names in the same order, each still reached
// through its adapter.
TEST_F(RoutePreviewTest, ABatchPutsItsEntitiesIntoTheSceneAsTheyWereDrawn) {
  // The entities of a few sections and terminals, as the route dialog draws them.
  const auto draw = [this](std::vector<RoutePreviewEntity*>& views) {
    for (int k = 1; k <= 3; ++k) {
      RoutePreviewEntity* axis = pick_->KeepOutOfScene(
          std::make_unique<GLLine>(Point3D(10.0 * k, 0, 0), Point3D(10.0 * k + 8, 0, 0), 3));
      RoutePreviewEntity* arrow = pick_->KeepOutOfScene(std::make_unique<GLArrow>(
          Point3D(10.0 * k, 1, 0), 4, 15.0, Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis, 0.0, 0));
      EXPECT_TRUE(pick_->ReturnToScene(axis, true, k));
      EXPECT_TRUE(pick_->ReturnToScene(arrow, false, 0));
      views.push_back(axis);
      views.push_back(arrow);
      views.push_back(pick_->RouteEntity(pick_->AddSelectPoint(Point3D(10.0 * k, 2, 0), 2, 15, k, 501, k == 2)));
      GLText* label = nullptr;
      pick_->AddText(label, 0, "", Point3D(10.0 * k, 3, 0), 7, 0.0, 2.0, 0);
      views.push_back(pick_->RouteEntity(label));
    }
  };
  const auto describe = [this] {
    std::vector<std::string> lines;
    GLScene* scene = pick_->GetScene();
    for (std::int32_t i = 0; i < scene->GetEntityCount(); ++i) {
      GLEntity* entity = scene->GetEntity(i);
      std::string line = typeid(*entity).name();
      if (auto* name = dynamic_cast<GLName*>(entity)) line += " " + std::to_string(name->GetName());
      line += " colour " + std::to_string(entity->GetColor()) + (entity->IsHidden() ? " hidden" : "");
      EXPECT_EQ(entity->GetOwner(), scene) << line;
      lines.push_back(line);
    }
    return lines;
  };
  std::vector<RoutePreviewEntity*> direct;
  draw(direct);
  const std::vector<std::string> expected = describe();
  ASSERT_EQ(expected.size(), 18u) << "per section: a name, the axis, the arrow, a name, the point, the label";
  pick_->Clear(false);
  pick_->ReleaseCleared();

  std::vector<RoutePreviewEntity*> batched;
  {
    RoutePreviewViewWnd::SceneBatch batch(*pick_);
    draw(batched);
    EXPECT_EQ(pick_->GetScene()->GetEntityCount(), 0) << "nothing reaches the scene before the batch ends";
  }
  EXPECT_EQ(describe(), expected);
  ASSERT_EQ(batched.size(), 12u);
  for (RoutePreviewEntity* view : batched) {
    ASSERT_NE(view, nullptr);
    view->SetColor(5);  // each adapter still reaches its entity, now in the scene
  }
  for (const std::string& line : describe()) {
    if (line.find("GLName") == std::string::npos) {
      EXPECT_NE(line.find("colour 5"), std::string::npos) << line;
    }
  }
}

// A window that holds back what it draws puts nothing into its scene until the scene is looked at, and then puts
// exactly what drawing it at once puts there, with the view fitted over what was drawn before the fit was asked
// for; the sketches are made into entities only then, each with the state the route model gave it meanwhile.
TEST_F(RoutePreviewTest, WhatIsHeldBackReachesTheSceneWhenLookedAtAsDrawingItAtOnce) {
  using Sketch = RouteSceneEntity;
  double height = 2.0;
  ASSERT_EQ(pick_->AddFont(height, "Arial"), 0);
  // Per section k: an axis under name k and an arrow, both sketched and kept out of the scene first; a terminal's
  // pick point under name k (hidden for k = 2) and its label, both sketched; the model then recolours the axis,
  // moves the point and sets the label; and a marker made at once. Then a fit, and one more line after it.
  const auto draw = [](RoutePreviewPickWnd& window, std::vector<RoutePreviewEntity*>& views) {
    for (int k = 1; k <= 3; ++k) {
      RoutePreviewEntity* axis =
          window.KeepSketch(Sketch::LineSketch{Point3D(10.0 * k, 0, 0), Point3D(10.0 * k + 8, 0, 0)}, 3);
      RoutePreviewEntity* arrow = window.KeepSketch(
          Sketch::ArrowSketch{Point3D(10.0 * k, 1, 0), Vector3D::XAxis, Vector3D::YAxis, 15.0}, 4);
      EXPECT_TRUE(window.ReturnToScene(axis, true, k));
      EXPECT_TRUE(window.ReturnToScene(arrow, false, 0));
      RoutePreviewEntity* point = window.AddSketch(
          Sketch::PickPointSketch{Point3D(10.0 * k, 2, 0), Vector3D::XAxis, Vector3D::YAxis, 15.0, 501}, 2, k,
          k == 2);
      RoutePreviewEntity* label =
          window.AddSketch(Sketch::TextSketch{"", Point3D(10.0 * k, 3, 0), 2.0, 0.0, 0}, 7, 0, false);
      ASSERT_NE(point, nullptr);
      ASSERT_NE(label, nullptr);
      axis->SetColor(6);
      point->SetPosition(Point3D(10.0 * k, 2.5, 0));
      label->SetText(std::to_string(100 * k) + "m3/h");
      GLSelectPoint* marker = window.AddSelectPoint(Point3D(10.0 * k, 4, 0), 1, 8, 0, 3, false);
      views.insert(views.end(), {axis, arrow, point, label, window.RouteEntity(marker)});
    }
    window.ZoomExtents(true, 1.25);
    GLEntity* after = nullptr;
    window.AddLine(after, Point3D(0, -500, 0), Point3D(0, 500, 0), Matrix4x4::Identity, 5, 9);
  };
  const auto describe = [](GLScene& scene) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < scene.GetEntityCount(); ++i) {
      GLEntity* entity = scene.GetEntity(i);
      std::string line = typeid(*entity).name();
      if (auto* name = dynamic_cast<GLName*>(entity)) line += " " + std::to_string(name->GetName());
      if (auto* point = dynamic_cast<GLSelectPoint*>(entity)) line += " at y " + std::to_string(point->GetPosition().y);
      if (auto* text = dynamic_cast<GLText*>(entity)) line += " " + text->GetLines().front();
      line += " colour " + std::to_string(entity->GetColor()) + (entity->IsHidden() ? " hidden" : "");
      EXPECT_EQ(entity->GetOwner(), &scene) << line;
      lines.push_back(line);
    }
    return lines;
  };
  const auto view = [](GLScene& scene) {
    double width = 0.0, height = 0.0;
    scene.GetCurrentCamera()->GetOrthoWindow(width, height);
    const Point3D target = scene.GetCurrentCamera()->GetTarget();
    return std::vector<double>{width, height, target.x, target.y};
  };
  std::vector<RoutePreviewEntity*> direct;
  draw(*pick_, direct);
  const std::vector<std::string> expected = describe(*pick_->GetScene());
  ASSERT_EQ(expected.size(), 23u) << "per section: a name, the axis, the arrow, a name, the point, the label, the "
                                     "marker; then the line after the fit and its name";
  const std::vector<double> fitted = view(*pick_->GetScene());

  RoutePreviewPickWnd held;
  held.HoldBackUntilLookedAt();
  ASSERT_TRUE(held.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + kSize, 10 + kSize), &parent_, 1057));
  ASSERT_EQ(held.AddFont(height, "Arial"), 0);
  std::vector<RoutePreviewEntity*> views;
  draw(held, views);
  const GLScene& unlooked = *static_cast<const PreviewViewWnd&>(held).GetScene();
  EXPECT_EQ(unlooked.GetEntityCount(), 0) << "nothing reaches the scene before it is looked at";
  ASSERT_EQ(views.size(), 15u);
  for (RoutePreviewEntity* entity : views) ASSERT_NE(entity, nullptr);
  EXPECT_EQ(static_cast<RouteSceneEntity*>(views[0])->Made(), nullptr) << "a sketch is not made before";
  EXPECT_EQ(views[2]->IsHidden(), false);
  EXPECT_EQ(views[7]->IsHidden(), true) << "the second terminal's point, hidden";
  EXPECT_EQ(views[0]->GetColor(), 6);

  GLScene& looked = *held.GetScene();
  EXPECT_EQ(describe(looked), expected);
  EXPECT_EQ(view(looked), fitted) << "the fit over what was drawn before it";
  for (RoutePreviewEntity* entity : views) {
    EXPECT_NE(static_cast<RouteSceneEntity*>(entity)->Made(), nullptr) << "each made as it went into the scene";
  }
  views[3]->SetText("1m3/h");  // the model still reaches each entity, now in the scene
  EXPECT_EQ(static_cast<GLText*>(static_cast<RouteSceneEntity*>(views[3])->Entity())->GetLines().front(), "1m3/h");
  // A clear takes everything out, held back or in the scene; the adapters keep what the model still refers to.
  draw(held, views);
  held.Clear(false);
  EXPECT_EQ(held.GetScene()->GetEntityCount(), 0);
  held.ReleaseCleared();
  held.DestroyWindow();
}

// A sketch answers the route model's calls as the entity it stands for does, and the entity made from it has the
// state the calls gave: the same calls on an entity made at once and on a sketch leave both alike.
TEST_F(RoutePreviewTest, ASketchTakesTheRouteModelsCallsAsItsEntityWould) {
  using Sketch = RouteSceneEntity;
  const Sketch::Sketch sketches[] = {
      Sketch::LineSketch{Point3D(1, 2, 3), Point3D(4, 5, 6)},
      Sketch::PickPointSketch{Point3D(1, 1, 0), Vector3D::XAxis, Vector3D::YAxis, 20.0, 3},
      Sketch::ArrowSketch{Point3D(2, 2, 0), Vector3D::YAxis, Vector3D(-1, 0, 0), 15.0},
      Sketch::TextSketch{"label", Point3D(3, 3, 0), 2.0, 0.5, 0},
  };
  const auto act = [](RoutePreviewEntity& entity) {
    entity.SetColor(6);
    entity.SetLineWidth(2.5);
    entity.SetHidden(true);
    entity.SetLinePoints(Point3D(7, 8, 9), Point3D(10, 11, 12));
    entity.SetPosition(Point3D(5, 6, 0));
    entity.SetDirection(0, Vector3D(0, 1, 0));
    entity.SetDirection(1, Vector3D(-1, 0, 0));
    entity.SetLength(30.0);
    entity.SetSize(12.0);
    entity.SetText("300m3/h");
    entity.Suppress(true);
  };
  // What the model reads, and what the entity holds.
  const auto state = [](RoutePreviewEntity& view) {
    std::ostringstream out;
    Point3D a, b;
    out << static_cast<int>(view.GetShape()) << " colour " << view.GetColor() << " hidden " << view.IsHidden()
        << " length " << view.GetLength() << " direction " << view.GetDirection(0).y << view.GetDirection(1).x;
    if (view.GetLinePoints(a, b)) out << " line " << a.x << "," << b.z;
    GLEntity* entity = static_cast<RouteSceneEntity&>(view).Entity();
    EXPECT_GE(entity->GetTag(), 0) << "the adapter's index, to find it by";
    out << " width " << entity->GetLineWidth() << " flags " << entity->GetFlags();
    if (auto* point = dynamic_cast<GLSelectPoint*>(entity)) {
      out << " point " << point->GetPosition().x << " size " << point->GetSize() << " kind " << point->GetKind();
    }
    if (auto* arrow = dynamic_cast<GLArrow*>(entity)) out << " arrow " << arrow->GetPosition().y;
    if (auto* text = dynamic_cast<GLText*>(entity)) {
      out << " text " << text->GetLines().front() << " " << text->height << " " << text->rotation << " "
          << text->insertionPoint.x << " style " << text->GetStyleIndex();
    }
    return out.str();
  };
  for (const Sketch::Sketch& sketch : sketches) {
    RoutePreviewEntity* sketched = pick_->KeepSketch(sketch, 4);
    RoutePreviewEntity* made = pick_->KeepSketch(sketch, 4);
    ASSERT_NE(sketched, nullptr);
    ASSERT_NE(static_cast<RouteSceneEntity*>(made)->Entity(), nullptr);  // made at once
    act(*sketched);
    act(*made);
    const std::string read = state(*sketched);
    EXPECT_EQ(read, state(*made));
    EXPECT_NE(read.find("colour 6 hidden 1"), std::string::npos) << read;
  }
}

TEST_F(RoutePreviewTest, AClearThenDeletingTheRouteObjectsDeletesNothingTwice) {
  auto lists = std::make_unique<RouteObjectLists>();
  for (int i = 0; i < 3; ++i) {
    auto object = std::make_unique<RouteObject>(0);
    object->Entity = pick_->RouteEntity(Line(10.0 * i, i + 1));
    object->Label = pick_->RouteEntity(pick_->AddSelectPoint(Point3D(10.0 * i, 5, 0), 1, 8, i + 1, 0, false));
    lists->Objects.AddTail(std::move(object));
  }
  pick_->Clear(false);
  EXPECT_EQ(pick_->GetScene()->GetEntityCount(), 0);
  lists.reset();  // every object suppresses its entity through the window's adapter
  pick_->ReleaseCleared();
  pick_->ShowEmptyCross();
  pick_->Clear(false);
  EXPECT_EQ(pick_->GetScene()->GetEntityCount(), 0);
}

TEST_F(RoutePreviewTest, EachCallOfTheRouteModelReachesItsSceneEntity) {
  using Shape = RoutePreviewEntity::Shape;
  GLEntity* made = Line(0, 1);
  RoutePreviewEntity* line = pick_->RouteEntity(made);
  EXPECT_EQ(pick_->RouteEntity(made), line) << "one adapter per entity";
  EXPECT_EQ(pick_->RouteEntity(nullptr), nullptr);
  ASSERT_EQ(line->GetShape(), Shape::kLine);
  line->SetLinePoints(Point3D(1, 2, 3), Point3D(4, 5, 6));
  EXPECT_EQ(static_cast<GLLine*>(made)->GetPoint(0), Point3D(1, 2, 3));
  EXPECT_EQ(static_cast<GLLine*>(made)->GetPoint(1), Point3D(4, 5, 6));
  Matrix4x4 shift;
  shift.SetIdentity().SetTranslation(10, 0, 0);
  line->Transform(shift);
  Point3D from, to;
  ASSERT_TRUE(line->GetLinePoints(from, to));
  EXPECT_EQ(from, Point3D(11, 2, 3));
  EXPECT_EQ(to, Point3D(14, 5, 6));
  line->SetColor(5);
  EXPECT_EQ(made->GetColor(), 5);
  EXPECT_EQ(line->GetColor(), 5);
  line->SetLineWidth(2.5);
  EXPECT_EQ(made->GetLineWidth(), 2.5f);
  line->SetHidden(true);
  EXPECT_TRUE(made->IsHidden());
  EXPECT_TRUE(line->IsHidden());
  line->Suppress(true);
  EXPECT_NE(made->GetFlags() & GLObject::kSuppressed, 0);
  EXPECT_EQ(line->GetDirection(0), Vector3D()) << "only a pick point has directions";

  GLSelectPoint* point = pick_->AddSelectPoint(Point3D(), 1, 8, 2, 0, false);
  RoutePreviewEntity* marker = pick_->RouteEntity(point);
  ASSERT_EQ(marker->GetShape(), Shape::kPickPoint);
  EXPECT_FALSE(marker->GetLinePoints(from, to));
  marker->SetPosition(Point3D(7, 8, 9));
  marker->SetDirection(0, Vector3D(0, 1, 0));
  marker->SetDirection(1, Vector3D(-1, 0, 0));
  marker->SetDirection(2, Vector3D(5, 5, 5));  // no third direction: nothing changes
  marker->SetSize(12);
  EXPECT_EQ(point->GetPosition(), Point3D(7, 8, 9));
  EXPECT_EQ(point->GetAxis(0), Vector3D(0, 1, 0));
  EXPECT_EQ(point->GetAxis(1), Vector3D(-1, 0, 0));
  EXPECT_EQ(point->GetAxis(2), Vector3D(0, 0, 1));
  EXPECT_EQ(marker->GetDirection(1), Vector3D(-1, 0, 0));
  EXPECT_EQ(marker->GetDirection(2), Vector3D());
  EXPECT_EQ(point->GetSize(), 12.0);

  auto arrowMade = std::make_unique<GLArrow>(Point3D(), 1, 20.0, Vector3D(1, 0, 0), Vector3D(0, 1, 0),
                                             Vector3D(0, 0, 1), 0.0, 1);
  auto* arrowEntity = static_cast<GLArrow*>(pick_->AddSceneEntity(std::move(arrowMade), 3));
  RoutePreviewEntity* arrow = pick_->RouteEntity(arrowEntity);
  ASSERT_EQ(arrow->GetShape(), Shape::kArrow);
  EXPECT_EQ(arrow->GetLength(), 20.0);
  arrow->SetLength(30.0);
  arrow->SetPosition(Point3D(1, 1, 0));
  EXPECT_EQ(arrowEntity->GetLength(), 30.0);
  EXPECT_EQ(arrowEntity->GetPosition(), Point3D(1, 1, 0));
  EXPECT_EQ(line->GetLength(), 0.0);

  double height = 10.0;
  const int style = pick_->AddFont(height, "Arial");
  GLText* textEntity = nullptr;
  pick_->AddText(textEntity, style, "old", Point3D(), 2, 0.0, 10.0, 4);
  ASSERT_NE(textEntity, nullptr);
  RoutePreviewEntity* text = pick_->RouteEntity(textEntity);
  ASSERT_EQ(text->GetShape(), Shape::kText);
  text->SetText("300.0\nm3/h");
  EXPECT_EQ(textEntity->GetLines(), (std::vector<std::string>{"300.0", "m3/h"}));
  EXPECT_FALSE(textEntity->HasGlyphs()) << "laid out when next drawn, not at every change";
  pick_->GetScene()->Render();
  EXPECT_TRUE(textEntity->HasGlyphs()) << "laid out again by the frame";

  GLEntity* arc = nullptr;
  pick_->AddArc(arc, Point3D(), 5.0, 0.0, 1.0, Matrix4x4::Identity, 1, 5);
  EXPECT_EQ(pick_->RouteEntity(arc)->GetShape(), Shape::kArc);
  GLEntity* circle = nullptr;
  pick_->AddCircle(circle, Point3D(), 5.0, Matrix4x4::Identity, 1, 5);
  EXPECT_EQ(pick_->RouteEntity(circle)->GetShape(), Shape::kOther);
}

// A fitting's definition: its end line across the route at x = 100, a side line, a line too short to draw, a
// polyline whose second segment is too short (which ends it), an arc and a DEFPOINTS line.
resbuf_16* FittingDefinition() {
  const double end0[3] = {100, -10, 0}, end1[3] = {100, 10, 0};
  const double side0[3] = {0, 10, 0}, side1[3] = {100, 10, 0};
  const double tiny0[3] = {50, 0, 0}, tiny1[3] = {50.005, 0, 0};
  const double a[3] = {0, -10, 0}, b[3] = {50, -10, 0}, c[3] = {50.004, -10, 0}, d[3] = {100, -10, 0};
  const double centre[3] = {0, 0, 0};
  return BuildResbufs(nullptr, 0, "LINE", 8, "0", 10, end0, 11, end1,                  //
                      0, "LINE", 8, "0", 10, side0, 11, side1,                         //
                      0, "LINE", 8, "0", 10, tiny0, 11, tiny1,                         //
                      0, "LWPOLYLINE", 8, "0", 90, 4, 70, 0, 10, a, 10, b, 10, c, 10, d,  //
                      0, "ARC", 8, "0", 10, centre, 40, 10.0, 50, 0.0, 51, 1.0,        //
                      0, "LINE", 8, "Defpoints", 10, side0, 11, end1, -9);
}

TEST_F(RoutePreviewTest, APlacedFittingHidesItsEndLineWhereAShownRouteObjectJoins) {
  CRouteModuleApp app;  // the module's point tolerance: 0.01 at 1000 units per metre
  app.Context = RouteContext::ForRoute(1000, "");
  resbuf_16* definition = FittingDefinition();
  RouteObjectLists lists;
  auto duct = std::make_unique<RouteObject>(0);
  duct->Key = 7;
  duct->StartPoint = Point3D(1100, 0, 250);  // the fitting's end, at another level
  duct->Entity = pick_->RouteEntity(Line(1100, 0));
  RouteObject* attached = duct.get();
  lists.Objects.AddTail(std::move(duct));

  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "duct shown" : "duct hidden");
    attached->Entity->SetHidden(!shown);
    RoutePart part;
    part.Placement.SetIdentity().SetTranslation(1000, 0, 0);
    part.OwnerList = &lists.Objects;
    part.AttachedKeys = {3, 7};  // 3 names no object
    const std::int32_t before = pick_->GetScene()->GetEntityCount();
    pick_->AddEntities(part, definition, Matrix4x4::Identity, 9, 4);

    // Drawn: both lines, the polyline's first segment and the arc, each under its name.
    EXPECT_EQ(pick_->GetScene()->GetEntityCount() - before, 8);
    std::vector<std::pair<Point3D, Point3D>> lines;
    int suppressed = 0;
    for (std::int32_t i = before; i < pick_->GetScene()->GetEntityCount(); ++i) {
      auto* line = dynamic_cast<GLLine*>(pick_->GetScene()->GetEntity(i));
      if (line == nullptr) continue;
      if ((line->GetFlags() & GLObject::kSuppressed) != 0) {
        ++suppressed;
        EXPECT_EQ(line->GetPoint(0), Point3D(1100, -10, 0)) << "the end line";
      }
      EXPECT_EQ(line->GetColor(), 4);
    }
    EXPECT_EQ(suppressed, shown ? 1 : 0);
    EXPECT_EQ(part.Entities.size(), shown ? 3u : 4u) << "a hidden line stays out of the part's drawing";
    Point3D from, to;
    ASSERT_TRUE(part.Entities[shown ? 0 : 1]->GetLinePoints(from, to));
    EXPECT_EQ(from, Point3D(1000, 10, 0)) << "placed";
    EXPECT_EQ(part.Entities.back()->GetShape(), RoutePreviewEntity::Shape::kArc);
    part.OwnerList = nullptr;  // the duct belongs to the test
  }
  ReleaseResbufs(definition);
}

TEST_F(RoutePreviewTest, AMirroredFittingIsCarriedByThePartsMirrorBeforeItsPlacement) {
  const double p[3] = {0, 10, 0}, q[3] = {100, 10, 0};
  resbuf_16* definition = BuildResbufs(nullptr, 0, "LINE", 8, "0", 10, p, 11, q, -9);
  RoutePart part;
  part.Placement.SetIdentity().SetTranslation(0, 0, 5);
  part.MirrorMatrix.SetIdentity().SetScaleX(-1.0);
  pick_->AddEntitiesMirrored(part, definition, 1, 3);
  ReleaseResbufs(definition);
  ASSERT_EQ(part.Entities.size(), 1u);
  Point3D from, to;
  ASSERT_TRUE(part.Entities[0]->GetLinePoints(from, to));
  EXPECT_EQ(from, Point3D(0, 10, 5));
  EXPECT_EQ(to, Point3D(-100, 10, 5));
}

TEST_F(RoutePreviewTest, ThePopupMenuSetsTheMouseModeWithItsCheckMark) {
  Line(-50, 1);
  Line(50, 1);
  Fit();
  pick_->Zoom(500);
  MenuRecorder driver;
  std::string error;
  ASSERT_TRUE(driver.AppendScript("menu 32772\nmenu Pan\nmenu 32775\nmenu 32776\n", &error)) << error;
  qor::win::UiDriver* previous = qor::win::SetUiDriver(&driver);
  const auto rightClick = [this] {
    pick_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    qor::win::PumpMessages();
    int mode = -1;
    pick_->GetMouseMode(mode);
    return mode;
  };
  EXPECT_EQ(rightClick(), 2);
  EXPECT_EQ(rightClick(), 1);
  GLCamera* camera = pick_->GetScene()->GetCurrentCamera();
  double w = 0, h = 0, fw = 0, fh = 0;
  pick_->GetFittedWindow(fw, fh);
  camera->GetOrthoWindow(w, h);
  ASSERT_NE(w, fw);
  EXPECT_EQ(rightClick(), 1) << "fitting keeps the mode";
  camera->GetOrthoWindow(w, h);
  EXPECT_EQ(w, fw);
  EXPECT_EQ(rightClick(), 0);
  qor::win::SetUiDriver(previous);
  EXPECT_TRUE(parent_.picks.empty());

  const auto checked = [&driver](std::size_t menu) {
    std::string marks;
    for (const std::string& line : driver.menus.at(menu)) {
      if (line.find("(checked)") != std::string::npos) marks += line.substr(0, line.find(' '));
    }
    return marks;
  };
  ASSERT_EQ(driver.menus.size(), 4u);
  EXPECT_EQ(checked(0), "32776");
  EXPECT_EQ(checked(1), "32772");
  EXPECT_EQ(checked(2), "32771");
  EXPECT_EQ(checked(3), "32771");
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

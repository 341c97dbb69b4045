// Two scenes on one thread, each with its own rendering context, as two previews of one dialog have them: each
// draws and picks in its own context whatever the caller left current, and display lists (the scene's, its
// polygons' and texts') are made and freed in the context of the scene that owns them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/gl_camera.h"
#include "scene/gl_contour.h"
#include "scene/gl_material.h"
#include "scene/gl_name.h"
#include "scene/gl_polygon.h"
#include "scene/gl_scene.h"
#include "scene/gl_text.h"
#include "scene/gl_text_style.h"
#include "surface_viewport.h"
#include "win/dc_image.h"
#include "win/wgl.h"

namespace {

constexpr int kSize = 100;

// A 100 x 100 scene where one world unit is one pixel (world (x, y) is window (x, 100 - y)), with its own surface
// and context.
struct SurfaceScene {
  SurfaceScene() {
    auto owned = std::make_unique<scene_test::SurfaceViewport>(kSize, kSize);
    viewport = owned.get();
    std::unique_ptr<GLViewport> taken = std::move(owned);
    EXPECT_EQ(scene.AddViewport(std::move(taken)), 1);
    auto camera = std::make_unique<GLCamera>();
    camera->SetPerspective(false);
    camera->SetOrthoWindow(kSize, kSize);
    camera->SetTarget(Point3D(kSize / 2.0, kSize / 2.0, 0));
    camera->SetDistance(50);
    camera->SetNear(1);
    camera->SetFar(100);
    scene.AddCamera(std::move(camera));
    EXPECT_TRUE(scene.GetMatLib().LoadFromResource());
    scene.AddTextStyle(std::make_unique<GLTextStyle>());
  }

  // A named square from (x, y) to (x + 30, y + 30) and, beside it, a text "H" of height 20 at (x, y + 40).
  void AddSquareAndText(std::int32_t name, double x, double y, std::int32_t color) {
    scene.AddEntity(std::make_unique<GLName>(name));
    auto contour = std::make_unique<GLContour>();
    for (const Point3D& p : {Point3D(x, y, 0), Point3D(x + 30, y, 0), Point3D(x + 30, y + 30, 0), Point3D(x, y + 30, 0)})
      contour->AddPoint(p);
    auto polygon = std::make_unique<GLPolygon>(color);
    polygon->AddContour(std::move(contour));
    scene.AddEntity(std::move(polygon));
    auto text = std::make_unique<GLText>("H", color);
    text->height = 20;
    text->insertionPoint = Point3D(x, y + 40, 0);
    scene.AddEntity(std::move(text));
    scene.AddEntity(std::make_unique<GLName>(-1));
  }
  qor::win::Image Picture() const {
    qor::win::Image image;
    EXPECT_TRUE(qor::win::CaptureDC(viewport->GetDeviceContext(), image));
    return image;
  }
  COLORREF Color(std::int32_t index) const {
    const GLMaterial* m = scene.GetMatLib().GetAt(index);
    auto byte = [](float v) { return static_cast<BYTE>(v * 255.0f + 0.5f); };
    return RGB(byte(m->diffuse[0]), byte(m->diffuse[1]), byte(m->diffuse[2]));
  }
  // Pixels of the colour inside the text's box above the square at (x, y).
  int TextPixels(const qor::win::Image& image, int x, int y, COLORREF color) const {
    int n = 0;
    for (int py = kSize - (y + 62); py < kSize - (y + 40); ++py)
      for (int px = x; px < x + 20; ++px) n += image.At(px, py) == color ? 1 : 0;
    return n;
  }

  GLScene scene;
  scene_test::SurfaceViewport* viewport = nullptr;
};

HGLRC Current() { return wglGetCurrentContext(); }

TEST(SceneContexts, RenderAndPickUseTheScenesOwnContextAndGiveTheCallersBack) {
  SurfaceScene a;
  SurfaceScene b;
  a.AddSquareAndText(1, 10, 10, 1);
  b.AddSquareAndText(2, 50, 10, 3);
  b.viewport->MakeCurrent();  // the caller's context is the other scene's

  a.scene.Render();
  EXPECT_EQ(Current(), b.viewport->GetRenderingContext()) << "the caller's context is current again";
  const qor::win::Image picture = a.Picture();
  EXPECT_EQ(picture.At(25, 75), a.Color(1)) << "the square is in its own scene's picture";
  EXPECT_EQ(picture.At(65, 75), RGB(0, 0, 0));
  EXPECT_GT(a.TextPixels(picture, 10, 10, a.Color(1)), 20);

  EXPECT_EQ(a.scene.Pick(25, 75), 1);
  EXPECT_EQ(a.scene.Pick(65, 75), -1);
  EXPECT_EQ(Current(), b.viewport->GetRenderingContext());
  EXPECT_EQ(b.scene.Pick(65, 75), 2) << "picked after the other scene drew";

  wglMakeCurrent(nullptr, nullptr);
  b.scene.Render();
  EXPECT_EQ(Current(), nullptr) << "no context before, none after";
  EXPECT_EQ(b.Picture().At(65, 75), b.Color(3));
}

TEST(SceneContexts, DeletingOneScenesEntitiesLeavesTheOthersListsAlone) {
  enum class Gone { kDeleted, kRemovedThenFreed, kSceneDestroyed };
  for (Gone gone : {Gone::kDeleted, Gone::kRemovedThenFreed, Gone::kSceneDestroyed}) {
    SCOPED_TRACE(static_cast<int>(gone));
    auto a = std::make_unique<SurfaceScene>();
    SurfaceScene b;
    a->AddSquareAndText(1, 10, 10, 1);
    b.AddSquareAndText(2, 50, 10, 3);
    // Each drawn once in its own context, as each window paints: both have lists of the same names.
    a->viewport->MakeCurrent();
    a->scene.Render();
    b.viewport->MakeCurrent();
    b.scene.Render();
    auto* square = static_cast<GLPolygon*>(b.scene.GetEntity(1));
    ASSERT_NE(square->GetDisplayList(), 0u);
    ASSERT_EQ(static_cast<GLPolygon*>(a->scene.GetEntity(1))->GetDisplayList(), square->GetDisplayList());

    // The first scene's entities go while the second scene's context is current.
    switch (gone) {
      case Gone::kDeleted:
        a->scene.DeleteEntities();
        break;
      case Gone::kRemovedThenFreed: {
        std::vector<std::unique_ptr<GLEntity>> removed = a->scene.RemoveEntities();
        removed.clear();
        break;
      }
      case Gone::kSceneDestroyed:
        a.reset();
        break;
    }
    ASSERT_EQ(Current(), b.viewport->GetRenderingContext());
    EXPECT_TRUE(glIsList(square->GetDisplayList()));
    b.scene.Render();
    const qor::win::Image picture = b.Picture();
    EXPECT_EQ(picture.At(65, 75), b.Color(3)) << "the other scene's square";
    EXPECT_GT(b.TextPixels(picture, 50, 10, b.Color(3)), 20) << "the other scene's text";
    if (a != nullptr) {
      // The lists went in their own context.
      a->viewport->MakeCurrent();
      EXPECT_FALSE(glIsList(square->GetDisplayList()));
      b.viewport->MakeCurrent();
    }
  }
}

TEST(SceneContexts, TheScenesOwnDisplayListIsMadeAndFreedInItsContext) {
  auto a = std::make_unique<SurfaceScene>();
  SurfaceScene b;
  a->AddSquareAndText(1, 10, 10, 1);
  b.AddSquareAndText(2, 50, 10, 3);
  a->scene.SetDisplayListMode(true);
  b.scene.SetDisplayListMode(true);
  a->scene.Render();
  b.scene.Render();
  ASSERT_NE(b.scene.GetDisplayList(), 0u);
  b.viewport->MakeCurrent();
  a.reset();
  EXPECT_TRUE(glIsList(b.scene.GetDisplayList())) << "the other scene's list is still there";
  b.scene.Render();
  EXPECT_EQ(b.Picture().At(65, 75), b.Color(3));
}

}  // namespace

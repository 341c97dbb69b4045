// A 100 x 100 scene on an offscreen surface where one world unit is one pixel (world (x, y) is window
// (x, 100 - y)), with the resource file's colours, for tests that read drawn pixels back.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "scene/gl_camera.h"
#include "scene/gl_material.h"
#include "scene/gl_scene.h"
#include "surface_viewport.h"
#include "win/dc_image.h"

namespace scene_test {

class PixelScene : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  void SetUp() override {
    auto viewport = std::make_unique<SurfaceViewport>(kSize, kSize);
    viewport_ = viewport.get();
    std::unique_ptr<GLViewport> owned = std::move(viewport);
    ASSERT_EQ(scene_.AddViewport(std::move(owned)), 1);
    auto camera = std::make_unique<GLCamera>();
    camera->SetPerspective(false);
    camera->SetOrthoWindow(kSize, kSize);
    camera->SetTarget(Point3D(kSize / 2.0, kSize / 2.0, 0));
    camera->SetDistance(50);
    camera->SetNear(1);
    camera->SetFar(100);
    scene_.AddCamera(std::move(camera));
    ASSERT_TRUE(scene_.GetMatLib().LoadFromResource());
  }

  template <class T>
  T* Add(std::unique_ptr<T> entity) {
    T* added = entity.get();
    scene_.AddEntity(std::move(entity));
    return added;
  }
  qor::win::Image Frame() {
    scene_.Render();
    qor::win::Image image;
    EXPECT_TRUE(qor::win::CaptureDC(viewport_->GetDeviceContext(), image));
    return image;
  }
  COLORREF ExpectedColor(std::int32_t index) const {
    const GLMaterial* m = scene_.GetMatLib().GetAt(index);
    auto byte = [](float v) { return static_cast<BYTE>(v * 255.0f + 0.5f); };
    return RGB(byte(m->diffuse[0]), byte(m->diffuse[1]), byte(m->diffuse[2]));
  }

  GLScene scene_;
  SurfaceViewport* viewport_ = nullptr;
};

}  // namespace scene_test

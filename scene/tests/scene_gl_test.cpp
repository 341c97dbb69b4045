// The scene drawn and picked for real on an offscreen OpenGL surface: colours from the material library, named
// groups under the pick point, fog and decimation.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "scene/gl_arrow.h"
#include "scene/gl_camera.h"
#include "scene/gl_circle.h"
#include "scene/gl_direction_light.h"
#include "scene/gl_exception.h"
#include "scene/gl_face.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_tea_pot.h"
#include "surface_viewport.h"
#include "win/dc_image.h"

namespace {

// Draws small scenes on an offscreen surface and checks single pixels, pick answers and the OpenGL
// state left behind. Each test starts from the fixture's fresh scene, adds entities through the
// helpers, then renders and captures a frame or picks directly. Expected colours are computed from
// the scene's own material library, so no colour values are written into the tests. Pixels and
// pick points count y downwards, so a line at world y 30 is looked for in row 70. The direct
// OpenGL queries rely on the viewport's context still being current after a frame or a pick.
constexpr int kSize = 100;

// A 100 x 100 scene where one world unit is one pixel: world (x, y) is window (x, 100 - y).
class SceneGlTest : public ::testing::Test {
 protected:
  // The orthographic window matches the surface in pixels and is centred on (50, 50), which gives
  // the one-to-one mapping. The eye stands 50 from the plane z = 0, between near 1 and far 100, so
  // flat entities are not clipped.
  void SetUp() override {
    auto viewport = std::make_unique<scene_test::SurfaceViewport>(kSize, kSize);
    // The scene takes the viewport over, so this plain pointer is kept for captures and clear
    // colours; it is valid as long as the scene holds the viewport.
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

  // The returned pointer only borrows the entity, which the scene now owns. It lets a test set
  // flags after the add, and it dangles once the scene deletes its entities.
  GLEntity* Add(std::unique_ptr<GLEntity> entity) {
    GLEntity* added = entity.get();
    scene_.AddEntity(std::move(entity));
    return added;
  }
  // The default width of 5 covers about two rows on either side of the line, so a sample taken on
  // its y does not hang on how a one-pixel line would be rounded.
  GLEntity* AddLine(double x0, double y0, double x1, double y1, std::int32_t color, float width = 5.0f) {
    auto line = std::make_unique<GLLine>(Point3D(x0, y0, 0), Point3D(x1, y1, 0), color);
    line->SetLineWidth(width);
    return Add(std::move(line));
  }
  qor::win::Image Frame() {
    scene_.Render();
    qor::win::Image image;
    EXPECT_TRUE(qor::win::CaptureDC(viewport_->GetDeviceContext(), image));
    return image;
  }
  COLORREF ExpectedColor(std::int32_t index) const {
    const GLMaterial* m = scene_.GetMatLib().GetAt(index);
    // Adding 0.5 before the cast rounds to the nearest byte instead of cutting off: 0.5 gives
    // 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<BYTE>(v * 255.0f + 0.5f); };
    return RGB(byte(m->diffuse[0]), byte(m->diffuse[1]), byte(m->diffuse[2]));
  }

  GLScene scene_;
  scene_test::SurfaceViewport* viewport_ = nullptr;
};

TEST_F(SceneGlTest, LinesAreDrawnInTheColourOfTheirIndex) {
  AddLine(10, 30, 90, 30, 1);
  AddLine(10, 70, 90, 70, 3);
  const qor::win::Image image = Frame();
  EXPECT_EQ(image.At(50, 70), ExpectedColor(1));
  EXPECT_EQ(image.At(50, 30), ExpectedColor(3));
  EXPECT_EQ(image.At(50, 50), RGB(0, 0, 0));
  EXPECT_NE(ExpectedColor(1), ExpectedColor(3));
}

TEST_F(SceneGlTest, EmptySceneRendersAClearedFrame) {
  // The blue differs from the black background the other tests see, so these pixels prove that a
  // frame without entities is still cleared.
  viewport_->SetClearColor(0, 0, 1, 1);
  const qor::win::Image image = Frame();
  EXPECT_EQ(image.At(10, 10), RGB(0, 0, 255));
  EXPECT_EQ(image.At(90, 90), RGB(0, 0, 255));
}

TEST_F(SceneGlTest, FogClearsToTheFogColourAndOffRestoresTheViewportColour) {
  viewport_->SetClearColor(0, 0, 1, 1);
  scene_.SetFog(true);
  scene_.SetFogColor(1, 0, 0, 1);
  // While fog is on, its colour replaces the viewport's blue as the clear colour. The blue itself
  // must stay stored in the viewport, because the frame after SetFog(false) shows it again without
  // being set anew.
  EXPECT_EQ(Frame().At(5, 5), RGB(255, 0, 0));
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  scene_.SetFog(false);
  EXPECT_EQ(Frame().At(5, 5), RGB(0, 0, 255));
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(SceneGlTest, HiddenAndSuppressedEntitiesAreNotDrawn) {
  AddLine(10, 30, 90, 30, 1)->SetHidden(true);
  AddLine(10, 70, 90, 70, 1)->Suppress(true);
  const qor::win::Image image = Frame();
  EXPECT_EQ(image.At(50, 70), RGB(0, 0, 0));
  EXPECT_EQ(image.At(50, 30), RGB(0, 0, 0));
}

TEST_F(SceneGlTest, DecimationDrawsEveryNthButPicksAll) {
  Add(std::make_unique<GLName>(1));  // index 0
  AddLine(10, 80, 90, 80, 1);        // 1: not drawn
  AddLine(10, 60, 90, 60, 1);        // 2: not drawn
  AddLine(10, 40, 90, 40, 1);        // 3: drawn
  // With 3, the indices divisible by 3 are drawn: the name at 0 and the line at 3. The name takes
  // up an index as well, so adding or removing one shifts which lines show.
  scene_.SetDecimation(3);
  const qor::win::Image image = Frame();
  EXPECT_EQ(image.At(50, 20), RGB(0, 0, 0));
  EXPECT_EQ(image.At(50, 60), ExpectedColor(1));
  // Row 20 is world y 80, the line at index 1 that the frame left out; the pick still finds it
  // under name 1.
  EXPECT_EQ(scene_.Pick(50, 20), 1);
}

TEST_F(SceneGlTest, DisplayListIsCompiledOnceAndRebuiltAfterAnAdd) {
  scene_.SetDisplayListMode(true);
  AddLine(10, 30, 90, 30, 1);
  // The list is built by the first frame, not by switching the mode on. Adding an entity makes it
  // invalid again, and the second line can show only if the next frame rebuilds the list.
  EXPECT_FALSE(scene_.IsDisplayListValid());
  EXPECT_EQ(Frame().At(50, 70), ExpectedColor(1));
  EXPECT_TRUE(scene_.IsDisplayListValid());
  EXPECT_EQ(Frame().At(50, 70), ExpectedColor(1)) << "drawn from the list";
  AddLine(10, 70, 90, 70, 3);
  EXPECT_FALSE(scene_.IsDisplayListValid());
  EXPECT_EQ(Frame().At(50, 30), ExpectedColor(3));
}

// Both lines lie at z = 0, so depth cannot settle the crossing; the group added later wins.
TEST_F(SceneGlTest, PickAnswersTheLaterOfTwoOverlappingGroups) {
  Add(std::make_unique<GLName>(1));
  AddLine(10, 50, 90, 50, 1);
  Add(std::make_unique<GLName>(2));
  AddLine(50, 10, 50, 90, 3);
  EXPECT_EQ(scene_.Pick(50, 50), 2);   // the crossing
  EXPECT_EQ(scene_.Pick(20, 50), 1);   // the first group only
  EXPECT_EQ(scene_.Pick(50, 20), 2);   // the second only
  EXPECT_EQ(scene_.Pick(20, 20), -1);  // nothing
  // Drawing after a pick uses the normal projection again.
  EXPECT_EQ(Frame().At(20, 50), ExpectedColor(1));
}

TEST_F(SceneGlTest, EntitiesBeforeTheFirstNameAreNotPicked) {
  AddLine(10, 20, 90, 20, 1);
  Add(std::make_unique<GLName>(7));
  AddLine(10, 80, 90, 80, 1);
  // Row 80 is world y 20, where the line added before any name lies. It is hit but has no name to
  // report, so the answer is the same -1 as for empty space.
  EXPECT_EQ(scene_.Pick(50, 80), -1);
  EXPECT_EQ(scene_.Pick(50, 20), 7);
}

// A hidden name is passed over and does not end the group before it, so name 3 carries on to the
// line at y 80.
TEST_F(SceneGlTest, HiddenNameLeavesItsEntitiesUnderThePreviousName) {
  Add(std::make_unique<GLName>(3));
  AddLine(10, 20, 90, 20, 1);
  Add(std::make_unique<GLName>(4))->SetHidden(true);
  AddLine(10, 80, 90, 80, 1);
  EXPECT_EQ(scene_.Pick(50, 20), 3);
}

// Every name change starts a new hit record, so 40 groups on the same spot give 40 records. The
// right answer is the last name, 39, which would be lost if records that do not fit were dropped.
TEST_F(SceneGlTest, PickWithMoreHitsThanTheFirstBufferHolds) {
  for (int name = 0; name < 40; ++name) {
    Add(std::make_unique<GLName>(name));
    AddLine(10, 50, 90, 50, 1);
  }
  EXPECT_EQ(scene_.Pick(50, 50), 39);
}

TEST_F(SceneGlTest, NoCameraOrViewportPicksNothing) {
  GLScene bare;
  EXPECT_EQ(bare.Pick(10, 10), -1);
  bare.Render();  // draws nothing and does not fail
}

TEST_F(SceneGlTest, MarkerIsPickedAndDrawnFilled) {
  Add(std::make_unique<GLName>(11));
  Add(std::make_unique<GLSelectPoint>(Point3D(30, 30, 0), 2, 10.0, GLSelectPoint::kDisc, Vector3D::XAxis,
                                      Vector3D::YAxis, Vector3D::ZAxis));
  EXPECT_EQ(scene_.Pick(30, 70), 11);
  const qor::win::Image image = Frame();
  EXPECT_EQ(image.At(30, 70), ExpectedColor(2));  // the centre of the disc is filled
}

TEST_F(SceneGlTest, HighlightedLinesAreDrawnWithTheHighlightWidth) {
  GLEntity* line = AddLine(10, 50, 90, 50, 1, 1.0f);
  line->SetHighlightLineWidth(9.0f);
  // Row 46 is four rows from the line. A width of 1 does not reach it, while 9 covers about 4.5 to
  // each side.
  EXPECT_EQ(Frame().At(50, 46), RGB(0, 0, 0));
  line->SetHighlight(true);
  EXPECT_EQ(Frame().At(50, 46), ExpectedColor(1));
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_FLOAT_EQ(width, 1.0f) << "the line width is restored";
}

}  // namespace

namespace {

TEST_F(SceneGlTest, PassedDeadlineStopsAfterTheFirstEntity) {
  AddLine(10, 30, 90, 30, 1);
  AddLine(10, 70, 90, 70, 1);
  // A deadline of 0 has already passed when the frame starts. One entity is drawn all the same, so
  // even a late frame shows something, and the line at y 70 is left out.
  scene_.SetDeadline(0);
  const qor::win::Image image = Frame();
  EXPECT_EQ(image.At(50, 70), ExpectedColor(1));
  EXPECT_EQ(image.At(50, 30), RGB(0, 0, 0));
  EXPECT_EQ(scene_.Pick(50, 30), -1) << "picking has no deadline and sees the unnamed line";
}

TEST_F(SceneGlTest, LinesInEachRenderMode) {
  AddLine(10, 30, 90, 30, 1);
  auto light = std::make_unique<GLDirectionLight>();
  scene_.AddLight(std::move(light));
  // Filled with outlines: the outline pass draws in black over the filled pass, because the line's colour, sent
  // in the first pass, is not sent again before the library is reset at the end of both.
  const struct {
    std::int32_t mode;
    COLORREF color;
  } rows[] = {{GLScene::kLines, ExpectedColor(1)},
              {GLScene::kHiddenLines, ExpectedColor(1)},
              {GLScene::kFilledWithOutlines, RGB(0, 0, 0)},
              {GLScene::kLit, ExpectedColor(1)}};
  for (const auto& [mode, color] : rows) {
    scene_.SetRenderMode(mode);
    // Lighting is switched on before every frame to check that Render hands it back as it was, in
    // the modes that draw unlit too.
    glEnable(GL_LIGHTING);
    // A blue background keeps the black expected for the outline mode distinguishable from a line
    // that was not drawn at all.
    viewport_->SetClearColor(0, 0, 1, 1);
    EXPECT_EQ(Frame().At(50, 70), color) << mode;
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << mode;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << mode;
    glDisable(GL_LIGHTING);
  }
  // This depends on the lit mode being the last row of the table, since the light's state is read
  // after the loop.
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0)) << "the light was applied in the lit mode";
}

TEST_F(SceneGlTest, ModelMatrixCarriesVerticesAndTarget) {
  Matrix4x4 half;
  half.SetScale(0.5);
  scene_.SetModelMatrix(half);
  AddLine(10, 80, 90, 80, 1);
  // Model y 40, target (25, 25): 15 above the middle row.
  const qor::win::Image image = Frame();
  // Halving moves the line to y 40 and x 5 to 45. Row 50 shows the target's y 25, so y 40 appears
  // in row 50 - 15 = 35; column 50 is world x 25, within the line. Row 20 is where the unscaled
  // line would be.
  EXPECT_EQ(image.At(50, 35), ExpectedColor(1));
  EXPECT_EQ(image.At(50, 20), RGB(0, 0, 0));
}


// A colour index past the material library fails the frame or the pick with GLException 1003, before any
// primitive is begun: OpenGL is left outside glBegin, in render mode, with the matrix stack as it was, and the
// next frame draws.
TEST_F(SceneGlTest, AColourPastTheMaterialLibraryNeverLeavesOpenGLInsideAPrimitive) {
  constexpr std::int32_t kPast = 300;
  struct Case {
    const char* name;
    // A function rather than an entity, because the scene owns and deletes what it is given and
    // each render mode needs a new one.
    std::function<std::unique_ptr<GLEntity>()> make;
  };
  const Vector3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const Case cases[] = {
      {"line", [&] { return std::make_unique<GLLine>(Point3D(10, 50, 0), Point3D(90, 50, 0), kPast); }},
      {"line's second end",
       [&] {
         auto line = std::make_unique<GLLine>(Point3D(10, 50, 0), Point3D(90, 50, 0), 1);
         // The first end is valid, so a check made only when the second vertex is sent would come
         // after the primitive had begun.
         line->SetEndColors(1, kPast);
         return line;
       }},
      {"circle", [&] { return std::make_unique<GLCircle>(Point3D(50, 50, 0), z, 20, kPast, 32); }},
      {"arrow", [&] { return std::make_unique<GLArrow>(Point3D(50, 50, 0), kPast, 20, x, y, z, 0.0, 1); }},
      {"marker", [&] { return std::make_unique<GLSelectPoint>(Point3D(50, 50, 0), kPast, 10, 3, x, y, z); }},
      {"face",
       [&] {
         auto face = std::make_unique<GLFace>();
         face->Corners().point[1] = Point3D(90, 10, 0);
         face->Corners().point[2] = Point3D(50, 90, 0);
         face->Corners().color[2] = kPast;
         return face;
       }},
      {"teapot", [&] { return std::make_unique<GLTeaPot>(Point3D(50, 50, 0), 20, kPast, 1); }},
  };
  for (int renderMode : {GLScene::kLines, GLScene::kFilledWithOutlines, GLScene::kLit}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in render mode " + std::to_string(renderMode));
      scene_.SetRenderMode(renderMode);
      // The bad entity of the previous round has to go first, or it would throw before the current
      // one is reached.
      scene_.DeleteEntities();
      scene_.AddEntity(std::make_unique<GLName>(4));
      scene_.AddEntity(c.make());
      // The pick runs on the same scene straight after the failed frame, so it also shows that the
      // frame left a usable state.
      for (bool pick : {false, true}) {
        try {
          if (pick) {
            scene_.Pick(50, 50);
          } else {
            scene_.Render();
          }
          // This failure does not end the test, so the state checks below still run.
          ADD_FAILURE() << "the colour was taken";
        } catch (const GLException& e) {
          EXPECT_EQ(e.GetCode(), 1003);
        }
        // Errors recorded earlier are drained here, so that the check after the next query sees
        // only that query's own error.
        while (glGetError() != GL_NO_ERROR) {
        }
        // A query inside glBegin fails without writing its result. The 0 set here would then
        // remain and miss the expected depth of 1.
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}) << "outside glBegin, a query is no error";
        EXPECT_EQ(depth, 1) << (pick ? "pick" : "frame");
        GLint mode = 0;
        // Picking switches OpenGL to selection mode, and an exception must not skip the way back,
        // or the next frame would produce hits instead of pixels.
        glGetIntegerv(GL_RENDER_MODE, &mode);
        EXPECT_EQ(mode, GL_RENDER);
      }
    }
  }
  scene_.SetRenderMode(GLScene::kLines);
  scene_.DeleteEntities();
  AddLine(10, 30, 90, 30, 1);
  EXPECT_EQ(Frame().At(50, 70), ExpectedColor(1)) << "the next frame draws";
}

}  // namespace

// A viewport on a headless window: its contexts, its pixel format, its rectangle and the camera's projection as
// OpenGL holds it.
#include "scene/gl_viewport_win.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/gl_camera.h"
#include "scene/gl_class.h"
#include "scoped_profile.h"
#include "support/temp_dir.h"
#include "win/gdi_window.h"
#include "win/registry.h"
#include "win/ui_script.h"
#include "win/wgl.h"
#include "win/window.h"

namespace {

// Checks a viewport and its camera against what OpenGL and Windows report, not only against the
// viewport's own getters. The fixture supplies a bare 200 by 100 window, and a test builds a
// viewport on it and calls Create, which must succeed before any gl call because those act on the
// thread's current context. Projections are loaded by a camera, read back with CurrentMatrix and
// compared with hand-computed matrices through SameMatrix. Other tests cover resizing, the
// registry switch, a viewport without a window, context replacement and a saved picture's bytes.
Matrix4x4 CurrentMatrix(GLenum which) {
  Matrix4x4 m;
  glGetDoublev(which, m.m);
  return m;
}

::testing::AssertionResult SameMatrix(const Matrix4x4& actual, const Matrix4x4& expected, double eps = 1e-5) {
  // The index in a failure message is OpenGL's column-major one: element 14 is column 3, row 2,
  // which is At(2, 3).
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(actual.m[i] - expected.m[i]) > eps) {
      return ::testing::AssertionFailure() << "element " << i << ": " << actual.m[i] << " is not " << expected.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Returns void because the ASSERT_ macros leave the function with a plain return.
void SetUseHardware(BYTE value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Norvel\\OpenGL", &key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "UseHardware", 0, REG_BINARY, &value, 1), ERROR_SUCCESS);
  RegCloseKey(key);
}

// A 200 x 100 window without a frame, and a registry of its own.
class ViewportWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr) << GetLastError();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, so the handle may still be null here.
    if (window_ != nullptr) DestroyWindow(window_);
  }

  scene_test::ScopedProfile profile_;
  HWND window_ = nullptr;
};

TEST_F(ViewportWinTest, CreateMakesACurrentContextOnTheWindow) {
  GLViewportWin viewport(window_);
  EXPECT_FALSE(viewport.IsValid());
  ASSERT_TRUE(viewport.Create()) << GetLastError();
  EXPECT_TRUE(viewport.IsValid());
  EXPECT_EQ(viewport.GetWindow(), window_);
  EXPECT_EQ(viewport.GetDeviceContext(), GetDC(window_));
  EXPECT_EQ(wglGetCurrentContext(), viewport.GetRenderingContext());
  // False here means that nothing had to change, not that the context is unusable.
  EXPECT_FALSE(viewport.MakeCurrent()) << "already current";
  EXPECT_EQ(viewport.GetPalette(), nullptr) << "true-colour formats need no palette";

  GLint glViewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, glViewport);
  EXPECT_EQ(glViewport[2], 200);
  EXPECT_EQ(glViewport[3], 100);
  GLint depthFunction = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
  EXPECT_EQ(depthFunction, GL_LEQUAL);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // Create itself counts as a size change, so the first taker sees true.
  EXPECT_TRUE(viewport.TakeSizeChanged());

  LONG width = 0, height = 0;
  viewport.GetSize(width, height);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 100);
  EXPECT_EQ(viewport.GetAspect(), 2.0);

  viewport.ReleaseContext();
  EXPECT_FALSE(viewport.IsValid());
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(ViewportWinTest, TheCamerasProjectionAsOpenGLHoldsIt) {
  GLViewportWin viewport(window_);
  ASSERT_TRUE(viewport.Create());

  GLCamera perspective;
  perspective.SetNear(1);
  perspective.SetFar(101);
  perspective.ApplyProjection(viewport);
  Matrix4x4 expected;
  expected.At(0, 0) = (1 + std::sqrt(2.0)) / 2;  // cot(22.5 degrees) / aspect 2.0
  expected.At(1, 1) = 1 + std::sqrt(2.0);
  // With near 1 and far 101: -(101 + 1) / (101 - 1) = -1.02, and the next element is -2 * 101 * 1
  // / 100 = -2.02.
  expected.At(2, 2) = -1.02;
  expected.At(2, 3) = -2.02;
  expected.At(3, 2) = -1;
  // Cleared explicitly because a new Matrix4x4 starts as the identity; the orthographic matrix
  // below relies on the 1 staying there.
  expected.At(3, 3) = 0;
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), expected));

  GLCamera orthographic;
  orthographic.SetPerspective(false);
  orthographic.SetOrthoWindow(10, 4);
  orthographic.SetNear(0);
  orthographic.SetFar(10);
  orthographic.ApplyProjection(viewport);
  Matrix4x4 box;  // half extents (10, 5)
  // The 10 by 4 window is wider than the aspect 2.0, so the height grows to 10 / 2.0 = 5 and the
  // scales are 1/10 and 1/5. Depth 0 to 10 gives -2/10 and -(10 + 0)/10.
  box.At(0, 0) = 0.1;
  box.At(1, 1) = 0.2;
  box.At(2, 2) = -0.2;
  box.At(2, 3) = -1;
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), box));
}

TEST_F(ViewportWinTest, AResizedWindowIsFollowedByUpdateViewport) {
  GLViewportWin viewport(window_);
  ASSERT_TRUE(viewport.Create());
  GLCamera camera;
  camera.Apply(viewport);  // loads the projection: it was not valid
  camera.Apply(viewport);  // takes the size change of the creation
  EXPECT_FALSE(viewport.TakeSizeChanged()) << "taken by the camera";

  // The popup has no frame, so its client area is the full 100 by 200.
  ASSERT_TRUE(SetWindowPos(window_, nullptr, 0, 0, 100, 200, SWP_NOMOVE | SWP_NOZORDER));
  viewport.UpdateViewport();
  GLint glViewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, glViewport);
  EXPECT_EQ(glViewport[2], 100);
  EXPECT_EQ(glViewport[3], 200);
  EXPECT_EQ(viewport.GetAspect(), 0.5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  camera.Apply(viewport);  // the size change reloads the projection with the new aspect
  EXPECT_NEAR(CurrentMatrix(GL_PROJECTION_MATRIX).At(0, 0), (1 + std::sqrt(2.0)) / 0.5, 1e-5);

  // A rectangle of its own.
  viewport.SetRect(10, 60, 20, 45);
  // The rectangle is given as left, right, bottom, top, while OpenGL reports origin and size: 60 -
  // 10 = 50 wide and 45 - 20 = 25 high.
  glGetIntegerv(GL_VIEWPORT, glViewport);
  EXPECT_EQ(glViewport[0], 10);
  EXPECT_EQ(glViewport[1], 20);
  EXPECT_EQ(glViewport[2], 50);
  EXPECT_EQ(glViewport[3], 25);
  EXPECT_EQ(viewport.GetAspect(), 2.0);
}

TEST_F(ViewportWinTest, TheRegistrySwitchChoosesTheFormat) {
  struct Row {
    const char* what;
    int useHardware;  // -1: no value
    bool generic;
  } rows[] = {{"no value: software", -1, true}, {"0: software", 0, true}, {"1: accelerated", 1, false}};
  // The row without a value must come first, since a value once written stays in the registry for
  // the rows after it.
  for (const Row& r : rows) {
    // A window's pixel format can be set only once, so a row needs a new window.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 20, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    if (r.useHardware >= 0) SetUseHardware(static_cast<BYTE>(r.useHardware));
    {
      // The inner block destroys the viewport before its window goes.
      GLViewportWin viewport(window);
      ASSERT_TRUE(viewport.Create()) << r.what;
      PIXELFORMATDESCRIPTOR pfd{};
      const int format = GetPixelFormat(viewport.GetDeviceContext());
      ASSERT_NE(DescribePixelFormat(viewport.GetDeviceContext(), format, sizeof pfd, &pfd), 0);
      // Windows sets this flag on formats served by GDI's software implementation.
      EXPECT_EQ((pfd.dwFlags & PFD_GENERIC_FORMAT) != 0, r.generic) << r.what;
    }
    DestroyWindow(window);
  }
}

TEST_F(ViewportWinTest, WithoutAWindowNothingIsCreated) {
  std::unique_ptr<GLObject> made = GLViewportWin::ClassRecord()->CreateObject();
  auto* viewport = dynamic_cast<GLViewportWin*>(made.get());
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->GetClass(), GLViewportWin::ClassRecord());
  EXPECT_FALSE(viewport->Create());
  EXPECT_FALSE(viewport->IsValid());
  EXPECT_FALSE(viewport->MakeCurrent());
  // Starting from -1 shows that GetSize writes zeros instead of leaving its outputs alone.
  LONG width = -1, height = -1;
  viewport->GetSize(width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  // A size of 0 by 0 has no ratio, so the aspect falls back to 1.0.
  EXPECT_EQ(viewport->GetAspect(), 1.0);
}

TEST_F(ViewportWinTest, ASecondCreateReplacesTheContextsAndDestructionReleasesThem) {
  {
    GLViewportWin viewport(window_);
    ASSERT_TRUE(viewport.Create());
    const HGLRC first = viewport.GetRenderingContext();
    ASSERT_TRUE(viewport.Create());
    EXPECT_NE(viewport.GetRenderingContext(), first);
    // Deleting a handle that was already deleted fails, which proves that the second Create freed
    // the first context.
    EXPECT_FALSE(wglDeleteContext(first)) << "the first context is gone";
    EXPECT_EQ(wglGetCurrentContext(), viewport.GetRenderingContext());
  }
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(ViewportWinTest, SavesAFiveByTwoPictureOfWhatWasDrawn) {
  GLViewportWin viewport(window_);
  ASSERT_TRUE(viewport.Create());
  viewport.SetClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Completes the clear before the pixels are read back.
  glFinish();
  qor::test::TempDir dir;
  const std::string path = dir.path() + "\\Area.BMP";
  ASSERT_TRUE(viewport.SaveImage(0, 5, 0, 2, path.c_str()));
  const std::string bytes = dir.Read("Area.BMP");
  // 54 bytes of headers plus two rows: 5 pixels of 3 bytes make 15, padded to 16, so 54 + 32 = 86.
  ASSERT_EQ(bytes.size(), 86u);
  // Blue comes first in a BMP pixel. The explicit length 16 keeps the NUL bytes, at which the text
  // would otherwise end.
  const std::string row("\xFF\x00\x00" "\xFF\x00\x00" "\xFF\x00\x00" "\xFF\x00\x00" "\xFF\x00\x00" "\x00", 16);
  EXPECT_EQ(bytes.substr(54, 16), row);
  EXPECT_EQ(bytes.substr(70, 16), row);
}

}  // namespace

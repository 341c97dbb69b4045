// The camera's projection and view transform as OpenGL holds them, and pictures saved from a viewport.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "scene/gl_camera.h"
#include "support/temp_dir.h"
#include "surface_viewport.h"

namespace {

using scene_test::CurrentMatrix;
using scene_test::SurfaceViewport;

// OpenGL keeps single-precision matrices.
::testing::AssertionResult SameMatrix(const Matrix4x4& actual, const Matrix4x4& expected, double eps = 1e-5) {
  // A difference of exactly eps still passes, so eps 0 asks for equal elements, as the identity
  // checks do. The first element that differs ends the comparison.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(actual.m[i] - expected.m[i]) > eps) {
      return ::testing::AssertionFailure() << "element " << i << ": " << actual.m[i] << " is not " << expected.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

class CameraGlTest : public ::testing::Test {
 protected:
  // googletest skips the test body after a fatal failure here, so no body calls OpenGL without a
  // context.
  void SetUp() override { ASSERT_TRUE(viewport_.Create()) << GetLastError(); }

  SurfaceViewport viewport_{200, 100};
};

TEST_F(CameraGlTest, PerspectiveProjectionInA200By100Viewport) {
  GLCamera camera;
  camera.SetNear(1);
  camera.SetFar(101);
  camera.ApplyProjection(viewport_);
  EXPECT_TRUE(camera.IsProjectionValid());
  // Loading the projection means switching the matrix mode. It must be switched back, or the
  // caller's next glLoadIdentity would wipe the projection instead of the modelview matrix.
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  Matrix4x4 expected;
  expected.At(0, 0) = (1 + std::sqrt(2.0)) / 2;  // cot(22.5 degrees) / aspect 2
  expected.At(1, 1) = 1 + std::sqrt(2.0);
  // Depth terms for near 1 and far 101: (101 + 1) / (1 - 101) = -1.02 and 2 x 101 x 1 / (1 - 101)
  // = -2.02.
  expected.At(2, 2) = -1.02;
  expected.At(2, 3) = -2.02;
  expected.At(3, 2) = -1;
  expected.At(3, 3) = 0;
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), expected));
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), camera.GetProjection(viewport_).GetMatrix()));
}

TEST_F(CameraGlTest, OrthographicProjectionInA200By100Viewport) {
  GLCamera camera;
  camera.SetPerspective(false);
  // The larger window side, 10, spans the viewport's shorter side: half the height is 5 and half
  // the width 5 x 200 / 100 = 10.
  camera.SetOrthoWindow(10, 4);
  camera.SetNear(0);
  camera.SetFar(10);
  camera.ApplyProjection(viewport_);
  Matrix4x4 expected;  // glOrtho(-10, 10, -5, 5, 0, 10)
  expected.At(0, 0) = 0.1;
  expected.At(1, 1) = 0.2;
  expected.At(2, 2) = -0.2;
  expected.At(2, 3) = -1;
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), expected));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CameraGlTest, DegenerateVolumesLeaveTheIdentityWithoutAnOpenGLError) {
  GLCamera camera;
  camera.SetPerspective(false);  // an empty scene: orthographic window (0, 0)
  camera.ApplyProjection(viewport_);
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), Matrix4x4::Identity, 0));
  camera.SetOrthoWindow(10, 4);
  camera.SetNear(3);
  camera.SetFar(3);  // depth 0
  camera.ApplyProjection(viewport_);
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), Matrix4x4::Identity, 0));
  // OpenGL keeps an error until it is read, so this one check covers both volumes. glOrtho itself
  // reports an error when two opposite planes coincide.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CameraGlTest, ApplyLoadsTheProjectionOnlyWhenNeeded) {
  GLCamera camera;
  camera.SetDistance(10);
  camera.SetTarget({1, 2, 3});
  glLoadIdentity();
  camera.Apply(viewport_);
  const Matrix4x4 projection = CurrentMatrix(GL_PROJECTION_MATRIX);
  camera.UpdateViewMatrix();
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_MODELVIEW_MATRIX), camera.GetViewMatrix()));

  // Valid projection, no size change: a projection loaded by someone else stays.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Takes the pending size change, which would make Apply load the projection although it is still
  // valid.
  viewport_.TakeSizeChanged();
  camera.Apply(viewport_);
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), Matrix4x4::Identity, 0));

  // A size change brings it back.
  viewport_.UpdateViewport();
  glLoadIdentity();
  camera.Apply(viewport_);
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), projection));
}

TEST_F(CameraGlTest, PickingNarrowsTheProjectionAndTheNextDrawingRestoresIt) {
  GLCamera camera;
  camera.SetDistance(10);
  glLoadIdentity();
  camera.Apply(viewport_);
  const Matrix4x4 projection = CurrentMatrix(GL_PROJECTION_MATRIX);

  glLoadIdentity();
  camera.ApplyForPick(viewport_, 100, 50);
  // The narrowed projection must not pass for the drawing one: marked invalid, it is replaced by
  // the next Apply.
  EXPECT_FALSE(camera.IsProjectionValid());
  // gluPickMatrix(100, 100 - 50, 5, 5) over the 200 x 100 viewport: scale (40, 20), no shift at the centre.
  Matrix4x4 expected = projection;
  Matrix4x4 scale;
  scale.At(0, 0) = 40;
  scale.At(1, 1) = 20;
  // The x and y rows of this projection hold only their diagonal element, so scaling gives the
  // same product from either side.
  expected.Multiply(scale);
  // Both scaled elements are about 48.3 (40 x 1.207 and 20 x 2.414), where single-precision
  // rounding is coarser than near 1.
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), expected, 1e-4));

  glLoadIdentity();
  camera.Apply(viewport_);
  EXPECT_TRUE(camera.IsProjectionValid());
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_PROJECTION_MATRIX), projection));
}

TEST_F(CameraGlTest, TheTargetGoesThroughTheModelMatrix) {
  GLCamera camera;
  camera.SetTarget({1, 0, 0});
  Matrix4x4 model;
  model.SetTranslation(0, 5, 0);
  glLoadIdentity();
  // The model matrix moves the target from (1, 0, 0) to (1, 5, 0) and must not be multiplied in as
  // well: that would bring the y shift of -5 back to 0.
  camera.Apply(viewport_, model);
  Point3D shifted(1, 5, 0);
  EXPECT_TRUE(SameMatrix(CurrentMatrix(GL_MODELVIEW_MATRIX),
                         Matrix4x4().SetTranslation(-shifted.x, -shifted.y, -shifted.z)));
}

// Puts together four bytes stored lowest first: 56 00 00 00 gives 86. Without the cast a byte such
// as FF could be sign-extended and set the bits above it.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST_F(CameraGlTest, SaveImageOfAFiveByTwoArea) {
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The pixel at (11, 20) green, (10, 21) blue: the lower-left corner of the area is (10, 20).
  glEnable(GL_SCISSOR_TEST);
  glScissor(11, 20, 1, 1);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(10, 21, 1, 1);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glFinish();

  qor::test::TempDir dir;
  // The bounds 15 and 22 lie outside the area, which is 15 - 10 = 5 by 22 - 20 = 2 pixels.
  ASSERT_TRUE(viewport_.SaveImage(10, 15, 20, 22, (dir / "area.bmp").c_str()));
  const std::string bytes = dir.Read("area.bmp");
  // A row of 5 x 3 = 15 bytes is padded to 16, so two rows take 32; the headers take 14 + 40 = 54.
  ASSERT_EQ(bytes.size(), 54u + 32u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bytes, 2), 86u);
  EXPECT_EQ(Le32(bytes, 10), 54u);
  EXPECT_EQ(Le32(bytes, 14), 40u);
  EXPECT_EQ(Le32(bytes, 18), 5u);
  EXPECT_EQ(Le32(bytes, 22), 2u);
  EXPECT_EQ(Le32(bytes, 26), 1u | (24u << 16));  // planes, bits per pixel
  EXPECT_EQ(Le32(bytes, 30), 0u);
  EXPECT_EQ(Le32(bytes, 34), 32u);
  EXPECT_EQ(Le32(bytes, 38), 2835u);
  EXPECT_EQ(Le32(bytes, 42), 2835u);
  EXPECT_EQ(Le32(bytes, 46), 0u);
  EXPECT_EQ(Le32(bytes, 50), 0u);
  // The length 16 is passed because the text holds zero bytes, at which a plain C string would
  // end.
  const std::string bottom("\x00\x00\xFF" "\x00\xFF\x00" "\x00\x00\xFF" "\x00\x00\xFF" "\x00\x00\xFF" "\x00", 16);
  const std::string top("\xFF\x00\x00" "\x00\x00\xFF" "\x00\x00\xFF" "\x00\x00\xFF" "\x00\x00\xFF" "\x00", 16);
  EXPECT_EQ(bytes.substr(54, 16), bottom) << "bottom row first, blue-green-red, one zero byte of padding";
  EXPECT_EQ(bytes.substr(70, 16), top);
}

TEST_F(CameraGlTest, SaveImageRefusesEmptyAreasAndReportsWriteErrors) {
  qor::test::TempDir dir;
  struct Row {
    const char* what;
    LONG x0, x1, y0, y1;
  } rows[] = {
      {"no width", 10, 10, 0, 2},
      {"no height", 0, 5, 3, 3},
      {"inverted", 5, 0, 0, 2},
      {"too large for the file", 0, 0x7FFFFFFF, 0, 0x7FFFFFFF},
  };
  for (const Row& r : rows) {
    // Clears the code left by the row before, which would otherwise satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(viewport_.SaveImage(r.x0, r.x1, r.y0, r.y1, (dir / "bad.bmp").c_str())) << r.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << r.what;
  }
  EXPECT_FALSE(viewport_.SaveImage(0, 5, 0, 2, nullptr));
  EXPECT_TRUE(dir.Read("bad.bmp").empty());

  EXPECT_FALSE(viewport_.SaveImage(0, 5, 0, 2, (dir / "no such folder/area.bmp").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  // An existing file is replaced.
  const std::string old = dir.Write("old.bmp", "old picture");
  ASSERT_TRUE(viewport_.SaveImage(0, 5, 0, 2, old.c_str()));
  // Again 54 + 32 bytes: the eleven old bytes are not kept in front of the new picture.
  EXPECT_EQ(dir.Read("old.bmp").size(), 86u);
}

}  // namespace

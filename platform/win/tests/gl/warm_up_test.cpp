// A context made ahead by a warm-up is one like wglCreateContext makes on the spot: it starts from the same state
// (its viewport and scissor box the size of the surface it is first made current with, its buffers) and draws the
// same pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "gl_fixture.h"
#include "win/dc_image.h"
#include "win/gdi.h"
#include "win/wgl.h"

namespace qor::test {
namespace {

struct Drawn {
  std::array<GLint, 4> viewport{};
  std::array<GLint, 4> scissor{};
  GLint drawBuffer = 0;
  GLint readBuffer = 0;
  qor::win::Image image;
};

// Makes a context for a fresh surface of the size, draws a triangle over a clear colour with the context's first
// state, and publishes it.
std::optional<Drawn> DrawWithNewContext(int width, int height) {
  HDC dc = qor::win::CreateSurfaceDC(width, height);
  if (dc == nullptr) return std::nullopt;
  PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
  const int format = ChoosePixelFormat(dc, &pfd);
  HGLRC rc = format != 0 && SetPixelFormat(dc, format, &pfd) ? wglCreateContext(dc) : nullptr;
  std::optional<Drawn> drawn;
  if (rc != nullptr && wglMakeCurrent(dc, rc)) {
    drawn.emplace();
    glGetIntegerv(GL_VIEWPORT, drawn->viewport.data());
    glGetIntegerv(GL_SCISSOR_BOX, drawn->scissor.data());
    glGetIntegerv(GL_DRAW_BUFFER, &drawn->drawBuffer);
    glGetIntegerv(GL_READ_BUFFER, &drawn->readBuffer);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glColor3f(1.0f, 0.5f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.8f, -0.7f, 0.5f);
    glVertex3f(0.9f, -0.4f, 0.5f);
    glVertex3f(-0.1f, 0.8f, 0.5f);
    glColor3f(0.1f, 0.9f, 0.3f);
    glVertex3f(-0.9f, 0.2f, 0.8f);
    glVertex3f(0.7f, 0.9f, -0.6f);
    glVertex3f(0.2f, -0.9f, 0.0f);
    glEnd();
    if (!SwapBuffers(dc) || !qor::win::CaptureDC(dc, drawn->image)) drawn.reset();
    wglMakeCurrent(nullptr, nullptr);
  }
  if (rc != nullptr) wglDeleteContext(rc);
  DeleteDC(dc);
  return drawn;
}

void ExpectSame(const Drawn& a, const Drawn& b) {
  EXPECT_EQ(a.viewport, b.viewport);
  EXPECT_EQ(a.scissor, b.scissor);
  EXPECT_EQ(a.drawBuffer, b.drawBuffer);
  EXPECT_EQ(a.readBuffer, b.readBuffer);
  ASSERT_EQ(a.image.width, b.image.width);
  ASSERT_EQ(a.image.height, b.image.height);
  EXPECT_EQ(a.image.pixels, b.image.pixels);
}

TEST(OpenGLWarmUp, AContextMadeAheadStartsAndDrawsLikeOneMadeOnTheSpot) {
  // First in its program: the warm-up opens the display too.
  std::optional<Drawn> madeAhead;
  {
    const qor::win::OpenGLWarmUp warmUp;
    madeAhead = DrawWithNewContext(90, 70);
  }
  ASSERT_TRUE(madeAhead.has_value());
  const std::optional<Drawn> onTheSpot = DrawWithNewContext(90, 70);
  ASSERT_TRUE(onTheSpot.has_value());
  EXPECT_EQ(onTheSpot->viewport, (std::array<GLint, 4>{0, 0, 90, 70}));
  EXPECT_EQ(onTheSpot->scissor, (std::array<GLint, 4>{0, 0, 90, 70}));
  ExpectSame(*madeAhead, *onTheSpot);
}

// A second warm-up while one runs does nothing: the first context taken is the one made ahead, the next one is made
// on the spot, and both draw alike. One made ahead that nobody takes goes with its warm-up, and contexts are made on
// the spot again after it.
TEST(OpenGLWarmUp, OneContextIsMadeAheadAndOneNobodyTakesIsDropped) {
  const std::optional<Drawn> reference = DrawWithNewContext(40, 30);
  ASSERT_TRUE(reference.has_value());
  {
    const qor::win::OpenGLWarmUp first;
    const qor::win::OpenGLWarmUp second;
    const std::optional<Drawn> one = DrawWithNewContext(40, 30);
    const std::optional<Drawn> other = DrawWithNewContext(40, 30);
    ASSERT_TRUE(one.has_value() && other.has_value());
    ExpectSame(*one, *reference);
    ExpectSame(*other, *reference);
  }
  { const qor::win::OpenGLWarmUp untaken; }
  const std::optional<Drawn> after = DrawWithNewContext(40, 30);
  ASSERT_TRUE(after.has_value());
  ExpectSame(*after, *reference);
}

}  // namespace
}  // namespace qor::test

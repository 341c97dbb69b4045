// Drawing with OpenGL on an offscreen surface and reading the published pixels back.
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "gl_fixture.h"

namespace {

using qor::test::GlSurfaceTest;
using qor::test::Near;

TEST_F(GlSurfaceTest, ClearedToRedReadsBackRedOnlyAfterTheSwap) {
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  qor::win::Image before;
  ASSERT_TRUE(qor::win::CaptureDC(dc_, before));
  EXPECT_EQ(before.At(32, 32), RGB(0, 0, 0)) << "nothing is published before SwapBuffers";

  qor::win::Image image = Publish();
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  for (COLORREF c : image.pixels) ASSERT_EQ(c, RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc_, kSize - 1, kSize - 1), RGB(255, 0, 0));
}

TEST_F(GlSurfaceTest, LitTrianglesHonourTheDepthTest) {
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat noAmbient[] = {0, 0, 0, 1};
  const GLfloat white[] = {1, 1, 1, 1};
  const GLfloat fromViewer[] = {0, 0, 1, 0};  // directional, shining down -z
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
  glLightfv(GL_LIGHT0, GL_AMBIENT, noAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_POSITION, fromViewer);

  // The near triangle first, facing the light: full green. It covers the left half.
  const GLfloat green[] = {0, 1, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, green);
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  glVertex3f(-1, -1, 0.5f);
  glVertex3f(0.2f, -1, 0.5f);
  glVertex3f(-1, 1, 0.5f);
  glEnd();
  // The far triangle second, tilted 60 degrees from the light: half red. It covers the lower part.
  const GLfloat red[] = {1, 0, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
  glBegin(GL_TRIANGLES);
  glNormal3f(0, static_cast<GLfloat>(std::sin(M_PI / 3)), 0.5f);
  glVertex3f(-1, -1, -0.5f);
  glVertex3f(1, -1, -0.5f);
  glVertex3f(1, 0.6f, -0.5f);
  glEnd();

  qor::win::Image image = Publish();
  // (-0.75, -0.75) lies in both: the near green one wins although it was drawn first.
  EXPECT_TRUE(Near(AtGl(image, 8, 8), RGB(0, 255, 0)));
  // (0.75, -0.5) lies only in the far one: diffuse red times cos 60.
  EXPECT_TRUE(Near(AtGl(image, 56, 16), RGB(128, 0, 0)));
  // (0.5, 0.75) lies in neither: the clear colour.
  EXPECT_EQ(AtGl(image, 48, 56), RGB(0, 0, 255));
}

using Callback = void(GLAPIENTRY*)();

TEST_F(GlSurfaceTest, TessellatedSquareWithSquareHoleLeavesTheHoleUnfilled) {
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);

  // Both loops run the same way; the odd winding rule leaves the inner square out.
  GLdouble outer[4][3] = {{-0.8, -0.8, 0}, {0.8, -0.8, 0}, {0.8, 0.8, 0}, {-0.8, 0.8, 0}};
  GLdouble inner[4][3] = {{-0.3, -0.3, 0}, {0.3, -0.3, 0}, {0.3, 0.3, 0}, {-0.3, 0.3, 0}};
  GLUtesselator* tess = gluNewTess();
  ASSERT_NE(tess, nullptr);
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(glBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(glVertex3dv));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(glEnd));
  gluTessNormal(tess, 0, 0, 1);
  gluTessBeginPolygon(tess, nullptr);
  gluTessBeginContour(tess);
  for (auto& p : outer) gluTessVertex(tess, p, p);
  gluNextContour(tess, GLU_INTERIOR);
  for (auto& p : inner) gluTessVertex(tess, p, p);
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);

  qor::win::Image image = Publish();
  EXPECT_EQ(AtGl(image, 32, 32), RGB(0, 0, 0)) << "the hole";
  EXPECT_EQ(AtGl(image, 12, 32), RGB(255, 255, 255)) << "the ring, left";
  EXPECT_EQ(AtGl(image, 32, 52), RGB(255, 255, 255)) << "the ring, top";
  EXPECT_EQ(AtGl(image, 2, 2), RGB(0, 0, 0)) << "outside";
}

TEST_F(GlSurfaceTest, SelectionModeNamesTheLineUnderThePickPoint) {
  GLint viewport[4] = {0, 0, kSize, kSize};
  glViewport(0, 0, kSize, kSize);
  GLuint hits[64] = {};
  glSelectBuffer(64, hits);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A click at window (48, 48), y counted from the top as a mouse gives it.
  gluPickMatrix(48, kSize - 48, 5, 5, viewport);
  gluOrtho2D(-1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLoadName(1);
  glBegin(GL_LINES);  // y = 0.5: window row 48 from the bottom, 16 from the top
  glVertex2f(-1, 0.5f);
  glVertex2f(1, 0.5f);
  glEnd();
  glLoadName(2);
  glBegin(GL_LINES);  // y = -0.5: window row 16 from the bottom, 48 from the top
  glVertex2f(-1, -0.5f);
  glVertex2f(1, -0.5f);
  glEnd();
  GLint count = glRenderMode(GL_RENDER);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(hits[0], 1u) << "one name on the stack";
  EXPECT_EQ(hits[3], 2u) << "the lower line lies under the click";
}

TEST_F(GlSurfaceTest, DisplayListsAreSharedAfterShareLists) {
  HGLRC second = wglCreateContext(dc_);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(wglShareLists(rc_, second));
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glClearColor(0, 1, 0, 1);
  glEndList();
  ASSERT_TRUE(wglMakeCurrent(dc_, second));
  EXPECT_TRUE(glIsList(list));
  ASSERT_TRUE(wglMakeCurrent(dc_, rc_));
  EXPECT_FALSE(wglShareLists(rc_, second)) << "the second context has been current and may hold lists";
  EXPECT_TRUE(wglDeleteContext(second));
}

TEST_F(GlSurfaceTest, ResizedSurfaceRendersAtItsNewSize) {
  ASSERT_TRUE(qor::win::ResizeSurfaceDC(dc_, 32, 16));
  glViewport(0, 0, 32, 16);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  qor::win::Image image = Publish();
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 16);
  for (COLORREF c : image.pixels) ASSERT_EQ(c, RGB(0, 255, 0));
}

TEST_F(GlSurfaceTest, PublishedPixelsBlitIntoAMemoryBitmap) {
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(dc_));
  HDC memory = CreateCompatibleDC(dc_);
  HBITMAP bitmap = CreateCompatibleBitmap(dc_, 16, 16);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  ASSERT_TRUE(BitBlt(memory, 0, 0, 16, 16, dc_, 8, 8, SRCCOPY));
  EXPECT_EQ(GetPixel(memory, 5, 5), RGB(0, 0, 255));
  // And back: GDI drawing onto the surface changes its pixels too.
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  RECT r{0, 0, 16, 16};
  FillRect(memory, &r, yellow);
  ASSERT_TRUE(BitBlt(dc_, 0, 0, 16, 16, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dc_, 3, 3), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(dc_, 20, 20), RGB(0, 0, 255));
  SelectObject(memory, previous);
  DeleteObject(yellow);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace

// Pixel formats and rendering contexts: choosing, setting, making current, deleting.
#include <thread>

#include "gl_fixture.h"
#include "win/gdi_window.h"

namespace {

using qor::test::GlSurfaceTest;
using qor::test::WindowDescriptor;

// Follows the steps OpenGL drawing needs: a pixel format is chosen and set on a device context, a
// rendering context is created from it and made current, and SwapBuffers publishes the drawing.
// The tests also take these steps out of order or from another thread, and delete either side
// while it is in use. Those built on GlSurfaceTest start with rc_ current on dc_; a test that
// deletes one of these handles clears the member, since the handle is dead from then on.
TEST(PixelFormat, TwoFormatsBothQualifyForAWindowAndOnlyOneIsGeneric) {
  HDC dc = qor::win::CreateSurfaceDC(8, 8);
  PIXELFORMATDESCRIPTOR pfd{};
  int count = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
  ASSERT_EQ(count, 2);
  int generic = 0;
  for (int i = 1; i <= count; ++i) {
    ASSERT_EQ(DescribePixelFormat(dc, i, sizeof pfd, &pfd), count);
    SCOPED_TRACE(i);
    EXPECT_EQ(pfd.nSize, 40);
    EXPECT_EQ(pfd.iPixelType, PFD_TYPE_RGBA);
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    // Comparing with the whole mask asks for all three flags; a test for nonzero would accept any
    // one of them.
    EXPECT_EQ(pfd.dwFlags & needed, needed);
    EXPECT_GE(pfd.cColorBits, 24);
    EXPECT_GE(pfd.cDepthBits, 16);
    EXPECT_EQ(pfd.dwFlags & PFD_NEED_PALETTE, 0u);
    if (pfd.dwFlags & PFD_GENERIC_FORMAT) generic = i;
  }
  EXPECT_EQ(generic, 2);
  // Formats count from 1, so with two of them 3 is the first index past the end.
  EXPECT_EQ(DescribePixelFormat(dc, 3, sizeof pfd, &pfd), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DescribePixelFormat(dc, 0, 0, nullptr), 2) << "a null descriptor asks for the count";
  DeleteDC(dc);
}

TEST(PixelFormat, ChoosingFollowsTheGenericFlag) {
  HDC dc = qor::win::CreateSurfaceDC(8, 8);
  PIXELFORMATDESCRIPTOR accelerated = WindowDescriptor();
  PIXELFORMATDESCRIPTOR generic = WindowDescriptor(PFD_GENERIC_FORMAT);
  EXPECT_EQ(ChoosePixelFormat(dc, &accelerated), 1);
  EXPECT_EQ(ChoosePixelFormat(dc, &generic), 2);
  PIXELFORMATDESCRIPTOR indexed = WindowDescriptor();
  indexed.iPixelType = PFD_TYPE_COLORINDEX;
  EXPECT_EQ(ChoosePixelFormat(dc, &indexed), 0);
  DeleteDC(dc);
}

TEST(PixelFormat, IsSetOncePerDeviceContextAndOnlyWhereOpenGLCanDraw) {
  HDC dc = qor::win::CreateSurfaceDC(8, 8);
  EXPECT_EQ(GetPixelFormat(dc), 0);
  EXPECT_EQ(wglCreateContext(dc), nullptr) << "no context before a pixel format";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PIXEL_FORMAT);
  // Once set, the format is fixed: naming 2 again succeeds, but changing to 1 fails even though 1
  // is a valid index.
  ASSERT_TRUE(SetPixelFormat(dc, 2, nullptr));
  EXPECT_TRUE(SetPixelFormat(dc, 2, nullptr)) << "the same format again";
  EXPECT_FALSE(SetPixelFormat(dc, 1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PIXEL_FORMAT);
  EXPECT_EQ(GetPixelFormat(dc), 2);
  DeleteDC(dc);

  HDC memory = CreateCompatibleDC(nullptr);
  // Index 1 is accepted on a surface, so it is the memory device context that is refused here.
  EXPECT_FALSE(SetPixelFormat(memory, 1, nullptr));
  DeleteDC(memory);
}

TEST_F(GlSurfaceTest, CurrentContextAndDeviceContextAreThisThreads) {
  EXPECT_EQ(wglGetCurrentContext(), rc_);
  EXPECT_EQ(wglGetCurrentDC(), dc_);
  // These start as the opposite of what is expected, so the checks below pass only if the other
  // thread really wrote them.
  HGLRC seenElsewhere = reinterpret_cast<HGLRC>(1);
  BOOL madeCurrentElsewhere = TRUE;
  DWORD error = 0;
  std::thread other([&] {
    seenElsewhere = wglGetCurrentContext();
    madeCurrentElsewhere = wglMakeCurrent(dc_, rc_);
    // The last error belongs to the thread that failed, so it has to be read here and carried out.
    error = GetLastError();
  });
  // Joining comes before the checks because the thread writes to these locals by reference.
  // Meanwhile rc_ stays current on the main thread, which is what makes the other thread's attempt
  // fail.
  other.join();
  EXPECT_EQ(seenElsewhere, nullptr);
  EXPECT_FALSE(madeCurrentElsewhere) << "a context is current on one thread at a time";
  EXPECT_EQ(error, ERROR_BUSY);

  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
  EXPECT_FALSE(SwapBuffers(dc_)) << "nothing to publish without a current context";
}

TEST_F(GlSurfaceTest, DeletingTheCurrentContextLeavesNoneCurrent) {
  ASSERT_TRUE(wglDeleteContext(rc_));
  rc_ = nullptr;
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_FALSE(wglMakeCurrent(dc_, reinterpret_cast<HGLRC>(0x1234))) << "a stale handle";
}

TEST_F(GlSurfaceTest, DeletingTheSurfaceMakesItsContextNotCurrent) {
  ASSERT_TRUE(DeleteDC(dc_));
  dc_ = nullptr;
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
}

TEST(WindowSurface, AWindowsOwnDeviceContextRendersAndFollowsItsSize) {
  HWND window = reinterpret_cast<HWND>(0x5150);
  HDC dc = qor::win::CreateWindowDC(window, 40, 30);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDC(window), dc);
  EXPECT_EQ(WindowFromDC(dc), window);
  // Releasing does not end this device context: the same handle is used for all the drawing below.
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_FALSE(DeleteDC(dc)) << "a window's device context is given back with ReleaseDC";

  PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
  ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
  HGLRC rc = wglCreateContext(dc);
  ASSERT_NE(rc, nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  // The window grows while its context is current: drawing goes to the new size at once.
  ASSERT_TRUE(qor::win::ResizeWindowDC(window, 50, 20));
  glViewport(0, 0, 50, 20);
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(dc));
  qor::win::Image image;
  ASSERT_TRUE(qor::win::CaptureDC(dc, image));
  ASSERT_EQ(image.width, 50);
  ASSERT_EQ(image.height, 20);
  // Column 49 lies outside the old width of 40, so yellow here shows that the clear reached the
  // added area.
  EXPECT_EQ(image.At(49, 19), RGB(255, 255, 0));

  // The window goes while its context is still current. The rendering context outlives it and is
  // deleted on its own at the end.
  qor::win::DestroyWindowDC(window);
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the context let go of the destroyed window";
  EXPECT_EQ(GetDC(window), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_TRUE(wglDeleteContext(rc));
}

TEST(WindowSurface, BadSizesAreRefused) {
  // Negative sizes are refused while zero is allowed, so the limit lies between -1 and 0.
  EXPECT_EQ(qor::win::CreateSurfaceDC(-1, 5), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(qor::win::CreateWindowDC(reinterpret_cast<HWND>(0x77), 5, -1), nullptr);
  EXPECT_EQ(qor::win::CreateWindowDC(nullptr, 5, 5), nullptr);
  HDC empty = qor::win::CreateSurfaceDC(0, 0);
  ASSERT_NE(empty, nullptr) << "an empty surface is allowed, as an empty window is";
  EXPECT_FALSE(qor::win::SaveDCBmp(empty, "/tmp/never-written.bmp")) << "but there is no picture to save";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Resizing keeps the same rule as creation, and a refused resize leaves the surface to be
  // deleted as usual.
  EXPECT_FALSE(qor::win::ResizeSurfaceDC(empty, -3, 3));
  DeleteDC(empty);
}

}  // namespace

// An offscreen surface with a pixel format and a current OpenGL context, for the OpenGL tests.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "win/dc_image.h"
#include "win/gdi.h"
#include "win/wgl.h"

namespace qor::test {

inline PIXELFORMATDESCRIPTOR WindowDescriptor(DWORD extraFlags = 0) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | extraFlags;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 24;
  return pfd;
}

class GlSurfaceTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    dc_ = qor::win::CreateSurfaceDC(kSize, kSize);
    ASSERT_NE(dc_, nullptr);
    PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
    int format = ChoosePixelFormat(dc_, &pfd);
    ASSERT_NE(format, 0);
    ASSERT_TRUE(SetPixelFormat(dc_, format, &pfd));
    rc_ = wglCreateContext(dc_);
    ASSERT_NE(rc_, nullptr) << GetLastError();
    ASSERT_TRUE(wglMakeCurrent(dc_, rc_));
  }

  void TearDown() override {
    wglMakeCurrent(nullptr, nullptr);
    if (rc_ != nullptr) wglDeleteContext(rc_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }

  // Swaps and reads the published pixels back.
  qor::win::Image Publish() {
    EXPECT_TRUE(SwapBuffers(dc_));
    qor::win::Image image;
    EXPECT_TRUE(qor::win::CaptureDC(dc_, image));
    return image;
  }

  // The published pixel at OpenGL's window coordinates (origin at the bottom left).
  static COLORREF AtGl(const qor::win::Image& image, int x, int y) { return image.At(x, image.height - 1 - y); }

  HDC dc_ = nullptr;
  HGLRC rc_ = nullptr;
};

// Colour channels compared with a tolerance of a few steps (rasteriser rounding).
inline ::testing::AssertionResult Near(COLORREF actual, COLORREF expected, int tolerance = 2) {
  auto diff = [](int a, int b) { return a > b ? a - b : b - a; };
  if (diff(GetRValue(actual), GetRValue(expected)) <= tolerance &&
      diff(GetGValue(actual), GetGValue(expected)) <= tolerance &&
      diff(GetBValue(actual), GetBValue(expected)) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  char text[96];
  std::snprintf(text, sizeof text, "got RGB(%d, %d, %d), expected RGB(%d, %d, %d)", GetRValue(actual),
                GetGValue(actual), GetBValue(actual), GetRValue(expected), GetGValue(expected), GetBValue(expected));
  return ::testing::AssertionFailure() << text;
}

}  // namespace qor::test

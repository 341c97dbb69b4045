// A viewport over an offscreen surface of a given size, with a current OpenGL context: the camera and image tests
// draw into it without a window.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scene/gl_viewport.h"
#include "scene/matrix4x4.h"
#include "win/gdi.h"
#include "win/wgl.h"

namespace scene_test {

// The constructor only stores the size; Create makes the surface and the context. Both handles are
// released by the destructor.
class SurfaceViewport : public GLViewport {
 public:
  SurfaceViewport(int width, int height) : width_(width), height_(height) {}
  ~SurfaceViewport() override {
    // Unbinds only its own context, so another viewport's stays current. The context is then
    // deleted before the device context it was made on.
    if (wglGetCurrentContext() == renderingContext_) wglMakeCurrent(nullptr, nullptr);
    if (renderingContext_ != nullptr) wglDeleteContext(renderingContext_);
    if (deviceContext_ != nullptr) DeleteDC(deviceContext_);
  }

  // A failed step returns at once and leaves the handles made so far to the destructor. The pixel
  // format must be set before wglCreateContext, which needs one on the device context.
  bool Create() override {
    deviceContext_ = qor::win::CreateSurfaceDC(width_, height_);
    if (deviceContext_ == nullptr) return false;
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    const int format = ChoosePixelFormat(deviceContext_, &pfd);
    if (format == 0 || !SetPixelFormat(deviceContext_, format, &pfd)) return false;
    renderingContext_ = wglCreateContext(deviceContext_);
    if (renderingContext_ == nullptr) return false;
    MakeCurrent();
    UpdateViewport();
    return true;
  }
  bool IsValid() const override { return deviceContext_ != nullptr && renderingContext_ != nullptr; }
  // True means that the current context was switched. False also covers a context that is already
  // current, so it is not by itself an error.
  bool MakeCurrent() override {
    if (renderingContext_ == nullptr || wglGetCurrentContext() == renderingContext_) return false;
    return wglMakeCurrent(deviceContext_, renderingContext_) != FALSE;
  }
  void GetRect(LONG& left, LONG& right, LONG& top, LONG& bottom) const override {
    left = 0;
    top = 0;
    right = width_;
    bottom = height_;
  }

 private:
  int width_;
  int height_;
};

// Needs a current context and the name of a matrix, since sixteen doubles are written.
inline Matrix4x4 CurrentMatrix(GLenum which) {
  Matrix4x4 m;
  glGetDoublev(which, m.m);
  return m;
}

}  // namespace scene_test

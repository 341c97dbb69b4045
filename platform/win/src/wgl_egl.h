// Mesa's software renderer reached through EGL with no display: the EGL display, its one frame-buffer
// configuration and the pbuffers drawn into.
#pragma once

#include <EGL/egl.h>

#include <memory>

#include "win/types.h"

namespace qor::win::wgl {

class Display {
 public:
  // The process's display, made on first use: Mesa's software device (EGL_MESA_device_software) when EGL lists
  // it, else the surfaceless platform. Null when neither can be initialised.
  static std::shared_ptr<Display> Get();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  EGLDisplay handle() const { return handle_; }
  // RGBA 8-8-8-8, depth 24, stencil 8, pbuffers, desktop OpenGL.
  EGLConfig config() const { return config_; }

 private:
  Display() = default;
  static std::shared_ptr<Display> Open();
  EGLDisplay handle_ = EGL_NO_DISPLAY;
  EGLConfig config_ = nullptr;
};

// The context an OpenGLWarmUp makes ahead, once: EGL_NO_CONTEXT when none was made for this display (or it was
// taken already). Waits while a warm-up is still making it.
EGLContext TakeContextMadeAhead(const std::shared_ptr<Display>& display);

class Pbuffer {
 public:
  // Sizes below 1 become 1 (EGL has no empty surfaces).
  Pbuffer(std::shared_ptr<Display> display, LONG width, LONG height);
  ~Pbuffer();
  Pbuffer(const Pbuffer&) = delete;
  Pbuffer& operator=(const Pbuffer&) = delete;

  bool valid() const { return surface_ != EGL_NO_SURFACE; }
  EGLSurface surface() const { return surface_; }

 private:
  std::shared_ptr<Display> display_;
  EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace qor::win::wgl

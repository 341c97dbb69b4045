#include "wgl_egl.h"

#include <EGL/eglext.h>

#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QOR_LEAK_CHECKED 1
#endif
#ifdef QOR_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace qor::win::wgl {

namespace {

EGLDisplay SoftwareDeviceDisplay(PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay) {
  auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  auto queryDeviceString =
      reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
  if (queryDevices == nullptr || queryDeviceString == nullptr) return EGL_NO_DISPLAY;
  EGLDeviceEXT devices[16];
  EGLint count = 0;
  if (!queryDevices(16, devices, &count)) return EGL_NO_DISPLAY;
  for (EGLint i = 0; i < count; ++i) {
    const char* extensions = queryDeviceString(devices[i], EGL_EXTENSIONS);
    if (extensions != nullptr && std::strstr(extensions, "EGL_MESA_device_software") != nullptr) {
      return getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
    }
  }
  return EGL_NO_DISPLAY;
}

}  // namespace

std::shared_ptr<Display> Display::Open() {
#ifdef QOR_LEAK_CHECKED
  // The display lives as long as the process. What Mesa allocates while opening it is Mesa's own, and once its
  // vendor library is unloaded at exit the leak checker can no longer tell where that memory came from.
  __lsan::ScopedDisabler mesaOwnsItsDisplay;
#endif
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return nullptr;
  EGLDisplay candidates[2] = {SoftwareDeviceDisplay(getPlatformDisplay),
                              getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)};
  for (EGLDisplay display : candidates) {
    if (display == EGL_NO_DISPLAY) continue;
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) continue;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                 EGL_DEPTH_SIZE,   24,              EGL_STENCIL_SIZE,    8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (eglChooseConfig(display, attributes, &config, 1, &found) && found > 0 && eglBindAPI(EGL_OPENGL_API)) {
      std::shared_ptr<Display> result(new Display());
      result->handle_ = display;
      result->config_ = config;
      return result;
    }
    eglTerminate(display);
  }
  return nullptr;
}

std::shared_ptr<Display> Display::Get() {
  static std::shared_ptr<Display> display = Open();
  return display;
}

// The display is not terminated: that would unload Mesa's driver while the process still runs its exit handlers,
// and memory Mesa keeps to itself could then no longer be told apart from ours by the leak checker.
Display::~Display() {
  eglMakeCurrent(handle_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglReleaseThread();
}

Pbuffer::Pbuffer(std::shared_ptr<Display> display, LONG width, LONG height) : display_(std::move(display)) {
  const EGLint attributes[] = {EGL_WIDTH, width < 1 ? 1 : width, EGL_HEIGHT, height < 1 ? 1 : height, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display_->handle(), display_->config(), attributes);
}

Pbuffer::~Pbuffer() {
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_->handle(), surface_);
}

}  // namespace qor::win::wgl

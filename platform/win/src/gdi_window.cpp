// The device contexts of windows and the screen's.
#include <unordered_map>

#include "gdi_dc.h"
#include "wgl_context.h"
#include "win/gdi_window.h"
#include "win/screen.h"
#include "win/window.h"

namespace qor::win {

namespace {

// Each window's own device context, by window.
std::unordered_map<HWND, HDC>& WindowDCs() {
  static std::unordered_map<HWND, HDC> map;
  return map;
}

}  // namespace

// A window has one device context: a repeated call resizes the one it has and returns the same
// handle. The mutex has to allow nested locking by one thread, because ResizeWindowDC takes it
// again under this lock. Sizes of zero are accepted, negative ones are refused.
HDC CreateWindowDC(HWND window, int width, int height) {
  gdi::Lock lock(gdi::Mutex());
  if (window == nullptr || width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto it = WindowDCs().find(window);
  if (it != WindowDCs().end()) {
    ResizeWindowDC(window, width, height);
    return it->second;
  }
  auto dc = std::make_unique<gdi::Dc>(gdi::DcKind::Window, width, height);
  dc->window = window;
  dc->recording = true;
  dc->surface = std::make_shared<wgl::Surface>(width, height);
  // The moved pointer hands the context over, so the map below keeps just its handle.
  HDC handle = gdi::AddDc(std::move(dc));
  WindowDCs().emplace(window, handle);
  return handle;
}

// Unknown windows and negative sizes fail with ERROR_INVALID_PARAMETER. An unchanged size succeeds
// early and leaves the surface alone.
bool ResizeWindowDC(HWND window, int width, int height) {
  gdi::Lock lock(gdi::Mutex());
  auto it = WindowDCs().find(window);
  if (it == WindowDCs().end() || width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  gdi::Dc* dc = gdi::FindDc(it->second);
  if (dc == nullptr) return false;
  if (dc->width == width && dc->height == height) return true;
  dc->width = width;
  dc->height = height;
  dc->surface->Resize(width, height);
  // Called last, when both the context and its surface already have the new size.
  wgl::SurfaceResized(it->second);
  return true;
}

void DestroyWindowDC(HWND window) {
  gdi::Lock lock(gdi::Mutex());
  auto it = WindowDCs().find(window);
  if (it == WindowDCs().end()) return;
  gdi::RemoveDc(it->second);
  WindowDCs().erase(it);
}

// The context is made on the first call with the screen size of that moment, and later calls
// return the same handle.
HDC ScreenDC() {
  gdi::Lock lock(gdi::Mutex());
  static HDC screen = [] {
    ScreenSettings s = GetScreenSettings();
    auto dc = std::make_unique<gdi::Dc>(gdi::DcKind::Screen, s.width, s.height);
    dc->recording = true;
    return gdi::AddDc(std::move(dc));
  }();
  return screen;
}

}  // namespace qor::win

// The handle is the window's shared context, not a fresh one, so drawing state set through it is
// still there at the next GetDC.
HDC GetDC(HWND window) {
  if (window == nullptr || window == GetDesktopWindow()) return qor::win::ScreenDC();
  qor::win::gdi::Lock lock(qor::win::gdi::Mutex());
  auto it = qor::win::WindowDCs().find(window);
  if (it == qor::win::WindowDCs().end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return it->second;
}

HDC GetWindowDC(HWND window) { return GetDC(window); }

// Nothing is freed or counted here. The result tells whether the handle is the screen's, whatever
// the window, or the given window's own.
int ReleaseDC(HWND window, HDC dc) {
  if (dc == nullptr) return 0;
  if (dc == qor::win::ScreenDC()) return 1;
  qor::win::gdi::Lock lock(qor::win::gdi::Mutex());
  auto it = qor::win::WindowDCs().find(window);
  return it != qor::win::WindowDCs().end() && it->second == dc ? 1 : 0;
}

HWND WindowFromDC(HDC handle) {
  qor::win::gdi::Lock lock(qor::win::gdi::Mutex());
  qor::win::gdi::Dc* dc = qor::win::gdi::FindDc(handle);
  return dc != nullptr ? dc->window : nullptr;
}

// Rendering contexts, making them current, sharing and swapping, over EGL pbuffers.
#include "wgl_context.h"

#include <GL/gl.h>

#include <cstring>
#include <thread>
#include <vector>

#include "gdi_dc.h"
#include "gdi_record.h"
#include "wgl_egl.h"
#include "win/wgl.h"

namespace qor::win::wgl {

namespace {

// Provides OpenGL rendering contexts for device contexts that have a surface. Drawing goes into an
// off-screen EGL pbuffer of the surface's size, and SwapBuffers copies the finished picture into
// the surface's pixels. A context is created for a pixel format, then made current through Bind,
// which ties it to a surface and its pbuffer. Generation numbers show when a surface was resized
// and its pbuffer no longer fits. The public calls that touch contexts hold gdi::Mutex, while the
// current context is kept per thread.
struct GlContext : gdi::Object {
  static constexpr gdi::Kind kKind = gdi::Kind::GlContext;
  GlContext() : Object(kKind) {}
  ~GlContext() override {
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display->handle(), context);
  }

  // Shared, so the display is still there when the destructor hands the context back to EGL.
  std::shared_ptr<Display> display;
  EGLContext context = EGL_NO_CONTEXT;
  int pixelFormat = 0;
  // Set by the first successful Bind and never cleared; wglShareLists relies on it.
  bool everCurrent = false;
  bool current = false;
  // Means something only while current is true.
  std::thread::id thread;
  HDC dc = nullptr;  // the device context it is current with, null once that one is gone
  std::shared_ptr<Surface> surface;
  // The context holds its own reference, so the pbuffer it draws into survives when the surface
  // gets a new one. The generation beside it tells SwapBuffers whether the two still agree.
  std::shared_ptr<Pbuffer> pbuffer;
  unsigned pbufferGeneration = 0;
};

// The calling thread's current context.
thread_local HGLRC currentContext = nullptr;

GlContext* FindContext(HGLRC handle) {
  auto* context = gdi::Find<GlContext>(handle);
  if (context == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return context;
}

// EGL releases a context only on the thread where it is current, so the EGL call is made just
// there. In other cases only the fields are cleared.
void Unbind(GlContext& context) {
  if (context.current && context.thread == std::this_thread::get_id()) {
    eglMakeCurrent(context.display->handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    currentContext = nullptr;
  }
  context.current = false;
  context.dc = nullptr;
  context.surface.reset();
  context.pbuffer.reset();
}

// Makes the context current on this thread with the surface, making the surface's pbuffer anew after a resize.
bool Bind(HGLRC handle, GlContext& context, HDC dc, const std::shared_ptr<Surface>& surface) {
  if (!surface->pbuffer || surface->pbufferGeneration != surface->generation) {
    auto pbuffer = std::make_shared<Pbuffer>(context.display, surface->pixels.width(), surface->pixels.height());
    // Tested before it is stored, so after a failure the surface still has its former pbuffer and
    // generation.
    if (!pbuffer->valid()) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    surface->pbuffer = pbuffer;
    surface->pbufferGeneration = surface->generation;
  }
  eglBindAPI(EGL_OPENGL_API);
  EGLSurface s = surface->pbuffer->surface();
  if (!eglMakeCurrent(context.display->handle(), s, s, context.context)) {
    // EGL_BAD_ACCESS means that the context is current on another thread, which is reported as
    // busy.
    SetLastError(eglGetError() == EGL_BAD_ACCESS ? ERROR_BUSY : ERROR_INVALID_HANDLE);
    return false;
  }
  // The record changes only once EGL has accepted the binding, so a failed call leaves the fields
  // as they were.
  context.current = true;
  context.everCurrent = true;
  context.thread = std::this_thread::get_id();
  context.dc = dc;
  context.surface = surface;
  context.pbuffer = surface->pbuffer;
  context.pbufferGeneration = surface->pbufferGeneration;
  currentContext = handle;
  return true;
}

GlContext* CurrentOnThisThread() {
  if (currentContext == nullptr) return nullptr;
  auto* context = gdi::Find<GlContext>(currentContext);
  // The thread keeps only a handle, so it is checked against the object's own record. One that no
  // longer fits is forgotten, and the thread then counts as having no current context.
  if (context == nullptr || !context->current || context->thread != std::this_thread::get_id()) {
    currentContext = nullptr;
    return nullptr;
  }
  return context;
}

EGLContext MakeEglContext(Display& display, EGLContext share) {
  // EGL keeps the chosen API per thread and starts with OpenGL ES, so desktop OpenGL must be
  // selected on this thread before the context is created.
  eglBindAPI(EGL_OPENGL_API);
  return eglCreateContext(display.handle(), display.config(), share, nullptr);
}

}  // namespace

void SurfaceGoing(HDC dc) {
  gdi::Objects().ForEach(gdi::Kind::GlContext, [dc](void*, gdi::Object& object) {
    auto& context = static_cast<GlContext&>(object);
    if (context.dc != dc) return;
    // A context current on another thread cannot be released from here, so it only loses its
    // device context. SwapBuffers can no longer match it to a live one.
    if (context.current && context.thread != std::this_thread::get_id()) {
      context.dc = nullptr;  // keeps its pbuffer until it is made current again
    } else {
      Unbind(context);
    }
  });
}

void SurfaceResized(HDC dc) {
  gdi::Objects().ForEach(gdi::Kind::GlContext, [dc](void* handle, gdi::Object& object) {
    auto& context = static_cast<GlContext&>(object);
    // Only the calling thread's context can be bound again here. One on another thread keeps its
    // old pbuffer until its own SwapBuffers notices the newer generation.
    if (context.dc == dc && context.current && context.thread == std::this_thread::get_id()) {
      std::shared_ptr<Surface> surface = context.surface;
      Bind(static_cast<HGLRC>(handle), context, dc, surface);
    }
  });
}

}  // namespace qor::win::wgl

using namespace qor::win;
using namespace qor::win::wgl;

HGLRC wglCreateContext(HDC handle) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  if (dc == nullptr) return nullptr;
  // The context takes over the pixel format, so one must have been set on the device context
  // before.
  if (!dc->HasSurface() || dc->pixelFormat == 0) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  std::shared_ptr<Display> display = Display::Get();
  if (!display) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  auto context = std::make_unique<GlContext>();
  context->display = display;
  context->pixelFormat = dc->pixelFormat;
  context->context = TakeContextMadeAhead(display);
  // Makes a context on the spot when none was ready. It shares with no other; wglShareLists may
  // replace it later.
  if (context->context == EGL_NO_CONTEXT) context->context = MakeEglContext(*display, EGL_NO_CONTEXT);
  if (context->context == EGL_NO_CONTEXT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return static_cast<HGLRC>(gdi::Objects().Add(std::move(context)));
}

BOOL wglDeleteContext(HGLRC handle) {
  gdi::Lock lock(gdi::Mutex());
  GlContext* context = FindContext(handle);
  if (context == nullptr) return FALSE;
  // EGL cannot release it from this thread, so the call is refused and the context stays usable
  // over there.
  if (context->current && context->thread != std::this_thread::get_id()) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  // Unbinding first clears this thread's handle, so that it does not name a removed object.
  Unbind(*context);
  gdi::Objects().Remove(handle);
  return TRUE;
}

BOOL wglMakeCurrent(HDC dcHandle, HGLRC handle) {
  gdi::Lock lock(gdi::Mutex());
  GlContext* previous = CurrentOnThisThread();
  if (handle == nullptr) {
    if (previous != nullptr) Unbind(*previous);
    return TRUE;
  }
  GlContext* context = FindContext(handle);
  if (context == nullptr) return FALSE;
  gdi::Dc* dc = gdi::FindDc(dcHandle);
  if (dc == nullptr) return FALSE;
  // A context works with any surface that has the pixel format it was created for, not only with
  // the one it was created from.
  if (!dc->HasSurface() || dc->pixelFormat != context->pixelFormat) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  if (context->current && context->thread != std::this_thread::get_id()) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  // The previous context is let go before the new one is bound. If Bind then fails, it is not
  // restored and the thread ends up with no current context. Making the same context current again
  // skips this step.
  if (previous != nullptr && previous != context) Unbind(*previous);
  if (!Bind(handle, *context, dcHandle, dc->surface)) {
    Unbind(*context);
    return FALSE;
  }
  return TRUE;
}

HGLRC wglGetCurrentContext() {
  gdi::Lock lock(gdi::Mutex());
  return CurrentOnThisThread() != nullptr ? currentContext : nullptr;
}

HDC wglGetCurrentDC() {
  gdi::Lock lock(gdi::Mutex());
  GlContext* context = CurrentOnThisThread();
  return context != nullptr ? context->dc : nullptr;
}

BOOL wglShareLists(HGLRC first, HGLRC second) {
  gdi::Lock lock(gdi::Mutex());
  GlContext* source = FindContext(first);
  GlContext* target = FindContext(second);
  if (source == nullptr || target == nullptr) return FALSE;
  if (source == target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Sharing replaces the target's EGL context with a new one, and whatever had been created in the
  // old one would be lost. So it is allowed only before the first use.
  if (target->everCurrent) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  // Made before the old one is destroyed, so that a failure leaves the target as it was.
  EGLContext shared = MakeEglContext(*target->display, source->context);
  if (shared == EGL_NO_CONTEXT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  eglDestroyContext(target->display->handle(), target->context);
  target->context = shared;
  return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
  if (name == nullptr) return nullptr;
  return reinterpret_cast<PROC>(eglGetProcAddress(name));
}

BOOL SwapBuffers(HDC handle) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  if (dc == nullptr) return FALSE;
  dc->Record("SwapBuffers");
  GlContext* context = CurrentOnThisThread();
  // Only the surface the calling thread's context is bound to can be swapped.
  if (!dc->HasSurface() || context == nullptr || context->surface != dc->surface) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Surface& surface = *dc->surface;
  // Bind takes the handle from wglGetCurrentContext, which locks gdi::Mutex a second time on this
  // thread. The surface's pixels stay untouched by this swap.
  if (context->pbufferGeneration != surface.generation) {
    // Resized since the context was bound: what was drawn has the old size; draw into the new one from now on.
    return Bind(wglGetCurrentContext(), *context, handle, dc->surface) ? TRUE : FALSE;
  }
  LONG w = surface.pixels.width();
  LONG h = surface.pixels.height();
  if (w <= 0 || h <= 0) return TRUE;
  std::vector<BYTE> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  GLint readBuffer = GL_BACK;
  // The read buffer is not part of the client state pushed below, so it is saved and put back by
  // hand. The program finds its own settings unchanged afterwards.
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // These settings make glReadPixels write rows without gaps, just as the buffer is sized. A width
  // of 5 gives 20 bytes a row, which an alignment of 4 does not pad.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glPopClientAttrib();
  // OpenGL's rows run bottom up; the surface's top down.
  size_t rowBytes = static_cast<size_t>(w) * 4;
  for (LONG y = 0; y < h; ++y) {
    // Turns the picture over: with a height of 3, surface row 0 comes from OpenGL's row 2, row 1
    // from row 1 and row 2 from row 0.
    std::memcpy(surface.pixels.Row(y), rows.data() + static_cast<size_t>(h - 1 - y) * rowBytes, rowBytes);
  }
  return TRUE;
}

namespace qor::win {

HDC CreateSurfaceDC(int width, int height) {
  gdi::Lock lock(gdi::Mutex());
  // A size of zero is allowed; SwapBuffers then succeeds without copying anything.
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_unique<gdi::Dc>(gdi::DcKind::Surface, width, height);
  dc->recording = true;
  dc->surface = std::make_shared<Surface>(width, height);
  return gdi::AddDc(std::move(dc));
}

bool ResizeSurfaceDC(HDC handle, int width, int height) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  if (dc == nullptr || dc->dcKind != gdi::DcKind::Surface || width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  dc->width = width;
  dc->height = height;
  dc->surface->Resize(width, height);
  // Comes after Resize, because Bind takes the size of the new pbuffer from the surface's pixels.
  SurfaceResized(handle);
  return true;
}

}  // namespace qor::win

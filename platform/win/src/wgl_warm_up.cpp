// Opening the OpenGL display and making a rendering context ahead, on a thread of their own.
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "wgl_egl.h"
#include "win/wgl.h"

namespace qor::win::wgl {

namespace {

// The one warm-up at a time: its thread, whether it is still making the context, and the context it made.
struct WarmUp {
  std::mutex mutex;
  std::condition_variable done;
  std::thread thread;
  bool running = false;
  bool making = false;
  std::shared_ptr<Display> display;
  EGLContext context = EGL_NO_CONTEXT;
};

WarmUp& State() {
  static WarmUp state;
  return state;
}

void MakeAhead() {
  std::shared_ptr<Display> display = Display::Get();
  EGLContext context = EGL_NO_CONTEXT;
  if (display) {
    eglBindAPI(EGL_OPENGL_API);
    context = eglCreateContext(display->handle(), display->config(), EGL_NO_CONTEXT, nullptr);
    // Made current once with no surface and let go again: the GL dispatch fills its table of the driver's functions
    // (once per process) here. With no surface the context's viewport and buffers are still set by the first
    // surface it is made current with.
    if (context != EGL_NO_CONTEXT &&
        eglMakeCurrent(display->handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE) {
      eglMakeCurrent(display->handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
  }
  // The thread's own EGL state goes now; the context stays, current nowhere, for the thread that takes it.
  eglReleaseThread();
  WarmUp& state = State();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.display = display;
    state.context = context;
    state.making = false;
  }
  state.done.notify_all();
}

}  // namespace

EGLContext TakeContextMadeAhead(const std::shared_ptr<Display>& display) {
  WarmUp& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  state.done.wait(lock, [&state] { return !state.making; });
  if (state.context == EGL_NO_CONTEXT || state.display != display) return EGL_NO_CONTEXT;
  const EGLContext context = state.context;
  state.context = EGL_NO_CONTEXT;
  return context;
}

}  // namespace qor::win::wgl

namespace qor::win {

OpenGLWarmUp::OpenGLWarmUp() {
  wgl::WarmUp& state = wgl::State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.running) return;
  state.running = true;
  state.making = true;
  try {
    state.thread = std::thread(wgl::MakeAhead);
  } catch (const std::system_error&) {
    // No thread to be had: the context is made on the spot, as without a warm-up.
    state.running = false;
    state.making = false;
    return;
  }
  started_ = true;
}

OpenGLWarmUp::~OpenGLWarmUp() {
  if (!started_) return;
  wgl::WarmUp& state = wgl::State();
  state.thread.join();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.context != EGL_NO_CONTEXT) eglDestroyContext(state.display->handle(), state.context);
  state.context = EGL_NO_CONTEXT;
  state.display.reset();
  state.running = false;
}

}  // namespace qor::win

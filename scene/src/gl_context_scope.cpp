#include "scene/gl_context_scope.h"

#include "scene/gl_viewport.h"
#include "win/wgl.h"

GLContextScope::GLContextScope(HDC dc, HGLRC context) {
  if (context == nullptr) return;
  previousContext_ = wglGetCurrentContext();
  if (previousContext_ == context) {
    current_ = true;
    return;
  }
  previousDc_ = wglGetCurrentDC();
  current_ = wglMakeCurrent(dc, context) != FALSE;
  // A failed switch may still have let go of the caller's context: it is given back all the same.
  switched_ = current_ || wglGetCurrentContext() != previousContext_;
}

GLContextScope::GLContextScope(const GLViewport* viewport)
    : GLContextScope(viewport != nullptr ? viewport->GetDeviceContext() : nullptr,
                     viewport != nullptr ? viewport->GetRenderingContext() : nullptr) {}

GLContextScope::~GLContextScope() {
  if (!switched_) return;
  // The caller's context may have gone meanwhile (or its device context): the thread is then left with none.
  if (previousContext_ == nullptr || !wglMakeCurrent(previousDc_, previousContext_)) wglMakeCurrent(nullptr, nullptr);
}

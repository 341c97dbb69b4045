#include "scene/gl_viewport.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scene/gl_context_scope.h"
#include "scene/gl_object_init.h"
#include "win/dc_image.h"
#include "win/wgl.h"

GLClass* GLViewport::GetClass() const { return ClassRecord(); }

GLClass* GLViewport::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLViewport); }

double GLViewport::GetAspect() const {
  LONG width = 0;
  LONG height = 0;
  GetSize(width, height);
  if (width == 0 || height == 0) return 1.0;
  return static_cast<double>(width) / static_cast<double>(height);
}

double GLViewport::GetLongSideRatio(bool& widthIsLonger) const {
  LONG width = 0;
  LONG height = 0;
  GetSize(width, height);
  widthIsLonger = false;
  if (width == 0 || height == 0) return 1.0;
  if (width > height) {
    widthIsLonger = true;
    return static_cast<double>(width) / static_cast<double>(height);
  }
  return static_cast<double>(height) / static_cast<double>(width);
}

void GLViewport::SetRect(LONG left, LONG right, LONG top, LONG bottom) {
  left_ = left;
  right_ = right;
  top_ = top;
  bottom_ = bottom;
  wholeWindow_ = false;
  UpdateViewport();
}

void GLViewport::GetSize(LONG& width, LONG& height) const {
  LONG left = 0;
  LONG right = 0;
  LONG top = 0;
  LONG bottom = 0;
  GetRect(left, right, top, bottom);
  width = std::max<LONG>(right - left, 0);
  height = std::max<LONG>(bottom - top, 0);
}

void GLViewport::UpdateViewport() {
  LONG left = 0;
  LONG right = 0;
  LONG top = 0;
  LONG bottom = 0;
  GetRect(left, right, top, bottom);
  MakeCurrent();
  glViewport(left, top, std::max<LONG>(right - left, 0), std::max<LONG>(bottom - top, 0));
  sizeChanged_ = true;
}

bool GLViewport::SaveImage(LONG x0, LONG x1, LONG y0, LONG y1, const char* path) {
  const std::int64_t width = static_cast<std::int64_t>(x1) - x0;
  const std::int64_t height = static_cast<std::int64_t>(y1) - y0;
  // Rows of the file are padded to 4 bytes; the whole file must stay within the 32-bit sizes of its header.
  const std::int64_t stride = (3 * width + 3) / 4 * 4;
  if (path == nullptr || width <= 0 || height <= 0 || height > (0xFFFFFFFFll - 54) / stride) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // The picture is this viewport's, as it is looked at: a frame its window left to make when looked at is made first;
  // then it is read in its own context, whichever is current.
  if (deviceContext_ != nullptr) qor::win::MakeDeferredFrame(deviceContext_);
  GLContextScope scope(this);
  if (wglGetCurrentContext() == nullptr || (renderingContext_ != nullptr && !scope.IsCurrent())) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  std::vector<unsigned char> rows(static_cast<std::size_t>(stride * height));
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x0, y0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB, GL_UNSIGNED_BYTE,
               rows.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);

  // OpenGL's rows run bottom to top; the picture's run top to bottom.
  qor::win::Image image;
  image.width = static_cast<LONG>(width);
  image.height = static_cast<LONG>(height);
  image.pixels.reserve(static_cast<std::size_t>(width * height));
  for (std::int64_t row = height - 1; row >= 0; --row) {
    const unsigned char* pixel = rows.data() + row * stride;
    for (std::int64_t x = 0; x < width; ++x, pixel += 3) image.pixels.push_back(RGB(pixel[0], pixel[1], pixel[2]));
  }
  return qor::win::SaveBmp(image, path);
}

void GLViewport::SetClearColor(float r, float g, float b, float a) {
  clearColor_[0] = r;
  clearColor_[1] = g;
  clearColor_[2] = b;
  clearColor_[3] = a;
  ApplyClearColor();
}

void GLViewport::GetClearColor(float& r, float& g, float& b, float& a) const {
  r = clearColor_[0];
  g = clearColor_[1];
  b = clearColor_[2];
  a = clearColor_[3];
}

void GLViewport::ApplyClearColor() const {
  // Into this viewport's context: set while another preview's is current, it would change that one's colour.
  GLContextScope scope(this);
  if (renderingContext_ != nullptr && !scope.IsCurrent()) return;
  glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
}

bool GLViewport::TakeSizeChanged() {
  const bool changed = sizeChanged_;
  sizeChanged_ = false;
  return changed;
}

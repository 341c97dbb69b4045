#include "scene/gl_viewport.h"

#include <GL/gl.h>

#include <algorithm>

#include "scene/gl_object_init.h"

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

bool GLViewport::SaveImage(LONG, LONG, LONG, LONG, const char*) { return false; }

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
  glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
}

bool GLViewport::TakeSizeChanged() {
  const bool changed = sizeChanged_;
  sizeChanged_ = false;
  return changed;
}

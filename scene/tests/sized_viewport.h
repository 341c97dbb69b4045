// A viewport with a rectangle and no drawing surface: the scene's sizing (pixel size, markers, arrows) without
// OpenGL.
#pragma once

#include "scene/gl_viewport.h"

namespace scene_test {

class SizedViewport : public GLViewport {
 public:
  SizedViewport(LONG width, LONG height) : width_(width), height_(height) {}
  bool Create() override { return true; }
  bool IsValid() const override { return true; }
  bool MakeCurrent() override { return false; }
  void GetRect(LONG& left, LONG& right, LONG& top, LONG& bottom) const override {
    left = 0;
    top = 0;
    right = width_;
    bottom = height_;
  }

 private:
  LONG width_;
  LONG height_;
};

}  // namespace scene_test

/*
 * Owns one OpenGL display list and remembers the context it was made in, because Call replays it
 * only there and Delete switches back there first. BeginCompile drops the old list before
 * recording a new one.
 */
#include "scene/gl_display_list.h"

#include <GL/gl.h>

#include "scene/gl_context_scope.h"
#include "win/wgl.h"

bool GLDisplayList::BeginCompile() {
  Delete();
  HGLRC context = wglGetCurrentContext();
  if (context == nullptr) return false;
  name_ = glGenLists(1);
  if (name_ == 0) return false;
  context_ = context;
  dc_ = wglGetCurrentDC();
  // The commands also run while being recorded, so this pass draws too.
  glNewList(name_, GL_COMPILE_AND_EXECUTE);
  return true;
}

void GLDisplayList::EndCompile() {
  if (name_ != 0) glEndList();
}

bool GLDisplayList::Call() const {
  if (!IsMadeHere()) return false;
  glCallList(name_);
  return true;
}

void GLDisplayList::Delete() {
  if (name_ == 0) return;
  {
    GLContextScope scope(dc_, context_);
    if (scope.IsCurrent()) glDeleteLists(name_, 1);
  }
  name_ = 0;
  dc_ = nullptr;
  context_ = nullptr;
}

bool GLDisplayList::IsMadeHere() const { return name_ != 0 && wglGetCurrentContext() == context_; }

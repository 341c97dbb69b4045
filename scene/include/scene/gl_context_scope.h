// Makes one rendering context current on this thread for as long as the object lives, then gives the thread back
// the context (and device context) that was current before, or none when none was. Several previews on one thread
// each draw, pick and free their display lists in their own context this way, whatever the caller left current.
//
// A null context, or one that cannot be made current (deleted, or its device context gone), switches nothing:
// IsCurrent then answers whether the wanted context happens to be current, which it is not.
#pragma once

#include "win/types.h"

class GLViewport;

class GLContextScope {
 public:
  GLContextScope(HDC dc, HGLRC context);
  // The viewport's device and rendering contexts; a null viewport switches nothing.
  explicit GLContextScope(const GLViewport* viewport);
  ~GLContextScope();
  GLContextScope(const GLContextScope&) = delete;
  GLContextScope& operator=(const GLContextScope&) = delete;

  // The wanted context is current on this thread.
  bool IsCurrent() const { return current_; }

 private:
  HDC previousDc_ = nullptr;
  HGLRC previousContext_ = nullptr;
  bool switched_ = false;
  bool current_ = false;
};

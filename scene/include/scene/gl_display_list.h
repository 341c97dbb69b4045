// One OpenGL display list and the rendering context it was made in. A list name means something only in its own
// context: another context has lists of the same names, so a list is called only where it was made and freed in
// its own context, made current for the while when another one is current.
//
// Ownership: the object owns its list and frees it when destroyed. It is not copied.
#pragma once

#include "win/types.h"

class GLDisplayList {
 public:
  GLDisplayList() = default;
  ~GLDisplayList() { Delete(); }
  GLDisplayList(const GLDisplayList&) = delete;
  GLDisplayList& operator=(const GLDisplayList&) = delete;

  // Frees the previous list, makes a new one in the current context and opens it in compile-and-execute mode.
  // False, with nothing opened, when no context is current or it has no list name to give.
  bool BeginCompile();
  // Closes the list opened by BeginCompile.
  void EndCompile();
  // Calls the list when it was made in the current context; false when there is none here.
  bool Call() const;
  // Frees the list in its own context. A list whose context has gone went with it: nothing is left to free.
  void Delete();

  // A list exists and was made in the context current now.
  bool IsMadeHere() const;
  // The list's name; 0 when there is none.
  unsigned int GetName() const { return name_; }

 private:
  unsigned int name_ = 0;
  HDC dc_ = nullptr;         // the device context the list's context was current with when the list was made
  HGLRC context_ = nullptr;  // the context the list was made in
};

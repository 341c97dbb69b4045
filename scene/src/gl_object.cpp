/*
 * Base of the scene objects, holding the owner and the suppressed flag.
 */
#include "scene/gl_object.h"

#include "scene/gl_object_init.h"

GLClass* GLObject::GetClass() const { return ClassRecord(); }

void GLObject::SetOwner(GLScene* owner) { owner_ = owner; }

void GLObject::OnSuppress(bool) {}

void GLObject::Suppress(bool suppressed) {
  if (suppressed) {
    flags_ |= kSuppressed;
  } else {
    flags_ &= ~kSuppressed;
  }
  // Called after the flag changes, so an override sees the new state.
  OnSuppress(suppressed);
}

GLClass* GLObject::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLObject); }

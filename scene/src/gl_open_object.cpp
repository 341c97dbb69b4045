/*
 * Holds a read or write lock on a synchronized object for the life of a scope: Open takes it once,
 * and Close or the destructor gives it back.
 */
#include "scene/gl_open_object.h"

#include "scene/gl_synchronized_object.h"

GLOpenObject::GLOpenObject(const GLSynchronizedObject* object) : object_(object) {}

GLOpenObject::~GLOpenObject() { Close(); }

GLOpenObject::Result GLOpenObject::Open(Mode mode) {
  if (object_ == nullptr) return Result::kNoObject;
  if (mode_ == Mode::kRead) return Result::kAlreadyReading;
  if (mode_ == Mode::kWrite) return Result::kAlreadyWriting;
  switch (mode) {
    case Mode::kRead:
      tookWriterLock_ = object_->BeginRead();
      break;
    case Mode::kWrite:
      object_->BeginWrite();
      break;
    case Mode::kNotOpen:
      return Result::kNoObject;
  }
  // Set only once the lock is held: if BeginRead or BeginWrite throws, mode_ stays kNotOpen and
  // Close ends nothing.
  mode_ = mode;
  return Result::kOpened;
}

void GLOpenObject::Close() {
  switch (mode_) {
    case Mode::kRead:
      object_->EndRead(tookWriterLock_);
      break;
    case Mode::kWrite:
      object_->EndWrite();
      break;
    case Mode::kNotOpen:
      return;
  }
  tookWriterLock_ = false;
  mode_ = Mode::kNotOpen;
}

/*
 * Supplies the default behaviour of scene entities. Render and RenderForPick skip suppressed or
 * hidden ones, then hand the owner's material library to Draw or DrawForPick, which derived
 * classes override.
 */
#include "scene/gl_entity.h"

#include "scene/gl_object_init.h"
#include "scene/gl_scene.h"

GLClass* GLEntity::GetClass() const { return ClassRecord(); }

GLClass* GLEntity::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLEntity); }

void GLEntity::DrawForPick(int drawMode, GLMatLib* matLib) { Draw(drawMode, matLib); }

// Puts nothing in the stream, so a derived class can call it first without shifting its own data.
bool GLEntity::Write(GLIstream&) const { return true; }

bool GLEntity::Read(GLIstream&) { return true; }

std::int32_t GLEntity::SetHighlight(bool highlight) {
  flags_ = highlight ? (flags_ | kHighlighted) : (flags_ & ~kHighlighted);
  return flags_;
}

std::int32_t GLEntity::SetHidden(bool hidden) {
  flags_ = hidden ? (flags_ | kHidden) : (flags_ & ~kHidden);
  return flags_;
}

void GLEntity::Transform(const Matrix4x4&) {}

void GLEntity::Render(int drawMode) {
  if ((flags_ & (kSuppressed | kHidden)) != 0) return;
  Draw(drawMode, OwnerMatLib());
}

void GLEntity::RenderForPick(int drawMode) {
  if ((flags_ & (kSuppressed | kHidden)) != 0) return;
  DrawForPick(drawMode, OwnerMatLib());
}

GLMatLib* GLEntity::OwnerMatLib() const { return owner_ != nullptr ? &owner_->GetMatLib() : nullptr; }

// Without an owner the size is 1, which leaves a length scaled by it unchanged.
double GLEntity::OwnerPixelSize() const { return owner_ != nullptr ? owner_->GetPixelSize() : 1.0; }

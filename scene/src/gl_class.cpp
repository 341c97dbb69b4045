/*
 * Describes a class at run time by its name, its parent's name, its library and a factory for its
 * objects. RegisterClass makes a record and passes it to a hierarchy, which owns it from then on.
 * The parent, sibling and child links are set by the hierarchy's Build, so walking them, as
 * IsDerivedFrom does, depends on that having run.
 */
#include "scene/gl_class.h"

#include <cstring>

#include "scene/gl_class_hierarchy.h"
#include "scene/gl_exception.h"
#include "scene/gl_object_init.h"
#include "win/message_box.h"

namespace {

// Keeps null apart from an empty string, so that TextOf can answer null again.
std::optional<std::string> CopyOf(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// The pointer belongs to the stored string and lasts no longer than the record.
const char* TextOf(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

}  // namespace

GLClass::GLClass(const char* name, const char* parentName, const char* libraryName, GLFactory factory) {
  if (name == nullptr) throw GLException(GLException::kBadClass);
  // Only the root may be without a parent.
  if (parentName == nullptr && std::strcmp(name, "GLObject") != 0) throw GLException(GLException::kBadClass);
  name_ = CopyOf(name);
  parentName_ = CopyOf(parentName);
  libraryName_ = CopyOf(libraryName);
  factory_ = factory;
}

GLClass* GLClass::GetClass() const { return ClassRecord(); }

bool GLClass::Write(GLIstream&) const { return false; }

bool GLClass::Read(GLIstream&) { return false; }

std::unique_ptr<GLObject> GLClass::CreateObject() const {
  // A class without a factory counts as abstract and creates nothing.
  if (factory_ == nullptr) return nullptr;
  return factory_();
}

const char* GLClass::GetLibraryName() const { return TextOf(libraryName_); }

const char* GLClass::GetName() const { return TextOf(name_); }

const char* GLClass::GetParentName() const { return TextOf(parentName_); }

bool GLClass::IsDerivedFrom(const GLClass* other) const {
  if (other == nullptr || !other->name_) return false;
  // Starts at this record and compares names, not addresses, so a class counts as derived from
  // itself.
  for (const GLClass* c = this; c != nullptr; c = c->parent_) {
    if (c->name_ && *c->name_ == *other->name_) return true;
  }
  return false;
}

bool GLClass::IsAbstract() const { return factory_ == nullptr; }

GLClass* GLClass::GetParent() const { return parent_; }

GLClass* GLClass::GetNextSibling() const { return nextSibling_; }

GLClass* GLClass::GetFirstChild() const { return firstChild_; }

GLClass* GLClass::RegisterClass(const char* name, const char* parentName, const char* libraryName,
                                GLFactory factory) {
  return RegisterClass(GLClassHierarchy::Instance, name, parentName, libraryName, factory);
}

GLClass* GLClass::RegisterClass(GLClassHierarchy& hierarchy, const char* name, const char* parentName,
                                const char* libraryName, GLFactory factory) {
  try {
    // A GLException from the constructor or from Add is shown as a warning and answered with null;
    // the record is freed if Add throws.
    return hierarchy.Add(std::make_unique<GLClass>(name, parentName, libraryName, factory));
  } catch (const GLException& e) {
    e.Show(nullptr, MB_ICONWARNING);
    return nullptr;
  }
}

GLClass* GLClass::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLClass); }

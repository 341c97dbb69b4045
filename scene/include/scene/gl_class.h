// The run-time class record: one per registered class of the scene library, with the class's name, its parent's
// name, the library it belongs to and a factory that makes an object of the class. Records are linked into a tree
// (parent, first child, next sibling) by GLClassHierarchy::Build.
//
// Ownership: the hierarchy a record is registered in owns it; the tree links and the pointers handed out by
// RegisterClass and the getters are borrowed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "scene/gl_object.h"

class GLClassHierarchy;
class GLIstream;

// Makes a new object of a class with its default constructor.
using GLFactory = std::unique_ptr<GLObject> (*)();

class GLClass : public GLObject {
 public:
  // An empty record: no name, no parent, no library, no factory (what the factory of GLClass makes).
  GLClass() = default;
  // A record with copies of the texts (the parent and library names may be null). Throws GLException 1004 for a
  // null name, and for a record without a parent whose name is not exactly "GLObject".
  GLClass(const char* name, const char* parentName, const char* libraryName, GLFactory factory);

  GLClass(const GLClass&) = delete;
  GLClass& operator=(const GLClass&) = delete;

  GLClass* GetClass() const override;

  // Class records are not serialised: both answer false.
  virtual bool Write(GLIstream& stream) const;
  virtual bool Read(GLIstream& stream);
  // A new object of the class, or null for a class without a factory (an abstract class).
  virtual std::unique_ptr<GLObject> CreateObject() const;
  // The texts; null where the record has none (the parent name of "GLObject").
  virtual const char* GetLibraryName() const;
  virtual const char* GetName() const;
  virtual const char* GetParentName() const;
  // True when the other record's name equals this record's name or the name of one of its ancestors (exact,
  // case-sensitive comparison). False for a null record or one without a name.
  virtual bool IsDerivedFrom(const GLClass* other) const;
  // True when the class has no factory.
  virtual bool IsAbstract() const;
  virtual GLClass* GetParent() const;
  virtual GLClass* GetNextSibling() const;
  virtual GLClass* GetFirstChild() const;

  // Builds a record, hands it to the hierarchy (GLClassHierarchy::Instance unless one is given) and returns it.
  // When the record cannot be built the GLException is shown (no owner window, warning icon) and null returned.
  static GLClass* RegisterClass(const char* name, const char* parentName, const char* libraryName,
                                GLFactory factory);
  static GLClass* RegisterClass(GLClassHierarchy& hierarchy, const char* name, const char* parentName,
                                const char* libraryName, GLFactory factory);

  // The class record of GLClass.
  static GLClass* ClassRecord();

 private:
  friend class GLClassHierarchy;

  GLClass* nextSibling_ = nullptr;  // borrowed
  GLClass* firstChild_ = nullptr;   // borrowed
  GLClass* parent_ = nullptr;       // borrowed
  std::optional<std::string> libraryName_;
  std::optional<std::string> name_;
  std::optional<std::string> parentName_;
  GLFactory factory_ = nullptr;
};

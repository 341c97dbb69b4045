// The registration of the scene library's classes at load: one record per class, registered in a fixed order
// (the numbers of GLClassId) and then linked into a tree.
//
// The library's static objects are built at load in this order: the class hierarchy (GLClassHierarchy::Instance),
// then this registration (GLObjectInit::Instance); they are destroyed in the reverse order at unload.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "scene/gl_class.h"
#include "scene/gl_class_id.h"

class GLClassHierarchy;

// One class to register: its name, its parent's name (null only for the root) and its factory (null for an
// abstract class).
struct GLClassEntry {
  const char* name;
  const char* parentName;
  GLFactory factory;
};

class GLObjectInit {
 public:
  // The name every class of the library is registered under.
  static constexpr const char* kLibraryName = "OrbitGL";
  // The library's classes in registration order (index = GLClassId).
  static const std::array<GLClassEntry, kGLClassCount> kClasses;

  // The registration made at load, into GLClassHierarchy::Instance.
  static GLObjectInit Instance;

  // Registers kClasses into GLClassHierarchy::Instance and builds the tree.
  GLObjectInit();
  // Registers the given classes into the given hierarchy, in order, and builds its tree. A class that cannot be
  // registered is shown in a warning box and keeps a null record; the others still register. A GLException that
  // leaves the sequence is shown; any other exception shows "Exception in OrbitGL inicialization !". Loading
  // continues in every case.
  GLObjectInit(GLClassHierarchy& hierarchy, std::span<const GLClassEntry> entries);

  GLObjectInit(const GLObjectInit&) = delete;
  GLObjectInit& operator=(const GLObjectInit&) = delete;

  // The record registered for the entry at an index (borrowed from the hierarchy); null when the registration
  // failed or the index is outside the entries.
  GLClass* GetRecord(std::size_t index) const;

  // The record of one of the library's classes in the registration made at load.
  static GLClass* Record(GLClassId id);

 private:
  void Register(GLClassHierarchy& hierarchy, std::span<const GLClassEntry> entries);

  std::vector<GLClass*> records_;  // borrowed from the hierarchy; null where registration failed
};

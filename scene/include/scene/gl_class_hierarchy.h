// The class records of the scene library, in registration order, and the tree that links them.
//
// Ownership: the hierarchy owns every record added to it and deletes them when it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/gl_object_array.h"

class GLClass;

class GLClassHierarchy {
 public:
  // The hierarchy the library registers its classes in at load.
  static GLClassHierarchy Instance;

  GLClassHierarchy() = default;
  ~GLClassHierarchy();

  GLClassHierarchy(const GLClassHierarchy&) = delete;
  GLClassHierarchy& operator=(const GLClassHierarchy&) = delete;

  // Appends a record (taken over) and returns it; null for a null record. Throws GLException 1002 when the
  // record array cannot grow (the record is then deleted).
  GLClass* Add(std::unique_ptr<GLClass> record);

  // Links the records into a tree. With fewer than two records nothing is linked. Otherwise the first record
  // without a parent name is the root, and each record linked gets as children, in registration order, every
  // record whose parent name equals its name (exact comparison); the children are then linked in turn, depth
  // first. A record is linked at most once, so records naming each other as parents cannot make the walk endless;
  // records whose parent is not reachable from the root stay unlinked.
  void Build();

  std::int32_t GetCount() const { return records_.GetCount(); }
  // The record at a registration index; null at the count; GLException 1003 beyond it.
  GLClass* GetAt(std::int32_t index) const;

 private:
  void Link(GLClass* record, std::vector<const GLClass*>& linked);

  GLObjectArray records_;  // owns the records: emptied with DeleteAll
};

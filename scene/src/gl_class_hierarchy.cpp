/*
 * Owns the class records and links them into a tree by their parent names. Records may be added in
 * any order, because Build matches names only once it runs: it takes the first record without a
 * parent name as the root, and Link works downwards from there. A record that cannot be reached
 * from that root gets no links.
 */
#include "scene/gl_class_hierarchy.h"

#include <algorithm>
#include <cstring>

#include "scene/gl_class.h"

namespace {

bool SameText(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

GLClassHierarchy::~GLClassHierarchy() { records_.DeleteAll(); }

GLClass* GLClassHierarchy::Add(std::unique_ptr<GLClass> record) {
  if (record == nullptr) return nullptr;
  records_.Add(record.get());  // throws before taking the record over
  return record.release();
}

GLClass* GLClassHierarchy::GetAt(std::int32_t index) const {
  return static_cast<GLClass*>(records_.GetAt(index));
}

void GLClassHierarchy::Build() {
  const std::int32_t count = records_.GetCount();
  if (count < 2) return;
  for (std::int32_t i = 0; i < count; ++i) {
    GLClass* record = GetAt(i);
    if (record == nullptr) return;
    if (record->GetParentName() == nullptr) {
      std::vector<const GLClass*> linked;
      Link(record, linked);
      return;
    }
  }
}

void GLClassHierarchy::Link(GLClass* record, std::vector<const GLClass*>& linked) {
  linked.push_back(record);
  std::vector<GLClass*> children;
  const std::int32_t count = records_.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    GLClass* candidate = GetAt(i);
    if (candidate == nullptr) break;
    // Skipping records already visited keeps a name repeated lower down from sending the recursion
    // round in a circle.
    if (SameText(candidate->GetParentName(), record->GetName()) &&
        std::find(linked.begin(), linked.end(), candidate) == linked.end()) {
      children.push_back(candidate);
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    children[i]->parent_ = record;
    // Siblings keep their index order: A, B, C become A → B → C → null.
    children[i]->nextSibling_ = i + 1 < children.size() ? children[i + 1] : nullptr;
  }
  record->firstChild_ = children.empty() ? nullptr : children.front();
  for (GLClass* child : children) {
    // Tested again because linking an earlier sibling may have reached this record meanwhile.
    if (std::find(linked.begin(), linked.end(), child) == linked.end()) Link(child, linked);
  }
}

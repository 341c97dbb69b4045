/*
 * Checks how class records are registered, linked into a tree and used to create objects. The
 * first tests read the global hierarchy, which is already filled when they start; the last ones
 * build hierarchies of their own from small entry tables, so failures can be provoked without
 * touching the global one. GLObjectInit registers the entries in order, keeps one record slot for
 * each entry and then links the records by parent name, giving the first-child and next-sibling
 * chains that ChildrenOf walks. Names and their order therefore decide the tree's shape, while an
 * entry's factory decides whether its class is abstract.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/gl_camera.h"
#include "scene/gl_class.h"
#include "scene/gl_class_hierarchy.h"
#include "scene/gl_exception.h"
#include "scene/gl_istream.h"
#include "scene/gl_object_init.h"
#include "scene/gl_viewport.h"

namespace {

GLClass* Record(GLClassId id) { return GLObjectInit::Record(id); }

// Searches by exact name and gives the first match, or null. Most callers use the result
// unchecked, so the name has to be a registered one.
GLClass* Named(const char* name) {
  for (std::int32_t i = 0; i < GLClassHierarchy::Instance.GetCount(); ++i) {
    GLClass* c = GLClassHierarchy::Instance.GetAt(i);
    if (std::string(c->GetName()) == name) return c;
  }
  return nullptr;
}

// Follows the sibling links from the first child, so the names come in link order and
// grandchildren are left out.
std::vector<std::string> ChildrenOf(const GLClass* parent) {
  std::vector<std::string> names;
  for (const GLClass* c = parent->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    names.emplace_back(c->GetName());
  }
  return names;
}

TEST(ClassTree, EveryClassIsRegisteredAtLoadInItsFixedOrder) {
  ASSERT_EQ(GLClassHierarchy::Instance.GetCount(), kGLClassCount);
  for (std::int32_t i = 0; i < kGLClassCount; ++i) {
    const GLClass* c = GLClassHierarchy::Instance.GetAt(i);
    ASSERT_NE(c, nullptr) << i;
    EXPECT_STREQ(c->GetName(), GLObjectInit::kClasses[i].name) << i;
    // The id doubles as the position in the hierarchy, so moving a class in the table without its
    // id breaks the lookup.
    EXPECT_EQ(c, Record(static_cast<GLClassId>(i))) << i;
    EXPECT_STREQ(c->GetLibraryName(), "OrbitGL");
  }
  EXPECT_EQ(GLClassHierarchy::Instance.GetAt(kGLClassCount), nullptr);
  EXPECT_STREQ(Record(GLClassId::kGLText)->GetName(), "GLText");
  EXPECT_STREQ(Record(GLClassId::kGLViewportWin)->GetParentName(), "GLViewport");
}

TEST(ClassTree, LinksParentsChildrenAndSiblingsInRegistrationOrder) {
  const GLClass* root = GLObject::ClassRecord();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->GetName(), "GLObject");
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_EQ(root->GetParentName(), nullptr);
  EXPECT_EQ(root->GetNextSibling(), nullptr);
  // Direct children only: GLOmniLight, for example, hangs under GLLight and does not show up here.
  EXPECT_EQ(ChildrenOf(root), (std::vector<std::string>{"GLClass", "GLScene", "GLLight", "GLCamera", "GLEntity",
                                                        "GLViewport", "GLMatLib", "GLMaterial", "GLTexture",
                                                        "GLTextStyle"}));
  EXPECT_EQ(ChildrenOf(Named("GLEntity")),
            (std::vector<std::string>{"GLLine", "GLFace", "GLFace4", "GLCircle", "GLShell", "GLMesh", "GLTeaPot",
                                      "GLName", "GLSelectPoint", "GLArrow", "GLArc", "GLEllipse", "GLPolygon",
                                      "GLText"}));
  EXPECT_EQ(ChildrenOf(Named("GLLight")), std::vector<std::string>{"GLOmniLight"});
  EXPECT_EQ(ChildrenOf(Named("GLOmniLight")), std::vector<std::string>{"GLDirectionLight"});
  EXPECT_EQ(ChildrenOf(Named("GLViewport")), std::vector<std::string>{"GLViewportWin"});
  EXPECT_EQ(Named("GLPolygonArray")->GetParent(), Named("GLShell"));
  EXPECT_EQ(Named("GLText")->GetNextSibling(), nullptr);
  EXPECT_TRUE(ChildrenOf(Named("GLText")).empty());
  // Every record but the root hangs in the tree under the class it names as its parent.
  for (std::int32_t i = 1; i < kGLClassCount; ++i) {
    const GLClass* c = GLClassHierarchy::Instance.GetAt(i);
    ASSERT_NE(c->GetParent(), nullptr) << c->GetName();
    EXPECT_STREQ(c->GetParent()->GetName(), c->GetParentName());
  }
}

TEST(ClassTree, IsDerivedFromWalksTheParents) {
  const GLClass* direction = Named("GLDirectionLight");
  EXPECT_TRUE(direction->IsDerivedFrom(Named("GLLight")));
  EXPECT_TRUE(direction->IsDerivedFrom(Named("GLOmniLight")));
  EXPECT_TRUE(direction->IsDerivedFrom(GLObject::ClassRecord()));
  // A class counts as derived from itself. The relation does not run downwards, and a null class
  // gives false.
  EXPECT_TRUE(direction->IsDerivedFrom(direction));
  EXPECT_FALSE(direction->IsDerivedFrom(Named("GLEntity")));
  EXPECT_FALSE(Named("GLLight")->IsDerivedFrom(direction));
  EXPECT_FALSE(direction->IsDerivedFrom(nullptr));
  EXPECT_TRUE(GLCamera::ClassRecord()->IsDerivedFrom(GLObject::ClassRecord()));
  // Names compare exactly: a record of another hierarchy with the same name counts as the same class.
  GLClass lookalike("GLLight", "GLObject", "Other", nullptr);
  EXPECT_TRUE(direction->IsDerivedFrom(&lookalike));
  GLClass otherCase("gllight", "GLObject", "Other", nullptr);
  EXPECT_FALSE(direction->IsDerivedFrom(&otherCase));
}

// An abstract class is one registered with a null factory, so CreateObject has nothing to call and
// returns null.
TEST(ClassTree, AbstractClassesCreateNothing) {
  for (const char* name : {"GLEntity", "GLLight", "GLViewport"}) {
    EXPECT_TRUE(Named(name)->IsAbstract()) << name;
    EXPECT_EQ(Named(name)->CreateObject(), nullptr) << name;
  }
}

TEST(ClassTree, FactoriesMakeObjectsThatKnowTheirRecord) {
  struct Row {
    GLClassId id;
  } rows[] = {{GLClassId::kGLObject}, {GLClassId::kGLClass}, {GLClassId::kGLCamera}};
  for (const Row& row : rows) {
    GLClass* record = Record(row.id);
    EXPECT_FALSE(record->IsAbstract()) << record->GetName();
    std::unique_ptr<GLObject> object = record->CreateObject();
    ASSERT_NE(object, nullptr) << record->GetName();
    // The very same record, not an equal one: an object leads back to the record that made it.
    EXPECT_EQ(object->GetClass(), record) << record->GetName();
    EXPECT_EQ(object->GetOwner(), nullptr);
    EXPECT_EQ(object->GetFlags(), 0);
  }
  std::unique_ptr<GLObject> camera = GLCamera::ClassRecord()->CreateObject();
  EXPECT_NE(dynamic_cast<GLCamera*>(camera.get()), nullptr);
  EXPECT_EQ(GLViewport::ClassRecord(), Record(GLClassId::kGLViewport));
  // The chain of records ends here: the record that describes GLClass is its own class.
  EXPECT_EQ(GLClass::ClassRecord()->GetClass(), GLClass::ClassRecord());
}

TEST(ClassTree, ClassRecordsAreNotSerialised) {
  unsigned char block[64] = {};
  GLIstream stream(block, sizeof block);
  EXPECT_FALSE(GLClass::ClassRecord()->Write(stream));
  EXPECT_FALSE(GLClass::ClassRecord()->Read(stream));
  // Both calls answer false without moving the stream, so a caller can go on from the same place.
  EXPECT_EQ(stream.GetPosition(), 0u);
}

// The same bad arguments go two ways. The constructor throws kBadClass, while RegisterClass turns
// the refusal into a null result and adds nothing to the hierarchy. A missing parent is accepted
// for the exact name GLObject only, so a comparison by prefix would wrongly accept GLObjectX.
TEST(ClassRecord, RefusesRecordsWithoutANameOrAProperRoot) {
  struct Row {
    const char* why;
    const char* name;
    const char* parent;
  } rows[] = {
      {"no name", nullptr, "GLObject"},
      {"no name, no parent", nullptr, nullptr},
      {"a root other than GLObject", "GLThing", nullptr},
      {"a root whose name only starts as GLObject", "GLObjectX", nullptr},
  };
  for (const Row& row : rows) {
    try {
      GLClass record(row.name, row.parent, "OrbitGL", nullptr);
      ADD_FAILURE() << row.why;
    } catch (const GLException& e) {
      EXPECT_EQ(e.GetCode(), GLException::kBadClass) << row.why;
    }
    GLClassHierarchy hierarchy;
    EXPECT_EQ(GLClass::RegisterClass(hierarchy, row.name, row.parent, "OrbitGL", nullptr), nullptr) << row.why;
    EXPECT_EQ(hierarchy.GetCount(), 0) << row.why;
  }
  GLClass root("GLObject", nullptr, nullptr, nullptr);
  EXPECT_EQ(root.GetLibraryName(), nullptr);
  EXPECT_EQ(root.GetParentName(), nullptr);
}

TEST(ClassRecord, KeepsCopiesOfItsTexts) {
  char name[] = "GLLine";
  char parent[] = "GLEntity";
  char library[] = "OrbitGL";
  GLClass record(name, parent, library, nullptr);
  // Overwrites the caller's buffers after construction; a record that kept the pointers would now
  // show the changed letters.
  name[0] = parent[0] = library[0] = 'X';
  EXPECT_STREQ(record.GetName(), "GLLine");
  EXPECT_STREQ(record.GetParentName(), "GLEntity");
  EXPECT_STREQ(record.GetLibraryName(), "OrbitGL");
}

std::unique_ptr<GLObject> MakeObject() { return std::make_unique<GLObject>(); }

// A registration of its own: a class that cannot be registered keeps a null record, the others register and the
// tree still builds.
TEST(ClassRegistration, AFailedClassLeavesTheOthersInPlace) {
  // Seven entries, of which Broken (no parent, yet not GLObject) and the one without a name are
  // refused, which leaves five records.
  const GLClassEntry entries[] = {
      {"GLObject", nullptr, &MakeObject},
      {"A", "GLObject", &MakeObject},
      {"Broken", nullptr, &MakeObject},
      {"B", "GLObject", nullptr},
      {nullptr, "A", &MakeObject},
      {"A1", "A", &MakeObject},
      {"Orphan", "Nowhere", &MakeObject},
  };
  GLClassHierarchy hierarchy;
  GLObjectInit init(hierarchy, entries);
  EXPECT_EQ(hierarchy.GetCount(), 5);
  // GetRecord counts entries, not registered records. A refused entry keeps its slot as null, so
  // A1 stays at 5 although it is the fourth record in the hierarchy. Index 7 is past the end and
  // gives null too.
  EXPECT_EQ(init.GetRecord(2), nullptr);
  EXPECT_EQ(init.GetRecord(4), nullptr);
  EXPECT_EQ(init.GetRecord(7), nullptr);
  GLClass* root = init.GetRecord(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ChildrenOf(root), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ChildrenOf(init.GetRecord(1)), std::vector<std::string>{"A1"});
  EXPECT_EQ(init.GetRecord(5)->GetParent(), init.GetRecord(1));
  // A class whose parent is not registered stays out of the tree.
  EXPECT_EQ(init.GetRecord(6)->GetParent(), nullptr);
  EXPECT_EQ(init.GetRecord(6)->GetNextSibling(), nullptr);
  EXPECT_TRUE(init.GetRecord(3)->IsAbstract());
}

// Two records may share a name. The second A finds the first as its parent and not itself, while
// Self finds no record but its own and stays unlinked, so a walk up the parents comes to an end.
TEST(ClassRegistration, RecordsThatNameEachOtherAsParentsDoNotLoop) {
  const GLClassEntry entries[] = {
      {"GLObject", nullptr, &MakeObject},
      {"A", "GLObject", &MakeObject},
      {"A", "A", &MakeObject},
      {"Self", "Self", &MakeObject},
  };
  GLClassHierarchy hierarchy;
  GLObjectInit init(hierarchy, entries);
  EXPECT_EQ(hierarchy.GetCount(), 4);
  EXPECT_EQ(init.GetRecord(1)->GetParent(), init.GetRecord(0));
  EXPECT_EQ(init.GetRecord(2)->GetParent(), init.GetRecord(1));
  EXPECT_EQ(init.GetRecord(3)->GetParent(), nullptr);
}

TEST(ClassRegistration, FewerThanTwoRecordsAreNotLinked) {
  const GLClassEntry entries[] = {{"GLObject", nullptr, &MakeObject}};
  GLClassHierarchy hierarchy;
  GLObjectInit init(hierarchy, entries);
  // A lone root has nothing to link, and its child link stays null.
  EXPECT_EQ(init.GetRecord(0)->GetFirstChild(), nullptr);
  EXPECT_EQ(init.GetRecord(1), nullptr);
}

}  // namespace

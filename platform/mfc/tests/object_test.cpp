/*
 * Declares three small classes with runtime records and checks what those records hold and how
 * they are used. Each record points to the one of its base class, and questions of kinship follow
 * that chain up to CObject. Creation works from a record or from a name looked up in the current
 * module's class list, and gives null when the name is unknown or the class has no creating
 * function. The caller owns a created object, so the tests hold it in a unique_ptr.
 */
#include "mfc/object.h"

#include <gtest/gtest.h>

#include <memory>

#include "mfc/exceptions.h"

namespace {

// A small hierarchy: an abstract-by-convention base known by name only, and two creatable leaves.
class CTestPart : public CObject {
  // Gives the class a record with name and base but no creating function, so it can be found by
  // name and not created.
  DECLARE_DYNAMIC(CTestPart)

 public:
  int m_kind = 0;
};

class CTestElbow : public CTestPart {
  DECLARE_DYNCREATE(CTestElbow)

 public:
  // Sets a value different from the base's 0, so a test can see that creation by name ran this
  // constructor.
  CTestElbow() { m_kind = 1; }
};

class CTestReducer : public CTestPart {
  DECLARE_DYNCREATE(CTestReducer)

 public:
  CTestReducer() { m_kind = 2; }
  double m_ratio = 0.5;
};

}  // namespace

// Each base named here becomes the next link of the chain that IsKindOf follows. A wrong one would
// still compile but answer questions of kinship wrongly.
IMPLEMENT_DYNAMIC(CTestPart, CObject)
IMPLEMENT_DYNCREATE(CTestElbow, CTestPart)
IMPLEMENT_DYNCREATE(CTestReducer, CTestPart)

namespace {

TEST(RuntimeClass, RecordsNameSizeSchemaAndBase) {
  const CRuntimeClass* c = RUNTIME_CLASS(CTestReducer);
  EXPECT_STREQ(c->m_lpszClassName, "CTestReducer");
  EXPECT_EQ(c->m_nObjectSize, static_cast<int>(sizeof(CTestReducer)));
  EXPECT_EQ(c->m_wSchema, 0xFFFFu);
  EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(CTestPart));
  EXPECT_EQ(RUNTIME_CLASS(CTestPart)->m_pBaseClass, RUNTIME_CLASS(CObject));
  EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
  // A null function pointer is what marks a class as not creatable.
  EXPECT_EQ(RUNTIME_CLASS(CTestPart)->m_pfnCreateObject, nullptr);
}

TEST(RuntimeClass, IsKindOfFollowsTheBaseChain) {
  CTestElbow elbow;
  // Asked through the base type, so the answers must come from the object's actual class.
  const CObject& object = elbow;
  EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(CTestElbow));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CTestElbow)));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CTestPart)));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CTestReducer)));
  EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_FALSE(object.IsKindOf(nullptr));
  EXPECT_TRUE(RUNTIME_CLASS(CFileException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
  // Derivation runs one way only: a base is not derived from its own descendant.
  EXPECT_FALSE(RUNTIME_CLASS(CException)->IsDerivedFrom(RUNTIME_CLASS(CFileException)));
}

TEST(RuntimeClass, CreatesByRecordAndByName) {
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CTestReducer)->CreateObject());
  ASSERT_NE(made, nullptr);
  // Must hold before the static_cast below, which does not check the type itself.
  ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CTestReducer)));
  EXPECT_EQ(static_cast<CTestReducer*>(made.get())->m_ratio, 0.5);

  EXPECT_EQ(CRuntimeClass::FromName("CTestElbow"), RUNTIME_CLASS(CTestElbow));
  std::unique_ptr<CObject> byName(CRuntimeClass::CreateObject("CTestElbow"));
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->GetRuntimeClass(), RUNTIME_CLASS(CTestElbow));
  EXPECT_EQ(static_cast<CTestPart*>(byName.get())->m_kind, 1);
}

TEST(RuntimeClass, UnknownOrNotCreatableNamesGiveNothing) {
  EXPECT_EQ(CRuntimeClass::FromName("ctestelbow"), nullptr);  // names are case-sensitive
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
  // Known (the program registers it) but made without DYNCREATE.
  EXPECT_EQ(CRuntimeClass::FromName("CTestPart"), RUNTIME_CLASS(CTestPart));
  EXPECT_EQ(CRuntimeClass::CreateObject("CTestPart"), nullptr);
  // The framework's own classes belong to the framework's module, not to the program.
  EXPECT_EQ(CRuntimeClass::FromName("CFileException"), nullptr);
}

}  // namespace

// What the library shows in message boxes, as the UI driver sees it.
#include <gtest/gtest.h>

#include "scene/gl_class.h"
#include "scene/gl_class_hierarchy.h"
#include "scene/gl_exception.h"
#include "win/message_box.h"
#include "win/ui_script.h"

namespace {

// Puts a scripted driver in place for the length of one test, so each message box becomes a record
// to read back. The installer refers to the driver and must stay declared after it: members are
// destroyed in reverse order, so the driver outlives its installation.
class MessageBoxTest : public ::testing::Test {
 protected:
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver installed_{driver_};
};

TEST_F(MessageBoxTest, AnUnspecifiedErrorHasTheDefaultCaptionAndLayout) {
  // With code 0 only the third string and the number reach the box; "first" and "second" are left
  // out.
  GLException(0, "first", "second", "third", 7).Show(nullptr, MB_ICONWARNING);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  const qor::win::MessageBoxRecord& box = driver_.MessageBoxes()[0];
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.text, "Error is not specified.\nthird\n7");
  EXPECT_EQ(box.type, MB_ICONWARNING);
}

TEST_F(MessageBoxTest, AnErrorOfTheLibraryHasItsOwnCaptionAndLayout) {
  // The strings contain format specifiers that must come out unchanged; used as a format, they
  // would read arguments that were not passed.
  GLException(GLException::kIndexOutOfRange, "GetAt", "%s%n", "%d", 3).Show(nullptr, MB_ICONWARNING | MB_OK);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "OrbitGL Error");
  EXPECT_EQ(driver_.MessageBoxes()[0].text,
            "Index out of range: no object at that place of an object array.\nGetAt\n%s%n\n%d\nValue: 3");
}

TEST_F(MessageBoxTest, AClassThatCannotBeRegisteredIsShownAsAWarning) {
  GLClassHierarchy hierarchy;
  EXPECT_EQ(GLClass::RegisterClass(hierarchy, "GLThing", nullptr, "OrbitGL", nullptr), nullptr);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "OrbitGL Error");
  EXPECT_EQ(driver_.MessageBoxes()[0].type, MB_ICONWARNING);
  EXPECT_NE(driver_.MessageBoxes()[0].text.find("A class cannot be registered"), std::string::npos);
}

}  // namespace

/*
 * Checks the texts that a GLException hands out and how FillMessageLayout puts arguments into a
 * layout. The exceptions here have code 0, whose message is fixed, so GetText is that message, the
 * third text and the value, each on its own line. The layout test needs no exception: it runs a
 * table of layouts against one argument list.
 */
#include "scene/gl_exception.h"

#include <gtest/gtest.h>

#include "message_layout.h"

namespace {

TEST(GLException, CodeZeroIsNotSpecified) {
  const GLException e(0, "first", "second", "third", 42);
  EXPECT_EQ(e.GetMessage(), "Error is not specified.");
  EXPECT_EQ(e.GetCaption(), nullptr);
  EXPECT_EQ(e.GetFormat(), nullptr);
  EXPECT_EQ(e.GetText(), "Error is not specified.\nthird\n42");
  EXPECT_EQ(e.GetFirstText(), "first");
  EXPECT_EQ(e.GetSecondText(), "second");
  EXPECT_EQ(e.GetValue(), 42);
  EXPECT_EQ(e.GetCode(), 0);
}

TEST(GLException, NullTextsAreEmpty) {
  const GLException e(0);
  EXPECT_EQ(e.GetFirstText(), "");
  EXPECT_EQ(e.GetSecondText(), "");
  EXPECT_EQ(e.GetThirdText(), "");
  EXPECT_EQ(e.GetText(), "Error is not specified.\n\n0");
}

TEST(GLException, CopiesKeepEveryText) {
  GLException copy(0);
  {
    const GLException e(0, "a", "b", "c", -3);
    // The source is destroyed at the end of this block, before the copy is read, so the copy has
    // to keep its texts alive without it.
    copy = e;
  }
  EXPECT_EQ(copy.GetText(), "Error is not specified.\nc\n-3");
  EXPECT_EQ(copy.GetFirstText(), "a");
}

TEST(GLException, CallerTextIsNeverALayout) {
  // Texts from a caller may contain directives, even %n; they are inserted as data and come out
  // letter for letter.
  const GLException e(0, "%s%s%s%n", "%d", "%s%s%n%x", 7);
  EXPECT_EQ(e.GetText(), "Error is not specified.\n%s%s%n%x\n7");
}

TEST(MessageLayout, FillsTextsAndTheNumberInOrder) {
  const std::string message = "Index out of range.";
  const std::string first = "GetAt";
  const std::string empty;
  struct Row {
    const char* what;
    const char* layout;
    const char* expected;
  } rows[] = {
      {"every argument", "%s (%s%s%s) %d", "Index out of range. (GetAt) 5"},
      {"percent sign", "100%% %s", "100% Index out of range."},
      {"number where a text is due", "%d %s", "%d Index out of range."},
      {"text where the number is due", "%s %s %s %s %s %s", "Index out of range. GetAt   %s %s"},
      {"arguments run out", "%s%s%s%s%d %d %s", "Index out of range.GetAt5 %d %s"},
      {"other directives stay", "%n%x%p%.9s %s", "%n%x%p%.9s Index out of range."},
      {"lone percent at the end", "%s %", "Index out of range. %"},
      {"unsigned", "%s%s%s%s%u", "Index out of range.GetAt4294967291"},
  };
  for (const Row& r : rows) {
    const std::int32_t value = std::string(r.what) == "unsigned" ? -5 : 5;
    // A null text pointer marks the number. A directive that does not match the next argument is
    // left as it stands and uses none up, so "%d %s" still gives the message to %s. In the
    // unsigned row -5 becomes 4294967296 - 5 = 4294967291.
    EXPECT_EQ(FillMessageLayout(r.layout, {{&message, 0}, {&first, 0}, {&empty, 0}, {&empty, 0}, {nullptr, value}}),
              r.expected)
        << r.what;
  }
}

}  // namespace

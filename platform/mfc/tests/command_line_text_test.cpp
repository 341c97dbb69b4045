// A program's arguments joined into one command line and split again: every argument comes back as given, and a
// line written by hand splits as the Windows C runtime splits it.
#include "mfc/command_line_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
using qor::mfc::JoinCommandLine;
using qor::mfc::SplitCommandLine;

TEST(CommandLineText, EveryArgumentComesBackAsGiven) {
  const std::vector<Args> cases = {
      {},
      {"a.mdb"},
      {""},
      {"", "", "x"},
      {"/tmp/my items.mdb", "/r"},
      {"/tmp/my\"x\".mdb"},          // a quotation mark in a file name of this host
      {"\"", "\"\"", "\\\""},        // quotation marks alone, doubled, after a backslash
      {"C:\\DB\\Items.mdb"},         // backslashes before no quotation mark stand as they are
      {"C:\\My DB\\", "x"},          // ... also at the end of a quoted argument
      {"a\\\\\"b c", "\\\\"},        // backslashes before a quotation mark
      {"tab\there", " lead", "trail "},
      {"-h", "--frob=\"1 2\""},
  };
  for (const Args& args : cases) {
    const std::string line = JoinCommandLine(args);
    EXPECT_EQ(SplitCommandLine(line.c_str()), args) << line;
  }
}

// The runtime's own examples of how a line is split.
TEST(CommandLineText, ALineWrittenByHandSplitsAsTheRuntimeSplitsIt) {
  struct Case {
    const char* line;
    Args args;
  };
  const Case cases[] = {
      {R"("a b c" d e)", {"a b c", "d", "e"}},
      {R"("ab\"c" "\\" d)", {"ab\"c", "\\", "d"}},
      {R"(a\\\b d"e f"g h)", {"a\\\\\\b", "de fg", "h"}},
      {R"(a\\\"b c d)", {"a\\\"b", "c", "d"}},
      {R"(a\\\\"b c" d e)", {"a\\\\b c", "d", "e"}},
      {R"("a""b" c)", {"a\"b", "c"}},  // two quotation marks inside a quoted part give one
      {"  x\t\ty  ", {"x", "y"}},
      {R"("")", {""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
  EXPECT_EQ(SplitCommandLine(nullptr), Args{});
}

TEST(CommandLineText, OnlyWhatNeedsIsQuoted) {
  EXPECT_EQ(JoinCommandLine({"C:\\DWG\\My items.mdb", "/r"}), R"("C:\DWG\My items.mdb" /r)");
  EXPECT_EQ(JoinCommandLine({"a\"b", "", "c\\"}), R"("a\"b" "" c\)");
  EXPECT_EQ(JoinCommandLine({"d e\\"}), R"("d e\\")");
}

}  // namespace

/*
 * Checks the path rules with tables of strings: mapping a Windows path onto the host file it
 * names, splitting a path at its last backslash, and telling absolute from relative paths. Only
 * the mapping needs real files, which it makes in a temporary folder.
 */
#include "win/path.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

TEST(PathRule, BackslashesBecomeSlashesAndCaseIsMatched) {
  qor::test::TempDir dir;
  dir.Write("Dat/qor.ini", "x");
  std::string root = dir.path();
  struct Row {
    std::string given;
    std::string expected;
  } rows[] = {
      {root + "\\DAT\\QOR.INI", root + "/Dat/qor.ini"},
      {root + "/dat/Qor.Ini", root + "/Dat/qor.ini"},
      {root + "\\Dat\\qor.ini", root + "/Dat/qor.ini"},
      // A missing file keeps its own name under the matched folder, so it can be created there.
      {root + "\\DAT\\New.ini", root + "/Dat/New.ini"},
      {root + "\\none\\X.INI", root + "/none/X.INI"},
  };
  for (const Row& r : rows) EXPECT_EQ(qor::win::HostPath(r.given), r.expected) << r.given;
}

TEST(PathRule, FolderAndFileName) {
  EXPECT_EQ(qor::win::FolderOf("C:\\a\\b.txt"), "C:\\a");
  EXPECT_EQ(qor::win::FileNameOf("C:\\a\\b.txt"), "b.txt");
  EXPECT_EQ(qor::win::FileNameOf("b.txt"), "b.txt");
  EXPECT_EQ(qor::win::FolderOf("b.txt"), "");
}

TEST(PathRule, AbsoluteAndRelativePaths) {
  // A drive letter with a colon is enough to count as absolute, so "c:b.stab" is true although no
  // slash follows. A doubled slash further in, as in "d//f", does not count.
  struct Row {
    const char* path;
    bool absolute;
  } rows[] = {
      {"C:\\a\\b.stab", true}, {"c:b.stab", true},   {"\\a\\b.stab", true}, {"\\\\server\\share\\b", true},
      {"/tmp/b.stab", true},   {"b.stab", false},    {"d//f", false},       {"..\\esc\\f", false},
      {"../esc/f", false},     {"?a.stab", false},   {"", false},
  };
  for (const Row& r : rows) EXPECT_EQ(qor::win::IsAbsolutePath(r.path), r.absolute) << r.path;
}

}  // namespace

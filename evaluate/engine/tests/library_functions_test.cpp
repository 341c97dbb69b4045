// The text and path functions the engine and its dialogs share.
#include <gtest/gtest.h>

#include <filesystem>

#include "evaluate/library_functions.h"
#include "evaluate_fixtures.h"

namespace {

using namespace qor::evaluate::test;

// A null path or a null extension is a valid case and gives the empty name.
struct NameCase {
  const char* path;
  const char* extension;
  const char* name;
};

class FileNameWithoutExtCases : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameWithoutExtCases, Gives) {
  EXPECT_EQ(FileNameWithoutExt(GetParam().path, GetParam().extension), GetParam().name);
}

// The extension is given without its dot and matched with case, so b.TTAB keeps its ending. Slash
// and backslash both end a folder, but a separator at the very start is not cut: \b.ttab comes
// back whole, ending included.
INSTANTIATE_TEST_SUITE_P(Cases, FileNameWithoutExtCases,
                         ::testing::Values(NameCase{"C:\\a\\b.ttab", "ttab", "b"}, NameCase{"b.ttab", "ttab", "b"},
                                           NameCase{"C:\\a\\b.TTAB", "ttab", "b.TTAB"},
                                           NameCase{"C:/a/b.stab", "stab", "b"},
                                           NameCase{"C:\\a\\b.ttab", "stab", "b.ttab"},
                                           NameCase{"\\b.ttab", "ttab", "\\b.ttab"},
                                           NameCase{"C:\\a\\", "ttab", ""}, NameCase{nullptr, "ttab", ""},
                                           NameCase{"b.ttab", nullptr, ""}));

TEST(LibraryFunctions, LineBreaksAreEscapedAndUnescaped) {
  std::string out = "unchanged";
  // Null leaves the output as it was here, while UnescapeNewlines further down empties it.
  EscapeNewlines(nullptr, out);
  EXPECT_EQ(out, "unchanged");
  EscapeNewlines("two\nlines\n", out);
  EXPECT_EQ(out, "two\\nlines\\n");
  // Input and output are the same string here, so the function must not clear the output before it
  // has read the text.
  UnescapeNewlines(out.c_str(), out);
  EXPECT_EQ(out, "two\nlines\n");
  UnescapeNewlines("C:\\x\\y", out);
  EXPECT_EQ(out, "C:\\x\\y") << "a backslash before another letter stays";
  UnescapeNewlines(nullptr, out);
  EXPECT_EQ(out, "");
}

TEST(LibraryFunctions, CompareNoCaseUsesTheCodePage) {
  // The literals are split because a hex escape takes in the hex digits that follow it, and b, c,
  // B and C are such digits.
  EXPECT_EQ(CompareNoCase("\xE1" "bc", "\xC1" "BC"), 0);  // the a with acute accent, lower and upper
  EXPECT_LT(CompareNoCase("a", "B"), 0);
  EXPECT_GT(CompareNoCase("b", nullptr), 0);
}

TEST(LibraryFunctions, LibraryDirectoryIsTheFolderOfTheModule) {
  std::string folder;
  GetLibraryDirectory(folder);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Compares the folders on disk, so the closing slash or a link in the path makes no difference.
  EXPECT_TRUE(std::filesystem::equivalent(folder, qor::test::BinDir()));
}

class CreateDirectoryPathTest : public FilesTest {};

TEST_F(CreateDirectoryPathTest, CreatesEveryFolderButNotTheLastPart) {
  CreateDirectoryPath((Folder() + "x\\y\\z.stab").c_str());
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "x"));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "x/y"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "x/y/z.stab"));
  CreateDirectoryPath((Folder() + "x\\y\\").c_str());  // existing folders are no failure
  CreateDirectoryPath(nullptr);
}

}  // namespace

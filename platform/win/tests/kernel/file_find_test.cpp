/*
 * Checks wildcard matching and the listing of a folder through a find handle. The pattern rules
 * are tested first on plain strings, then through real files in a temporary folder. A listing
 * starts with FindFirstFileA, which delivers the first entry along with the handle, goes on with
 * FindNextFileA until it reports ERROR_NO_MORE_FILES, and ends by closing the handle.
 */
#include "win/file_find.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "win/file_system.h"

namespace {

// The pattern has to cover the whole name, and letters match by the Windows-1250 case fold.
// "*a*b*" refuses "xxbxxaxx" because no b is left after the a. A trailing ".*" may match nothing
// at all, so "a.*" takes "a" but not "ab". Accents count: S-caron does not match a plain S.
TEST(Wildcards, MatchLikeWindows) {
  struct Row {
    const char* pattern;
    const char* name;
    bool matches;
  } rows[] = {
      {"*", "anything.txt", true},
      {"*", ".", true},
      {"*.txt", "a.txt", true},
      {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false},
      {"*.TXT", "a.b.txt", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"?", "", false},
      {"*a*b*", "xxaxxbxx", true},
      {"*a*b*", "xxbxxaxx", false},
      {"qor*.ini", "QOR_settings.INI", true},
      {"exact.dat", "EXACT.DAT", true},
      {"exact.dat", "exact.da", false},
      // A trailing ".*" also takes names without a dot.
      {"*.*", "README", true},
      {"read*.*", "readme", true},
      {"a.*", "a", true},
      {"a.*", "ab", false},
      // Windows-1250 letters: S-caron (0x8A / 0x9A), C-caron (0xC8 / 0xE8), Z-dot (0xAF / 0xBF).
      {"\x8A*", "\x9A" "koda", true},
      {"*\xE8.txt", "VE\xC8.TXT", true},
      {"\xAF?", "\xBF" "a", true},
      {"\x8A*", "S", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(qor::win::MatchesWildcard(row.pattern, row.name), row.matches)
        << "'" << row.pattern << "' against '" << row.name << "'";
  }
}

// The names and the whole of a listing.
std::vector<std::string> List(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  // A pattern without matches gives an empty list, and there is no handle to close.
  if (find == INVALID_HANDLE_VALUE) return names;
  // The first entry is already in data when the loop starts, so it is stored before the next one
  // is asked for.
  do {
    names.emplace_back(data.cFileName);
  } while (FindNextFileA(find, &data));
  // The last error is read before FindClose, which could replace it. It tells the normal end of a
  // listing from a failure midway.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(find));
  return names;
}

// The names mix upper and lower case, and the folder is called "Sub.txt" so that a "*.txt" pattern
// has to return folders as well as files.
class FindFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("Data/beta.TXT", "bb");
    dir_.Write("Data/alpha.txt", "a");
    dir_.Write("Data/Gamma.ini", "ggg");
    dir_.Write("Data/\x8Akoda.txt", "s");
    // create_directory makes one level only, so this relies on the writes above having made
    // "Data".
    std::filesystem::create_directory(dir_ / "Data/Sub.txt");
  }
  qor::test::TempDir dir_;
};

// The folder is given as "DATA" to show that the path, too, is found regardless of case. The order
// is that of folded bytes, not of the collation: S-caron "koda.txt" stands last because its byte
// is above 'S', while a collation would put it before "Sub.txt", k preceding u.
TEST_F(FindFiles, ListsMatchesInCaseInsensitiveOrder) {
  const std::string data = dir_.path() + "\\DATA\\";
  EXPECT_EQ(List(data + "*.TXT"), (std::vector<std::string>{"alpha.txt", "beta.TXT", "Sub.txt", "\x8Akoda.txt"}));
  EXPECT_EQ(List(data + "*.ini"), (std::vector<std::string>{"Gamma.ini"}));
  EXPECT_EQ(List(data + "\x9A*"), (std::vector<std::string>{"\x8Akoda.txt"}));
  EXPECT_EQ(List(data + "GAMMA.INI"), (std::vector<std::string>{"Gamma.ini"}));
  EXPECT_EQ(List(data + "*"), (std::vector<std::string>{".", "..", "alpha.txt", "beta.TXT", "Gamma.ini", "Sub.txt",
                                                        "\x8Akoda.txt"}));
}

TEST_F(FindFiles, EntriesCarryAttributesAndSizes) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((dir_.path() + "\\Data\\g*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "Gamma.ini");
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(data.nFileSizeLow, 3u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_STREQ(data.cAlternateFileName, "");
  EXPECT_FALSE(FindNextFileA(find, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  // Asking again after the end keeps saying so.
  EXPECT_FALSE(FindNextFileA(find, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  FindClose(find);

  find = FindFirstFileA((dir_.path() + "\\Data\\sub.*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  // CloseHandle closes a find handle as FindClose does.
  EXPECT_TRUE(CloseHandle(find));
  // The handle was already closed by CloseHandle, so a second close has to fail.
  EXPECT_FALSE(FindClose(find));
}

// An existing folder without a match and a missing folder give different errors. A path ending in
// a backslash has an empty pattern, which matches nothing and does not list the folder.
TEST_F(FindFiles, NothingFound) {
  struct Row {
    std::string pattern;
    DWORD error;
  } rows[] = {
      {dir_.path() + "\\Data\\*.doc", ERROR_FILE_NOT_FOUND},
      {dir_.path() + "\\Data\\", ERROR_FILE_NOT_FOUND},
      {dir_.path() + "\\Missing\\*.*", ERROR_PATH_NOT_FOUND},
  };
  for (const Row& row : rows) {
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA(row.pattern.c_str(), &data), INVALID_HANDLE_VALUE) << row.pattern;
    EXPECT_EQ(GetLastError(), row.error) << row.pattern;
  }
}

// Names come in the order alpha, beta, Sub, so beta would be next when it is deleted. The search
// must pass over it without ending early or returning a name that is gone.
TEST_F(FindFiles, AnEntryRemovedAfterTheFirstCallIsSkipped) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((dir_.path() + "/Data/*.txt").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "alpha.txt");
  ASSERT_TRUE(DeleteFileA((dir_ / "Data/beta.TXT").c_str()));
  ASSERT_TRUE(FindNextFileA(find, &data));
  EXPECT_STREQ(data.cFileName, "Sub.txt");
  FindClose(find);
}

}  // namespace

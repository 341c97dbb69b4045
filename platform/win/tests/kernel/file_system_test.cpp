/*
 * Checks the Win32 calls that work on files and folders by name: attributes, creating, deleting,
 * copying, moving, temporary names and the current folder. Tests work in temporary folders and
 * look at the results through the standard library or the host system as well as through the API.
 * Many walk a table of refusals, comparing the last error with the expected one, and then confirm
 * that the files are unchanged. Paths are often given with backslashes or in another case, since
 * lookups must find the real name regardless.
 */
#include "win/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "win/file.h"
#include "win/time.h"

namespace {

namespace fs = std::filesystem;

// A missing last part gives ERROR_FILE_NOT_FOUND, a missing folder before it ERROR_PATH_NOT_FOUND.
// FILE_ATTRIBUTE_NORMAL is reported when nothing else applies, so a read-only file has
// FILE_ATTRIBUTE_READONLY alone.
TEST(FileAttributes, WhatANameIs) {
  qor::test::TempDir dir;
  dir.Write("plain.txt", "x");
  dir.Write("ro.txt", "x");
  ::chmod((dir / "ro.txt").c_str(), 0444);
  fs::create_directory(dir / "Sub");
  struct Row {
    std::string name;
    DWORD attributes;
    DWORD error;
  } rows[] = {
      {dir / "plain.txt", FILE_ATTRIBUTE_NORMAL, 0},
      {dir / "ro.txt", FILE_ATTRIBUTE_READONLY, 0},
      {dir / "Sub", FILE_ATTRIBUTE_DIRECTORY, 0},
      {dir.path() + "\\SUB", FILE_ATTRIBUTE_DIRECTORY, 0},
      {dir / "missing.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {dir / "missing/x.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Row& row : rows) {
    // Rows that succeed expect 0 afterwards, so the call must leave the last error alone on
    // success.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA(row.name.c_str()), row.attributes) << row.name;
    EXPECT_EQ(GetLastError(), row.error) << row.name;
  }
}

// Setting FILE_ATTRIBUTE_NORMAL means no other attribute, which is what takes the read-only state
// away.
TEST(FileAttributes, ReadOnlyComesAndGoes) {
  qor::test::TempDir dir;
  std::string path = dir.Write("a.txt", "x");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(SetFileAttributesA((dir / "none").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Folders, CreateAndRemove) {
  qor::test::TempDir dir;
  std::string sub = dir / "Sub";
  EXPECT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
  // The same row type serves the refused creations and, further down, the refused removals.
  struct Row {
    const char* behaviour;
    std::string name;
    DWORD error;
  } creates[] = {
      {"an existing folder", sub, ERROR_ALREADY_EXISTS},
      {"an existing folder spelt otherwise", dir.path() + "\\SUB", ERROR_ALREADY_EXISTS},
      {"a folder under a missing one", dir / "none/x", ERROR_PATH_NOT_FOUND},
  };
  for (const Row& row : creates) {
    EXPECT_FALSE(CreateDirectoryA(row.name.c_str(), nullptr)) << row.behaviour;
    EXPECT_EQ(GetLastError(), row.error) << row.behaviour;
  }

  // The file inside makes the folder non-empty for the first row, and the other file is a name
  // that exists without being a folder.
  dir.Write("Sub/f.txt", "x");
  dir.Write("file.txt", "x");
  Row removes[] = {
      {"a folder with a file in it", sub, ERROR_DIR_NOT_EMPTY},
      {"a file", dir / "file.txt", ERROR_DIRECTORY},
      {"a missing folder", dir / "none", ERROR_FILE_NOT_FOUND},
      {"a folder under a missing one", dir / "none/x", ERROR_PATH_NOT_FOUND},
  };
  for (const Row& row : removes) {
    EXPECT_FALSE(RemoveDirectoryA(row.name.c_str())) << row.behaviour;
    EXPECT_EQ(GetLastError(), row.error) << row.behaviour;
  }
  // The folder must be empty before it can be removed, so its file goes first. Both names are
  // spelt in another case than on disk.
  ASSERT_TRUE(DeleteFileA((dir.path() + "\\sub\\F.TXT").c_str()));
  EXPECT_TRUE(RemoveDirectoryA((dir.path() + "\\SUB").c_str()));
  EXPECT_FALSE(fs::exists(sub));
}

// A POSIX unlink looks at the permissions of the folder and not at those of the file, so refusing
// a read-only file takes a check of its own.
TEST(DeleteFile, RefusalsLeaveTheFile) {
  qor::test::TempDir dir;
  fs::create_directory(dir / "sub");
  dir.Write("ro.txt", "x");
  ASSERT_TRUE(SetFileAttributesA((dir / "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  struct Row {
    const char* behaviour;
    std::string name;
    DWORD error;
  } rows[] = {
      {"a folder", dir / "sub", ERROR_ACCESS_DENIED},
      {"a read-only file", dir / "ro.txt", ERROR_ACCESS_DENIED},
      {"a missing file", dir / "none.txt", ERROR_FILE_NOT_FOUND},
      {"a file in a missing folder", dir / "none/x.txt", ERROR_PATH_NOT_FOUND},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(DeleteFileA(row.name.c_str())) << row.behaviour;
    EXPECT_EQ(GetLastError(), row.error) << row.behaviour;
  }
  EXPECT_TRUE(fs::exists(dir / "sub"));
  EXPECT_TRUE(fs::exists(dir / "ro.txt"));
  // Once the attribute is cleared the same file can be deleted, so the attribute was what stopped
  // it.
  ASSERT_TRUE(SetFileAttributesA((dir / "ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA((dir.path() + "\\RO.TXT").c_str()));
  EXPECT_FALSE(fs::exists(dir / "ro.txt"));
}

TEST(CopyFile, CopiesContentsTimeAndReadOnly) {
  qor::test::TempDir dir;
  std::string from = dir.Write("from.txt", "contents");
  HANDLE h = CreateFileA(from.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // The fields run year, month, day of week, day, so the third value is the day of week, which the
  // conversion ignores.
  SYSTEMTIME st{2001, 2, 0, 3, 4, 5, 6, 0};
  FILETIME written;
  SystemTimeToFileTime(&st, &written);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &written));
  // The handle shares nothing, so it has to be closed before CopyFileA can read the file. The
  // read-only attribute comes after that, because setting the time needed a handle open for
  // writing.
  CloseHandle(h);
  ASSERT_TRUE(SetFileAttributesA(from.c_str(), FILE_ATTRIBUTE_READONLY));

  std::string to = dir / "to.txt";
  ASSERT_TRUE(CopyFileA(from.c_str(), to.c_str(), TRUE));
  EXPECT_EQ(dir.Read("to.txt"), "contents");
  EXPECT_EQ(GetFileAttributesA(to.c_str()), FILE_ATTRIBUTE_READONLY);
  // The copy is read-only as well, so it is opened for reading only.
  h = CreateFileA(to.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // Starting from zero keeps a GetFileTime that fails from passing as an equal time.
  FILETIME copied{};
  GetFileTime(h, nullptr, nullptr, &copied);
  CloseHandle(h);
  EXPECT_EQ(CompareFileTime(&copied, &written), 0);
}

// The last argument of CopyFileA means "fail if the target exists". With TRUE the error is
// ERROR_FILE_EXISTS, not the ERROR_ALREADY_EXISTS that MoveFileA gives. With FALSE an ordinary
// target is replaced, but a read-only one still is not.
TEST(CopyFile, TargetsThatExist) {
  qor::test::TempDir dir;
  std::string from = dir.Write("from.txt", "new");
  std::string to = dir.Write("to.txt", "old");
  EXPECT_FALSE(CopyFileA(from.c_str(), to.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(dir.Read("to.txt"), "old");
  EXPECT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE));
  EXPECT_EQ(dir.Read("to.txt"), "new");

  ASSERT_TRUE(SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_READONLY));
  dir.Write("from.txt", "newer");
  EXPECT_FALSE(CopyFileA(from.c_str(), to.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(dir.Read("to.txt"), "new");
}

// Both names lead to one file. Opening the target for writing would empty the source before it was
// read, so the copy has to be refused first.
TEST(CopyFile, OntoItselfFailsAndLosesNothing) {
  qor::test::TempDir dir;
  std::string path = dir.Write("same.txt", "whole");
  EXPECT_FALSE(CopyFileA(path.c_str(), (dir.path() + "\\SAME.TXT").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(dir.Read("same.txt"), "whole");
}

// The source must be found before the target is made, or a failed copy would leave an empty file.
TEST(CopyFile, AMissingSource) {
  qor::test::TempDir dir;
  EXPECT_FALSE(CopyFileA((dir / "none").c_str(), (dir / "to").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(dir / "to"));
}

TEST(MoveFile, RenamesAndRefuses) {
  qor::test::TempDir dir;
  std::string a = dir.Write("a.txt", "A");
  std::string b = dir.Write("b.txt", "B");
  fs::create_directory(dir / "folder");

  // None of the four refusals may touch a file: the target exists, the target is a folder even
  // though replacing is allowed, the flag is one the call does not take, and the source is
  // missing.
  EXPECT_FALSE(MoveFileA(a.c_str(), b.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(MoveFileExA(a.c_str(), (dir / "folder").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(MoveFileExA(a.c_str(), (dir / "c.txt").c_str(), 0x4));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(MoveFileA((dir / "none").c_str(), (dir / "c.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(dir.Read("a.txt"), "A");
  EXPECT_EQ(dir.Read("b.txt"), "B");

  EXPECT_TRUE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(dir.Read("b.txt"), "A");

  // Folders move too, with what is in them.
  dir.Write("folder/in.txt", "in");
  EXPECT_TRUE(MoveFileA((dir / "folder").c_str(), (dir / "moved").c_str()));
  EXPECT_EQ(dir.Read("moved/in.txt"), "in");
}

// A POSIX rename replaces a target whatever the target's own permissions, so this refusal also
// needs an explicit check.
TEST(MoveFile, AReadOnlyTargetIsNotReplaced) {
  qor::test::TempDir dir;
  std::string a = dir.Write("a.txt", "A");
  std::string b = dir.Write("b.txt", "B");
  ASSERT_TRUE(SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(dir.Read("b.txt"), "B");
}

// The new name, looked up without regard to case, finds the source itself. That must not count as
// an existing target. The last check tells the two spellings apart only on a file system that is
// case-sensitive.
TEST(MoveFile, ChangingOnlyTheCaseOfAName) {
  qor::test::TempDir dir;
  dir.Write("report.txt", "r");
  EXPECT_TRUE(MoveFileA((dir / "report.txt").c_str(), (dir.path() + "\\REPORT.TXT").c_str()));
  EXPECT_TRUE(fs::exists(dir / "REPORT.TXT"));
  EXPECT_FALSE(fs::exists(dir / "report.txt"));
}

TEST(TempFiles, TheTemporaryFolder) {
  const char* saved = std::getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards saved
  // only tells whether the variable was set at all, so that an unset one is removed again and not
  // left empty.
  std::string restore = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", "/var/tmp", 1);
  char buffer[MAX_PATH];
  // TMPDIR has no trailing slash, so one is added: "/var/tmp/" has 9 characters. A buffer of 9 has
  // no room for the null, and the answer is then 10.
  EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), 9u);
  EXPECT_STREQ(buffer, "/var/tmp/");
  // Too small: the size needed, terminating null included.
  EXPECT_EQ(GetTempPathA(9, buffer), 10u);
  if (saved != nullptr) {
    ::setenv("TMPDIR", restore.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

// Success returns the length without the null, a buffer that is too small the length with it, and
// 0 means failure. The path must exist, and its trailing slash is kept.
TEST(TempFiles, ShortPathsAreThePathsThemselves) {
  qor::test::TempDir dir;
  char buffer[MAX_PATH];
  const std::string folder = dir.path() + "/";
  EXPECT_EQ(GetShortPathNameA(folder.c_str(), buffer, MAX_PATH), folder.size());
  EXPECT_EQ(std::string(buffer), folder);
  EXPECT_EQ(GetShortPathNameA(folder.c_str(), buffer, 3), folder.size() + 1) << "too small: the size needed";
  EXPECT_EQ(GetShortPathNameA((folder + "missing").c_str(), buffer, MAX_PATH), 0u);
  EXPECT_EQ(GetShortPathNameA(nullptr, buffer, MAX_PATH), 0u);
}

TEST(TempFiles, NamesAndCreation) {
  qor::test::TempDir dir;
  char name[MAX_PATH];
  // The prefix is cut to three characters and the number is written in hexadecimal, so "qorXYZ"
  // and 0x1A2B form "qor1A2B.TMP".
  EXPECT_EQ(GetTempFileNameA(dir.path().c_str(), "qorXYZ", 0x1A2B, name), 0x1A2Bu);
  EXPECT_EQ(std::string(name), dir.path() + "\\qor1A2B.TMP");
  EXPECT_FALSE(fs::exists(dir / "qor1A2B.TMP"));  // a given number only forms the name

  // With 0 the call picks the number itself and creates the file, which reserves the name. The
  // second call must therefore find another one, and the first name is copied before the buffer is
  // used again.
  UINT first = GetTempFileNameA(dir.path().c_str(), "q", 0, name);
  ASSERT_NE(first, 0u);
  std::string firstName = name;
  EXPECT_EQ(GetFileAttributesA(firstName.c_str()), FILE_ATTRIBUTE_NORMAL);
  UINT second = GetTempFileNameA((dir.path() + "/").c_str(), "q", 0, name);
  ASSERT_NE(second, 0u);
  EXPECT_NE(std::string(name), firstName);
  EXPECT_EQ(GetFileAttributesA(name), FILE_ATTRIBUTE_NORMAL);

  EXPECT_EQ(GetTempFileNameA((dir / "none").c_str(), "q", 0, name), 0u);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // A separator, an 8.3 name and the null take 14 characters. With MAX_PATH at 260 this folder has
  // 247, which makes 261, one too many. The folder does not exist either, so the error shows that
  // the length is checked first.
  std::string tooLong(MAX_PATH - 13, 'a');
  EXPECT_EQ(GetTempFileNameA(tooLong.c_str(), "q", 0, name), 0u);
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
}

// Restores the process's current folder when a test has changed it.
class CurrentFolder : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = fs::current_path(); }
  // This runs before the members are destroyed, so the process has left dir_ by the time dir_ goes
  // away.
  void TearDown() override { fs::current_path(saved_); }

  fs::path saved_;
  qor::test::TempDir dir_;
};

TEST_F(CurrentFolder, SetAndGet) {
  fs::create_directory(dir_ / "Work");
  ASSERT_TRUE(SetCurrentDirectoryA((dir_.path() + "\\WORK").c_str()));
  char buffer[MAX_PATH];
  DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  // The system reports the current folder with links resolved, so the expected path is resolved
  // too. It also holds the name as it is on disk, "Work", not the "WORK" that was passed.
  std::string expected = fs::canonical(dir_ / "Work").string();
  EXPECT_EQ(std::string(buffer), expected);
  EXPECT_EQ(length, expected.size());
  EXPECT_EQ(GetCurrentDirectoryA(3, buffer), expected.size() + 1);

  // Relative names now resolve against it.
  HANDLE h = CreateFileA("rel.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(fs::exists(dir_ / "Work/rel.txt"));

  dir_.Write("file.txt", "");
  EXPECT_FALSE(SetCurrentDirectoryA((dir_ / "none").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SetCurrentDirectoryA((dir_ / "file.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

// Names are resolved as text against the current folder: "." and ".." are worked out, backslashes
// become slashes, and nothing needs to exist, as with "b" here. Going up from the root stays at
// the root.
TEST_F(CurrentFolder, FullPathNames) {
  fs::create_directory(dir_ / "a");
  std::string base = fs::canonical(dir_.path()).string();
  ASSERT_TRUE(SetCurrentDirectoryA((base + "/a").c_str()));
  struct Row {
    std::string given;
    std::string full;
    const char* filePart;  // nullptr: none
  } rows[] = {
      {"x.txt", base + "/a/x.txt", "x.txt"},
      {"..\\b\\.\\y.ini", base + "/b/y.ini", "y.ini"},
      {"sub\\", base + "/a/sub/", nullptr},
      {"/etc/../tmp/z", "/tmp/z", "z"},
      {"\\..\\..", "/", nullptr},
  };
  for (const Row& row : rows) {
    char buffer[MAX_PATH];
    // The pointer starts as non-null, so the rows without a file part pass only if the call itself
    // sets it to null.
    LPSTR part = buffer;
    DWORD length = GetFullPathNameA(row.given.c_str(), MAX_PATH, buffer, &part);
    EXPECT_EQ(std::string(buffer), row.full) << row.given;
    EXPECT_EQ(length, row.full.size()) << row.given;
    if (row.filePart == nullptr) {
      EXPECT_EQ(part, nullptr) << row.given;
    } else {
      ASSERT_NE(part, nullptr) << row.given;
      EXPECT_STREQ(part, row.filePart) << row.given;
    }
  }
  char small[4];
  // "/a/x.txt" adds 8 characters to the base and the null one more, which makes the 9. The pointer
  // to the file part may be null.
  EXPECT_EQ(GetFullPathNameA("x.txt", sizeof small, small, nullptr), base.size() + 9);
}

}  // namespace

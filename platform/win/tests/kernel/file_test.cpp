/*
 * Runs the Win32 file calls on real files in temporary folders and checks the return value, the
 * last error and what is left on disk. A small owner class opens a file with CreateFileA and
 * stores the last error at once, so that later calls cannot change what a test compares. The seek,
 * size and end-of-file tests share a fixture that gives each of them a new, empty read-write file.
 * Many handles are opened with share mode 0, so scopes matter: inner blocks close a handle before
 * the file is looked at by name.
 */
#include "win/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "win/file_system.h"
#include "win/time.h"

namespace {

// A file handle closed when the test leaves its scope.
class File {
 public:
  // A failed open does not throw: the object then holds INVALID_HANDLE_VALUE, so tests check ok()
  // before using the handle.
  File(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD attributes = 0)
      : handle_(CreateFileA(path.c_str(), access, share, nullptr, disposition, attributes, nullptr)),
        error_(GetLastError()) {}
  // A failed open has nothing to close, and closing INVALID_HANDLE_VALUE would itself fail and
  // replace the last error.
  ~File() {
    if (ok()) CloseHandle(handle_);
  }
  // A copy would close the same handle a second time.
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  DWORD error() const { return error_; }  // the last error CreateFileA left

  // Makes one ReadFile call at the current file pointer and cuts the buffer to the bytes that
  // arrived: asking for 100 with 3 left gives 3. The "<failed>" text keeps a refused read apart
  // from a successful read of nothing.
  std::string Read(DWORD count) const {
    std::string out(count, '\0');
    DWORD n = 0;
    if (!ReadFile(handle_, out.data(), count, &n, nullptr)) return "<failed>";
    out.resize(n);
    return out;
  }
  // A short write counts as failure too, so true means that all the bytes were taken.
  bool Write(const std::string& bytes) const {
    DWORD n = 0;
    return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
  }

 private:
  // Must stay declared before error_: members are initialised in declaration order, and
  // GetLastError has to run after CreateFileA.
  HANDLE handle_;
  DWORD error_;
};

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

// One case: whether "f.dat" starts out holding "old", how it is opened, and what must follow.
struct DispositionRow {
  const char* behaviour;
  bool exists;
  DWORD disposition;
  DWORD access;
  bool opens;
  // Not a sign of failure by itself: CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and
  // still leave ERROR_ALREADY_EXISTS.
  DWORD lastError;
  const char* contentAfter;  // nullptr: no file afterwards
};

// Read access is treated differently by the two truncating dispositions: CREATE_ALWAYS empties the
// file even with GENERIC_READ, while TRUNCATE_EXISTING refuses it and must leave "old" in place.
const DispositionRow kDispositions[] = {
    {"CREATE_NEW makes a missing file", false, CREATE_NEW, kReadWrite, true, 0, ""},
    {"CREATE_NEW refuses an existing file", true, CREATE_NEW, kReadWrite, false, ERROR_FILE_EXISTS, "old"},
    {"CREATE_ALWAYS makes a missing file", false, CREATE_ALWAYS, GENERIC_WRITE, true, 0, ""},
    {"CREATE_ALWAYS truncates an existing file", true, CREATE_ALWAYS, GENERIC_WRITE, true, ERROR_ALREADY_EXISTS, ""},
    {"CREATE_ALWAYS truncates even for reading", true, CREATE_ALWAYS, GENERIC_READ, true, ERROR_ALREADY_EXISTS, ""},
    {"OPEN_EXISTING opens an existing file", true, OPEN_EXISTING, GENERIC_READ, true, 0, "old"},
    {"OPEN_EXISTING refuses a missing file", false, OPEN_EXISTING, GENERIC_READ, false, ERROR_FILE_NOT_FOUND, nullptr},
    {"OPEN_ALWAYS opens an existing file", true, OPEN_ALWAYS, kReadWrite, true, ERROR_ALREADY_EXISTS, "old"},
    {"OPEN_ALWAYS makes a missing file", false, OPEN_ALWAYS, kReadWrite, true, 0, ""},
    {"TRUNCATE_EXISTING truncates", true, TRUNCATE_EXISTING, GENERIC_WRITE, true, 0, ""},
    {"TRUNCATE_EXISTING refuses a missing file", false, TRUNCATE_EXISTING, GENERIC_WRITE, false, ERROR_FILE_NOT_FOUND,
     nullptr},
    {"TRUNCATE_EXISTING needs write access", true, TRUNCATE_EXISTING, GENERIC_READ, false, ERROR_INVALID_PARAMETER,
     "old"},
    {"an unknown disposition is refused", true, 0, GENERIC_READ, false, ERROR_INVALID_PARAMETER, "old"},
};

TEST(CreateFile, DispositionsAndTheirLastErrors) {
  for (const DispositionRow& row : kDispositions) {
    // A new folder for each row, so that no row meets a file left by the one before.
    qor::test::TempDir dir;
    if (row.exists) dir.Write("f.dat", "old");
    // No row expects this value, so a 0 in the table proves that a successful open cleared the
    // last error instead of leaving it alone.
    SetLastError(12345);
    {
      // The handle closes at the end of this block, before the disk is checked.
      File file(dir / "f.dat", row.access, 0, row.disposition);
      EXPECT_EQ(file.ok(), row.opens) << row.behaviour;
      EXPECT_EQ(file.error(), row.lastError) << row.behaviour;
    }
    bool present = std::filesystem::exists(dir / "f.dat");
    EXPECT_EQ(present, row.contentAfter != nullptr) << row.behaviour;
    // The null check matters when a file is there against expectation: that mismatch is already
    // reported, and contentAfter must not be compared as a string.
    if (present && row.contentAfter != nullptr) {
      EXPECT_EQ(dir.Read("f.dat"), row.contentAfter) << row.behaviour;
    }
  }
}

TEST(CreateFile, AMissingFolderIsAMissingPath) {
  qor::test::TempDir dir;
  // The dispositions that create files do not create folders. A missing parent gives
  // ERROR_PATH_NOT_FOUND, where a missing last name under OPEN_EXISTING gives
  // ERROR_FILE_NOT_FOUND.
  for (DWORD disposition : {CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS}) {
    File file(dir / "none/f.dat", kReadWrite, 0, disposition);
    EXPECT_FALSE(file.ok()) << disposition;
    EXPECT_EQ(file.error(), ERROR_PATH_NOT_FOUND) << disposition;
  }
}

TEST(CreateFile, FoldersAndReadOnlyFilesRefuseWhatWindowsRefuses) {
  qor::test::TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  dir.Write("ro.txt", "keep");
  ASSERT_TRUE(SetFileAttributesA((dir / "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));

  // Opening a folder takes FILE_FLAG_BACKUP_SEMANTICS on Windows; without it the answer is access
  // denied, even for reading.
  File folder(dir / "sub", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), ERROR_ACCESS_DENIED);

  for (DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
    File writer(dir / "ro.txt", GENERIC_WRITE, 0, disposition);
    EXPECT_FALSE(writer.ok()) << disposition;
    EXPECT_EQ(writer.error(), ERROR_ACCESS_DENIED) << disposition;
  }
  // Reading is still allowed, and finding "keep" shows that the refused CREATE_ALWAYS and
  // TRUNCATE_EXISTING cut nothing before they failed.
  File reader(dir / "ro.txt", GENERIC_READ, 0, OPEN_EXISTING);
  ASSERT_TRUE(reader.ok());
  EXPECT_EQ(reader.Read(10), "keep");
}

TEST(CreateFile, ACreatedReadOnlyFileIsWritableThroughItsOwnHandle) {
  qor::test::TempDir dir;
  {
    // The read-only attribute binds later opens, not the handle that creates the file, so the
    // write below must succeed.
    File file(dir / "new.txt", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file.Write("data"));
  }
  EXPECT_EQ(dir.Read("new.txt"), "data");
  // Compared for equality, so no other attribute bit may be reported beside read-only.
  EXPECT_EQ(GetFileAttributesA((dir / "new.txt").c_str()), FILE_ATTRIBUTE_READONLY);
}

TEST(CreateFile, NamesFollowThePathRule) {
  qor::test::TempDir dir;
  dir.Write("Dat/Qor.ini", "[x]");
  // Differs from the stored name in the separator and in the case of both folder and file.
  File file(dir.path() + "\\DAT\\qor.INI", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.Read(10), "[x]");
}

TEST(CreateFile, NameBytesReachTheDiskUnconverted) {
  qor::test::TempDir dir;
  // "\x8A" and "\xE8" are S-caron and c-caron in Windows-1250; they are not valid UTF-8.
  const std::string name = "\x8A\xE8.txt";
  {
    File file(dir / name, GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_TRUE(file.ok());
  }
  struct stat st;
  // The host's own stat gets the raw bytes, so it finds the file only if the name was stored
  // without conversion to UTF-8.
  EXPECT_EQ(::stat((dir / name).c_str(), &st), 0);
  // The lower-case spelling finds the same file by the code page's case rules.
  File again(dir / "\x9A\xC8.TXT", GENERIC_READ, 0, OPEN_EXISTING);
  // Case folding has to work both ways here: 0x9A is the lower case of 0x8A, while 0xC8 is the
  // upper case of 0xE8. Folding ASCII letters alone would match only the extension.
  EXPECT_TRUE(again.ok());
}

TEST(CreateFile, OverlappedIsRefused) {
  qor::test::TempDir dir;
  File file(dir / "a", GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_OVERLAPPED);
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(file.error(), ERROR_INVALID_PARAMETER);
}

class FileIo : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can use file_ without
  // checking it.
  void SetUp() override {
    path_ = dir_ / "io.bin";
    file_ = std::make_unique<File>(path_, kReadWrite, 0, CREATE_NEW);
    ASSERT_TRUE(file_->ok());
  }
  HANDLE h() const { return file_->get(); }

  qor::test::TempDir dir_;
  std::string path_;
  // Declared after dir_ and so destroyed before it: the handle is closed by the time the folder
  // object goes.
  std::unique_ptr<File> file_;
};

TEST_F(FileIo, WriteSeekAndReadBack) {
  ASSERT_TRUE(file_->Write("hello world"));
  // The write left the pointer at 11. From 6, reading 5 returns it to 11, moving by -5 gives 6,
  // reading 2 gives 8, and 3 before the end of 11 is 8 again.
  EXPECT_EQ(SetFilePointer(h(), 6, nullptr, FILE_BEGIN), 6u);
  EXPECT_EQ(file_->Read(5), "world");
  EXPECT_EQ(SetFilePointer(h(), -5, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(file_->Read(2), "wo");
  EXPECT_EQ(SetFilePointer(h(), -3, nullptr, FILE_END), 8u);
  EXPECT_EQ(file_->Read(100), "rld");
  // At the end a read succeeds with nothing.
  EXPECT_EQ(file_->Read(4), "");
  EXPECT_EQ(GetFileSize(h(), nullptr), 11u);
}

TEST_F(FileIo, WritingPastTheEndLeavesZeros) {
  ASSERT_TRUE(file_->Write("ab"));
  // Seeking past the end does not grow the file; the write does. One byte at offset 5 makes 6
  // bytes, with offsets 2 to 4 filled with zeros.
  EXPECT_EQ(SetFilePointer(h(), 5, nullptr, FILE_BEGIN), 5u);
  ASSERT_TRUE(file_->Write("z"));
  SetFilePointer(h(), 0, nullptr, FILE_BEGIN);
  // The explicit length is needed because a string built from the literal alone would stop at the
  // first zero.
  EXPECT_EQ(file_->Read(10), std::string("ab\0\0\0z", 6));
}

TEST_F(FileIo, SetEndOfFileCutsAndExtendsAtThePointer) {
  ASSERT_TRUE(file_->Write("0123456789"));
  // SetEndOfFile takes the pointer as the new size, so the file goes from 10 bytes to 4 and then
  // up to 6.
  SetFilePointer(h(), 4, nullptr, FILE_BEGIN);
  ASSERT_TRUE(SetEndOfFile(h()));
  EXPECT_EQ(GetFileSize(h(), nullptr), 4u);
  SetFilePointer(h(), 6, nullptr, FILE_BEGIN);
  ASSERT_TRUE(SetEndOfFile(h()));
  EXPECT_EQ(GetFileSize(h(), nullptr), 6u);
  SetFilePointer(h(), 0, nullptr, FILE_BEGIN);
  // The two regained bytes must be zeros, not the "45" that stood there before the cut.
  EXPECT_EQ(file_->Read(10), std::string("0123\0\0", 6));
}

TEST_F(FileIo, SeekingBeforeTheStartFailsAndKeepsThePointer) {
  ASSERT_TRUE(file_->Write("abc"));
  SetFilePointer(h(), 1, nullptr, FILE_BEGIN);
  // 1 - 2 would be -1. The read of "bc" below shows that the pointer stayed at 1.
  EXPECT_EQ(SetFilePointer(h(), -2, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(file_->Read(5), "bc");
  // 7 is none of the three move methods.
  EXPECT_EQ(SetFilePointer(h(), 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(FileIo, PositionsBeyond32BitsUseTheHighPart) {
  // 4 GiB + 16: sparse, so nothing is written but the last byte.
  LONG high = 1;
  // The high part goes in as the upper 32 bits and comes back as those of the new position: 1 *
  // 2^32 + 16 returns 16 with high still 1.
  EXPECT_EQ(SetFilePointer(h(), 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(GetLastError(), NO_ERROR);
  ASSERT_TRUE(file_->Write("x"));
  DWORD sizeHigh = 0;
  // One byte written at 4 GiB + 16 makes a size of 4 GiB + 17, split into 17 and 1.
  EXPECT_EQ(GetFileSize(h(), &sizeHigh), 17u);
  EXPECT_EQ(sizeHigh, 1u);

  // Without the high part a position past 32 bits is refused and the pointer stays.
  SetFilePointer(h(), 0, nullptr, FILE_BEGIN);
  EXPECT_EQ(SetFilePointer(h(), 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A move by 0 from the current position only reports where the pointer is.
  EXPECT_EQ(SetFilePointer(h(), 0, nullptr, FILE_CURRENT), 0u);

  // A negative 64-bit move back to the start.
  high = -1;
  // High -1 and low -17 together form the 64-bit distance -17. From the end at 4 GiB + 17 that
  // lands on exactly 4 GiB, hence low 0 and high 1.
  EXPECT_EQ(SetFilePointer(h(), -17, &high, FILE_END), 0u);
  EXPECT_EQ(high, 1);
  // Cuts the file to nothing, so its size of over 4 GiB does not last beyond the test.
  ASSERT_TRUE(SetFilePointer(h(), 0, nullptr, FILE_BEGIN) == 0);
  ASSERT_TRUE(SetEndOfFile(h()));
}

TEST_F(FileIo, ALowPartOfAllOnesIsAPositionNotAFailure) {
  LONG high = 0;
  // Position 4294967295 has the same low part as the failure value, so only the last error tells
  // them apart. Starting from an error proves that the successful call resets it to NO_ERROR.
  SetLastError(ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetFilePointer(h(), static_cast<LONG>(0xFFFFFFFFu), &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), NO_ERROR);
  EXPECT_EQ(high, 0);
}

TEST(FileAccess, HandlesDoOnlyWhatTheirAccessAllows) {
  qor::test::TempDir dir;
  dir.Write("a.txt", "abc");
  // Both opens share reading and writing, otherwise the second would conflict with the first.
  File reader(dir / "a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  File writer(dir / "a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  ASSERT_TRUE(reader.ok());
  ASSERT_TRUE(writer.ok());
  // Starts nonzero so that the 0 expected below proves that the refused write reset the count.
  DWORD n = 7;
  char buffer[4];
  EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(ReadFile(writer.get(), buffer, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetEndOfFile(reader.get()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(FlushFileBuffers(reader.get()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(FlushFileBuffers(writer.get()));
  EXPECT_EQ(dir.Read("a.txt"), "abc");
}

TEST(FileTimes, SetAndGetRoundTrip) {
  qor::test::TempDir dir;
  File file(dir / "t.txt", kReadWrite, 0, CREATE_NEW);
  ASSERT_TRUE(file.ok());
  // The third field is the day of the week, which SystemTimeToFileTime ignores: this is 15 April
  // 2003, 10:20:30.400. The milliseconds check that fractions of a second survive.
  SYSTEMTIME written{2003, 4, 0, 15, 10, 20, 30, 400};
  SYSTEMTIME accessed{2004, 5, 0, 16, 11, 21, 31, 0};
  FILETIME writeTime;
  FILETIME accessTime;
  ASSERT_TRUE(SystemTimeToFileTime(&written, &writeTime));
  ASSERT_TRUE(SystemTimeToFileTime(&accessed, &accessTime));
  ASSERT_TRUE(SetFileTime(file.get(), nullptr, &accessTime, &writeTime));

  FILETIME gotWrite{};
  FILETIME gotAccess{};
  ASSERT_TRUE(GetFileTime(file.get(), nullptr, &gotAccess, &gotWrite));
  EXPECT_EQ(CompareFileTime(&gotWrite, &writeTime), 0);
  EXPECT_EQ(CompareFileTime(&gotAccess, &accessTime), 0);

  // A null time is left as it is.
  SYSTEMTIME later{2010, 1, 0, 1, 0, 0, 0, 0};
  FILETIME laterTime;
  SystemTimeToFileTime(&later, &laterTime);
  ASSERT_TRUE(SetFileTime(file.get(), nullptr, &laterTime, nullptr));
  ASSERT_TRUE(GetFileTime(file.get(), nullptr, &gotAccess, &gotWrite));
  EXPECT_EQ(CompareFileTime(&gotWrite, &writeTime), 0);
  EXPECT_EQ(CompareFileTime(&gotAccess, &laterTime), 0);
}

TEST(FileTimes, SettingNeedsWriteAccess) {
  qor::test::TempDir dir;
  dir.Write("t.txt", "");
  File file(dir / "t.txt", GENERIC_READ, 0, OPEN_EXISTING);
  // Any time will do, since the call must fail on the handle's missing write access.
  FILETIME time{1, 1};
  EXPECT_FALSE(SetFileTime(file.get(), nullptr, nullptr, &time));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// Which file a handle reaches: the same through another spelling of its name, a hard link and a symbolic link; a
// copy is another file. Size, link count and attributes come with it.
TEST(FileInformation, TellsWhichFileAHandleReaches) {
  qor::test::TempDir dir;
  dir.Write("Items.mdb", "12345");
  std::filesystem::create_hard_link(dir / "Items.mdb", dir / "linked.mdb");
  std::filesystem::create_symlink(dir / "Items.mdb", dir / "pointer.mdb");
  std::filesystem::copy_file(dir / "Items.mdb", dir / "copy.mdb");
  // Opens, queries and closes for each name, so the identities compared below come from separate
  // opens.
  auto info = [&](const std::string& name) {
    File file(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    BY_HANDLE_FILE_INFORMATION information{};
    EXPECT_TRUE(file.ok()) << name;
    EXPECT_TRUE(GetFileInformationByHandle(file.get(), &information)) << name;
    return information;
  };
  const BY_HANDLE_FILE_INFORMATION items = info(dir / "Items.mdb");
  EXPECT_EQ(items.nFileSizeLow, 5u);
  EXPECT_EQ(items.nFileSizeHigh, 0u);
  // The original name and the hard link; neither the symbolic link nor the copy adds to the count.
  EXPECT_EQ(items.nNumberOfLinks, 2u);
  EXPECT_EQ(items.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  struct Row {
    const char* name;
    bool same;
  };
  const Row rows[] = {{"ITEMS.MDB", true}, {"linked.mdb", true}, {"pointer.mdb", true}, {"copy.mdb", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const BY_HANDLE_FILE_INFORMATION other = info(dir.path() + "\\" + row.name);
    // A file index is unique only within its volume, so identity needs the serial number and both
    // index halves.
    const bool same = other.dwVolumeSerialNumber == items.dwVolumeSerialNumber &&
                      other.nFileIndexHigh == items.nFileIndexHigh && other.nFileIndexLow == items.nFileIndexLow;
    EXPECT_EQ(same, row.same);
  }
  EXPECT_FALSE(GetFileInformationByHandle(INVALID_HANDLE_VALUE, nullptr));
}

}  // namespace

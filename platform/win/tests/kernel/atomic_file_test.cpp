/*
 * Checks that a file is replaced whole or not at all, and that failures come back as Windows error
 * codes although the tests set them up with POSIX calls and errno values. Replace does it in one
 * call; a Replacement goes through Begin, any number of Write calls and Commit, and the old bytes
 * stay readable until the commit. ScopedFault makes a chosen step fail on the current thread, to
 * show what a failure leaves behind. The last test forks a child to see a file lock hold between
 * processes. Each test works in a temporary folder of its own.
 */
#include "win/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

using qor::test::TempDir;
namespace atomic_file = qor::win::atomic_file;

TEST(AtomicFile, ReadsWhatItReplaced) {
  TempDir dir;
  std::string path = dir / "f.bin";
  std::string bytes;
  EXPECT_EQ(atomic_file::ReadAll(path, bytes), ERROR_FILE_NOT_FOUND);
  // Reading does not tell a missing folder from a missing file, while Replace answers
  // ERROR_PATH_NOT_FOUND for the folder.
  EXPECT_EQ(atomic_file::ReadAll(dir / "no/folder/f.bin", bytes), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(atomic_file::ReadAll(dir.path(), bytes), ERROR_ACCESS_DENIED);

  // The literal is split because \xFF would otherwise take the letters abc as further hex digits.
  // The length is given because the first of the 7 bytes is a NUL.
  std::string content("\0\r\n\xFF" "abc", 7);
  ASSERT_EQ(atomic_file::Replace(path, content), ERROR_SUCCESS);
  ASSERT_EQ(atomic_file::ReadAll(path, bytes), ERROR_SUCCESS);
  EXPECT_EQ(bytes, content);
  // bytes still holds the 7 bytes read before, so this also shows that reading an empty file
  // clears the string.
  ASSERT_EQ(atomic_file::Replace(path, ""), ERROR_SUCCESS);
  ASSERT_EQ(atomic_file::ReadAll(path, bytes), ERROR_SUCCESS);
  EXPECT_EQ(bytes, "");
}

TEST(AtomicFile, ReplacesTheTargetOfASymbolicLink) {
  TempDir dir;
  std::string target = dir.Write("real.ini", "old");
  std::string link = dir / "link.ini";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(atomic_file::Replace(link, "new"), ERROR_SUCCESS);
  struct stat st;
  // lstat looks at the link itself; stat would follow it and could not show whether a regular file
  // had taken its place.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("real.ini"), "new");
}

TEST(AtomicFile, MissingFolderIsPathNotFound) {
  TempDir dir;
  EXPECT_EQ(atomic_file::Replace(dir / "none/f.ini", "x"), ERROR_PATH_NOT_FOUND);
}

TEST(AtomicFile, InnermostFaultHoldsAndEndsWithItsScope) {
  TempDir dir;
  std::string path = dir.Write("f.ini", "old");
  {
    atomic_file::ScopedFault outer(atomic_file::Step::Rename, EIO);
    {
      atomic_file::ScopedFault inner(atomic_file::Step::Write, ENOSPC);
      EXPECT_EQ(atomic_file::Replace(path, "new"), ERROR_DISK_FULL);
    }
    // With the inner fault gone the write goes through and the outer one applies again, at the
    // rename.
    EXPECT_EQ(atomic_file::Replace(path, "new"), ERROR_WRITE_FAULT);
  }
  // Read before the other thread starts, since that thread does change the file.
  EXPECT_EQ(dir.Read("f.ini"), "old");
  std::thread other([&] { EXPECT_EQ(atomic_file::Replace(path, "other thread"), ERROR_SUCCESS); });
  {
    atomic_file::ScopedFault fault(atomic_file::Step::Rename, EIO);
    other.join();  // the fault belongs to this thread only
  }
  EXPECT_EQ(dir.Read("f.ini"), "other thread");
}

// The files in the folder, by name (the temporary files of replacements included).
std::vector<std::string> FilesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives no set order, so the names are sorted to make lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, PiecewiseReplacementGivesTheBytesInOrderOnlyAtCommit) {
  TempDir dir;
  std::string path = dir.Write("f.bin", "old");
  {
    atomic_file::Replacement file;
    ASSERT_EQ(file.Begin(path), ERROR_SUCCESS);
    EXPECT_EQ(file.Write("one "), ERROR_SUCCESS);
    EXPECT_EQ(file.Write(""), ERROR_SUCCESS);
    // The length keeps the trailing NUL: 4 bytes after the 4 of the first piece make the 8
    // expected below.
    EXPECT_EQ(file.Write(std::string("two\0", 4)), ERROR_SUCCESS);
    EXPECT_EQ(dir.Read("f.bin"), "old");
    ASSERT_EQ(file.Commit(), ERROR_SUCCESS);
  }
  EXPECT_EQ(dir.Read("f.bin"), std::string("one two\0", 8));
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"f.bin"});
}

TEST(AtomicFile, AbandonedOrFailedReplacementLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  std::string path = dir.Write("f.bin", "old");
  {
    atomic_file::Replacement abandoned;
    ASSERT_EQ(abandoned.Begin(path), ERROR_SUCCESS);
    EXPECT_EQ(abandoned.Write("never committed"), ERROR_SUCCESS);
  }
  EXPECT_EQ(dir.Read("f.bin"), "old");
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"f.bin"});

  // Declared outside the fault's scope, so the later steps run with no fault set and can fail only
  // because the object remembers its first error.
  atomic_file::Replacement failed;
  ASSERT_EQ(failed.Begin(path), ERROR_SUCCESS);
  {
    atomic_file::ScopedFault fault(atomic_file::Step::Write, ENOSPC);
    EXPECT_EQ(failed.Write("lost"), ERROR_DISK_FULL);
  }
  // Every later step answers the first failure.
  EXPECT_EQ(failed.Write("more"), ERROR_DISK_FULL);
  EXPECT_EQ(failed.Commit(), ERROR_DISK_FULL);
  EXPECT_EQ(dir.Read("f.bin"), "old");
  // The failed object is still alive here, so the temporary was removed by the failing steps and
  // not by the destructor.
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"f.bin"});
}

TEST(AtomicFile, ExclusiveLockKeepsOtherProcessesOut) {
  TempDir dir;
  std::string lockPath = dir / "x.lock";
  std::string marker = dir / "marker";
  // The pipe is the start signal: the child blocks on it until the parent holds the lock.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[1]);
    char byte;
    // The child leaves through _exit, so it runs neither the rest of the tests nor the destructors
    // of its copy of dir. Status 2 means that the pipe gave no byte.
    if (::read(ready[0], &byte, 1) != 1) ::_exit(2);
    atomic_file::Lock theirs;
    atomic_file::Lock::OnFile(lockPath, atomic_file::Lock::Kind::Shared, theirs);
    // Only once the parent let go may the child see the marker the parent wrote before that.
    ::_exit(::access(marker.c_str(), F_OK) == 0 ? 0 : 1);
  }
  ::close(ready[0]);
  {
    // Taken after the fork: a lock belongs to its open file, which a child would otherwise share.
    atomic_file::Lock lock;
    ASSERT_EQ(atomic_file::Lock::OnFile(lockPath, atomic_file::Lock::Kind::Exclusive, lock), ERROR_SUCCESS);
    ASSERT_EQ(::write(ready[1], "x", 1), 1);
    // Gives the child time to ask for its lock while this one is held. If the lock let it in, it
    // would find no marker yet and exit with 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dir.Write("marker", "");
  }
  ::close(ready[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has a meaning only if the child exited normally, so that is tested first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

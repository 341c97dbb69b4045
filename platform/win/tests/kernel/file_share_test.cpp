// Share modes between two opens of one file: in this process, and across two processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"
#include "win/file.h"
#include "win/file_system.h"

namespace {

// These are constexpr because they also serve as template arguments of TryOpen below.
constexpr DWORD R = GENERIC_READ;
constexpr DWORD W = GENERIC_WRITE;
constexpr DWORD RW = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ;
constexpr DWORD SW = FILE_SHARE_WRITE;
constexpr DWORD SD = FILE_SHARE_DELETE;
constexpr DWORD SRW = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD SALL = SR | SW | SD;

// What one CreateFileA call asks for itself and what it allows others. An access of 0 opens the
// file for its attributes alone and takes no part in conflicts.
struct Open {
  DWORD access;
  DWORD share;
};

// One pair of opens; secondOpens is the outcome while the first handle is still open.
struct ShareRow {
  const char* behaviour;
  Open first;
  Open second;
  bool secondOpens;
};

// The check runs both ways: the access of the second open must be within the share of the first,
// and the access of the first within the share of the second. For {R, SRW} then {W, SW} the first
// half holds, but the second open does not share the reading already going on, so it fails.
const ShareRow kShareRows[] = {
    {"two readers sharing reading", {R, SR}, {R, SR}, true},
    {"a reader that shares nothing keeps out another reader", {R, 0}, {R, SR}, false},
    {"a second reader must share the first one's reading", {R, SR}, {R, 0}, false},
    {"a writer is kept out by a reader not sharing writing", {R, SR}, {W, SR}, false},
    {"a writer gets in when the reader shares writing", {R, SRW}, {W, SR}, true},
    {"but must itself share the reader's reading", {R, SRW}, {W, SW}, false},
    {"a reader is kept out by a writer not sharing reading", {W, SW}, {R, SRW}, false},
    {"a reader gets in beside a writer sharing reading", {W, SR}, {R, SW}, true},
    {"and must share the writer's writing", {W, SR}, {R, SR}, false},
    {"two writers sharing writing", {W, SW}, {W, SW}, true},
    {"read-write twice sharing both", {RW, SRW}, {RW, SRW}, true},
    {"read-write sharing reading keeps out a writer", {RW, SR}, {W, SRW}, false},
    {"an attributes-only open does not count", {0, 0}, {RW, 0}, true},
    {"nor is it kept out", {RW, 0}, {0, 0}, true},
    {"sharing deletion alone does not share reading", {R, SD}, {R, SALL}, false},
};

// The generic rights are the two top bits, so the shift prints reading as 2, writing as 1 and both
// as 3.
std::string Describe(const Open& o) {
  return "access " + std::to_string(o.access >> 30) + " share " + std::to_string(o.share);
}

TEST(ShareModes, SecondOpenAgainstFirstWithinTheProcess) {
  for (const ShareRow& row : kShareRows) {
    qor::test::TempDir dir;
    std::string path = dir.Write("s.dat", "data");
    HANDLE first = CreateFileA(path.c_str(), row.first.access, row.first.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE) << row.behaviour;
    HANDLE second = CreateFileA(path.c_str(), row.second.access, row.second.share, nullptr, OPEN_EXISTING, 0, nullptr);
    // The error is taken at once, before the assertions and CloseHandle have a chance to change
    // it.
    DWORD error = GetLastError();
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, row.secondOpens)
        << row.behaviour << ": " << Describe(row.first) << " then " << Describe(row.second);
    if (!row.secondOpens) {
      EXPECT_EQ(error, ERROR_SHARING_VIOLATION) << row.behaviour;
    }
    if (second != INVALID_HANDLE_VALUE) CloseHandle(second);

    // Closing the first open ends every conflict.
    CloseHandle(first);
    // The same arguments must now succeed, which shows that a refusal above came from the first
    // handle and not from the arguments themselves.
    second = CreateFileA(path.c_str(), row.second.access, row.second.share, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(second, INVALID_HANDLE_VALUE) << row.behaviour;
    CloseHandle(second);
  }
}

// Both dispositions empty an existing file, so the conflict has to be found before the file is
// truncated. The writer shares everything; it is refused because the reader does not share
// writing.
TEST(ShareModes, AConflictTruncatesNothing) {
  qor::test::TempDir dir;
  std::string path = dir.Write("keep.txt", "precious");
  HANDLE reader = CreateFileA(path.c_str(), R, SR, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  for (DWORD disposition : {CREATE_ALWAYS, TRUNCATE_EXISTING}) {
    EXPECT_EQ(CreateFileA(path.c_str(), W, SALL, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  }
  CloseHandle(reader);
  EXPECT_EQ(dir.Read("keep.txt"), "precious");
}

// Sharing reading and writing is not enough for a delete or a move, which both need
// FILE_SHARE_DELETE from the handle already open. With it, the file is moved and then deleted
// under its new name while that handle stays usable.
TEST(ShareModes, DeletingAndMovingNeedShareDelete) {
  qor::test::TempDir dir;
  std::string path = dir.Write("d.txt", "x");
  std::string moved = dir / "m.txt";
  HANDLE open = CreateFileA(path.c_str(), R, SRW, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(MoveFileA(path.c_str(), moved.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(open);

  open = CreateFileA(path.c_str(), R, SALL, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_TRUE(MoveFileA(path.c_str(), moved.c_str()));
  EXPECT_TRUE(DeleteFileA(moved.c_str()));
  // The open handle still reads the file it opened.
  char c = 0;
  DWORD n = 0;
  EXPECT_TRUE(ReadFile(open, &c, 1, &n, nullptr));
  EXPECT_EQ(c, 'x');
  CloseHandle(open);
}

// Runs `attempt` in a child process while this process holds `held` open (when given), and returns what the
// attempt returned (0..255). The child is forked before this process opens anything, so it shares none of its
// handles and sees its claims only as another process would.
int InChild(int (*attempt)(const std::string&), const std::string& path, const Open* held) {
  // The pipe holds the child back until this process has its handle, so the attempt cannot run too
  // early. The results 252 to 255 stand for failures of the set-up: the parent's open, the go
  // signal, the pipe, and a child that did not exit normally. ERROR_SHARING_VIOLATION is 32 and
  // cannot be mistaken for them.
  int go[2];
  if (::pipe(go) != 0) return 254;
  pid_t child = ::fork();
  if (child == 0) {
    char byte;
    ::close(go[1]);
    // The child has closed its own write end, so it gets end of file instead of waiting for ever
    // if the parent goes away. _exit leaves without running the test program's exit handlers a
    // second time.
    if (::read(go[0], &byte, 1) != 1) ::_exit(253);
    ::_exit(attempt(path));
  }
  ::close(go[0]);
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (held != nullptr) handle = CreateFileA(path.c_str(), held->access, held->share, nullptr, OPEN_EXISTING, 0, nullptr);
  // A failed open is only noted here. The child is still released and waited for before 252 is
  // returned, so that no process is left behind.
  bool opened = held == nullptr || handle != INVALID_HANDLE_VALUE;
  (void)!::write(go[1], "g", 1);
  ::close(go[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The handle is closed after the child has ended, so the claim stands during the whole attempt.
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (!opened) return 252;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// 0 when the open succeeded, else its last error.
template <DWORD Access, DWORD Share>
int TryOpen(const std::string& path) {
  // Access and share are template parameters so that each combination is a plain function, which
  // fits the pointer InChild takes.
  HANDLE h = CreateFileA(path.c_str(), Access, Share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  CloseHandle(h);
  return 0;
}

int TryDelete(const std::string& path) { return DeleteFileA(path.c_str()) ? 0 : static_cast<int>(GetLastError()); }

// The parent's open, the child's attempt against it, and the exit code expected: 0 or a Win32
// error.
struct ProcessRow {
  const char* behaviour;
  Open parent;
  int (*child)(const std::string&);
  int childResult;
};

const ProcessRow kProcessRows[] = {
    {"an exclusive reader keeps out a reader of another process", {R, 0}, TryOpen<R, SALL>,
     static_cast<int>(ERROR_SHARING_VIOLATION)},
    {"readers of two processes share reading", {R, SR}, TryOpen<R, SR>, 0},
    {"a writer keeps out a reader that does not share writing", {W, SR}, TryOpen<R, SR>,
     static_cast<int>(ERROR_SHARING_VIOLATION)},
    {"a writer admits a reader that shares writing", {W, SR}, TryOpen<R, SRW>, 0},
    {"a reader not sharing deletion stops a delete", {R, SRW}, TryDelete, static_cast<int>(ERROR_SHARING_VIOLATION)},
    {"a write-only handle still claims across processes", {W, 0}, TryOpen<R, SALL>,
     static_cast<int>(ERROR_SHARING_VIOLATION)},
};

// The second call holds nothing in the parent and asks for reading and writing without sharing,
// the request most easily refused, so a claim left over from the first call would show.
TEST(ShareModes, AcrossTwoProcesses) {
  for (const ProcessRow& row : kProcessRows) {
    qor::test::TempDir dir;
    std::string path = dir.Write("p.dat", "data");
    EXPECT_EQ(InChild(row.child, path, &row.parent), row.childResult) << row.behaviour;
    // Once this process lets go, the other gets in.
    EXPECT_EQ(InChild(TryOpen<RW, 0>, path, nullptr), 0) << row.behaviour;
  }
}

// Here the roles are reversed: the child holds the file. It reports its open through one pipe and
// then waits on the other, so this process tries while the child's handle is certain to exist.
TEST(ShareModes, AnotherProcessHoldingTheFileKeepsThisOneOut) {
  qor::test::TempDir dir;
  std::string path = dir.Write("q.dat", "data");
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t child = ::fork();
  if (child == 0) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    char byte = h != INVALID_HANDLE_VALUE ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(release[0], &byte, 1);
    ::_exit(0);
  }
  char opened = 0;
  ASSERT_EQ(::read(ready[0], &opened, 1), 1);
  ASSERT_EQ(opened, 'y');
  // Sharing everything leaves the child's share of 0 as the one reason for a refusal.
  HANDLE mine = CreateFileA(path.c_str(), GENERIC_READ, SALL, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD error = GetLastError();
  EXPECT_EQ(mine, INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
  (void)!::write(release[1], "x", 1);
  // The child does not close its handle but simply exits. Waiting for it first makes sure that its
  // claim is gone before the file is opened again below.
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

  // The child's end released its claim.
  mine = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(mine, INVALID_HANDLE_VALUE);
  CloseHandle(mine);
}

}  // namespace

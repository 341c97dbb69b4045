// The desktop's sockets and the window transport over them: which runtime folders are used, sockets only the user
// reaches, stale sockets, peers of another user, and a peer that is gone or silent.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"
#include "win/desktop_socket.h"

namespace qor::test {
namespace {

using namespace std::chrono;

// Points QOR_RUNTIME_DIR at a folder of the test's own, in which a DesktopListener opens a socket
// by name and ConnectDesktopSocket finds it by the same name. The first tests check the folder,
// the frames and stale names through these two. The test with a second user works on plain
// sockets, and the last one goes through SendMessageA and window handles that name a peer. Members
// are built in the order written, so the path exists before the variable is set from it.
class DesktopTransportTest : public UiTest {
 protected:
  TempDir base_;
  // Nothing makes this folder here; it is first made when a listener or a window needs it.
  std::string runtime_ = base_ / "run";
  ScopedVariable folder_{"QOR_RUNTIME_DIR", runtime_.c_str()};
};

TEST_F(DesktopTransportTest, RuntimeFolderMustBeTheUsersOwnAndClosed) {
  // The wide modes are set with chmod after mkdir, because the umask can take bits away from the
  // mode given to mkdir.
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    bool used;
  } cases[] = {
      {"missing: made with mode 0700", [](const std::string&) {}, true},
      {"mode 0700", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, true},
      {"mode 0777",
       [](const std::string& p) {
         ::mkdir(p.c_str(), 0700);
         ::chmod(p.c_str(), 0777);
       },
       false},
      {"mode 0750",
       [](const std::string& p) {
         ::mkdir(p.c_str(), 0700);
         ::chmod(p.c_str(), 0750);
       },
       false},
      {"a link to a good folder",
       [](const std::string& p) {
         ::mkdir((p + ".real").c_str(), 0700);
         ::symlink((p + ".real").c_str(), p.c_str());
       },
       false},
      {"a file", [](const std::string& p) { ::close(::creat(p.c_str(), 0600)); }, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = base_ / ("case" + std::to_string(n++));
    // Stands in for the fixture's variable during one pass, so that each case has a fresh path.
    ScopedVariable folder("QOR_RUNTIME_DIR", path.c_str());
    c.make(path);
    std::string error;
    std::optional<std::string> used = win::DesktopRuntimeFolder(&error);
    EXPECT_EQ(used.has_value(), c.used) << error;
    win::DesktopListener listener;
    // Opening a listener must agree with the folder check above: a folder that is refused gets no
    // socket either.
    EXPECT_EQ(listener.Open("probe", &error), c.used) << error;
    if (c.used) {
      struct stat info{};
      ASSERT_EQ(::lstat(path.c_str(), &info), 0);
      // For the missing folder this also proves the mode it was made with. lstat is used so that a
      // link would not be followed.
      EXPECT_EQ(info.st_mode & 0777, 0700u);
      ASSERT_EQ(::lstat(listener.Path().c_str(), &info), 0);
      EXPECT_TRUE(S_ISSOCK(info.st_mode));
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      win::DesktopConnection connection = win::ConnectDesktopSocket("probe");
      EXPECT_TRUE(connection.IsOpen());
    } else {
      EXPECT_FALSE(error.empty());
      EXPECT_FALSE(win::ConnectDesktopSocket("probe").IsOpen());
    }
  }
}

TEST_F(DesktopTransportTest, FramesTravelAndAreBounded) {
  win::DesktopListener listener;
  std::string error;
  ASSERT_TRUE(listener.Open("frames", &error)) << error;
  win::DesktopConnection client = win::ConnectDesktopSocket("frames");
  ASSERT_TRUE(client.IsOpen());
  // The client could connect before this call because the listening socket queues connections; one
  // thread can therefore play both ends.
  win::DesktopConnection server = listener.Accept(-1, 2000);
  ASSERT_TRUE(server.IsOpen());
  auto soon = steady_clock::now() + seconds(5);
  std::string frame;
  // The empty string shows that a frame of length 0 is a frame and not the end of the connection.
  for (const std::string& sent : {std::string("hello"), std::string(), std::string(100000, 'x')}) {
    ASSERT_TRUE(client.Write(sent));
    ASSERT_TRUE(server.Read(&frame, soon));
    EXPECT_EQ(frame, sent);
  }
  // A length past the bound ends the connection.
  const char tooBig[] = {'\xff', '\xff', '\xff', '\x7f'};
  // Sent on the bare descriptor so that the four bytes stand where a length is expected; with the
  // low byte first they read 2147483647. MSG_NOSIGNAL turns a closed peer into an error instead of
  // SIGPIPE.
  ASSERT_EQ(::send(client.Fd(), tooBig, 4, MSG_NOSIGNAL), 4);
  EXPECT_FALSE(server.Read(&frame, soon));
  // Nothing within the deadline.
  EXPECT_FALSE(client.Read(&frame, steady_clock::now() + milliseconds(50)));
}

TEST_F(DesktopTransportTest, StaleSocketIsRemovedAndItsNameTakenAgain) {
  std::string error;
  win::DesktopListener gone;
  ASSERT_TRUE(gone.Open("stale", &error)) << error;
  const std::string path = gone.Path();
  ::close(gone.Fd());
  gone.Release();  // as a process that ended without removing its socket
  ASSERT_TRUE(std::filesystem::exists(path));
  // The failed connect itself removes the dead socket file, as the next check shows.
  EXPECT_FALSE(win::ConnectDesktopSocket("stale").IsOpen());
  EXPECT_FALSE(std::filesystem::exists(path));
  win::DesktopListener again;
  EXPECT_TRUE(again.Open("stale", &error)) << error;
  // The listener named again is still open here, so the name is taken and not stale.
  win::DesktopListener twice;
  EXPECT_FALSE(twice.Open("stale", &error)) << "a live listener keeps its name";
}

// Both ends check the other's user: a root listener and a client that is "nobody" see each other refused.
TEST_F(DesktopTransportTest, PeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
  ASSERT_EQ(::chmod(base_.path().c_str(), 0711), 0);  // the other user passes through to the open folder
  // A runtime folder has mode 0700 and would stop the other user before any check of the peer, so
  // this test makes an open folder and a plain socket.
  std::string open = base_ / "open";
  ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = open + "/s";
  // One byte less than the field is copied, and the zeroed structure supplies the terminator.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // On Linux, connecting needs write permission on the socket file.
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  // Listening starts before the fork, so the child can connect at once without waiting for the
  // parent.
  ASSERT_EQ(::listen(listening, 1), 0);
  pid_t child = ::fork();
  // The child reports through its exit status and leaves with _exit, so it does not run the
  // parent's cleanup or the remaining tests.
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The group goes first: once the user is no longer root, setgid would be refused.
    bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    bool refused = connected && !win::PeerIsThisUser(fd);
    char byte = 0;
    // Blocks until the parent closes its end, which keeps the connection alive while the parent
    // checks the peer.
    [[maybe_unused]] ssize_t n = ::read(fd, &byte, 1);  // until the parent has looked
    ::_exit(dropped && refused ? 0 : 1);
  }
  // The wait is limited to ten seconds, so a client that fails to connect cannot leave accept
  // blocked.
  pollfd ready{listening, POLLIN, 0};
  if (::poll(&ready, 1, 10000) != 1) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    FAIL() << "the other user's client did not connect";
  }
  int accepted = ::accept(listening, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  EXPECT_FALSE(win::PeerIsThisUser(accepted));
  ::close(accepted);
  // The close above ends the child's read. Waiting for the child before it would block both
  // processes.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the client refuses the root listener";
  ::close(listening);
}

// A peer whose listener takes the connection but never answers counts as 0 once the bound has passed; a peer
// that is gone answers 0 at once.
TEST_F(DesktopTransportTest, SilentPeerAnswersZeroAfterTheBound) {
  ScopedVariable bound("QOR_PEER_TIMEOUT_MS", "300");
  HWND mine = MakeTop("mine");  // the process's transport now listens in the runtime folder
  constexpr std::uint64_t kSilent = 4000001;
  // Nobody accepts on this listener: the connection sits in its queue and the question goes
  // unanswered.
  win::DesktopListener silent;
  std::string error;
  ASSERT_TRUE(silent.Open("win-" + std::to_string(kSilent), &error)) << error;
  // The upper 32 bits of a handle name the peer, the number in its socket's name "win-4000001";
  // the shift needs a 64-bit value.
  HWND peer = reinterpret_cast<HWND>(static_cast<std::uintptr_t>((kSilent << 32) | 7));
  const UINT question = RegisterWindowMessageA("RM_IS_SERVER_WINDOW");

  auto started = steady_clock::now();
  EXPECT_EQ(SendMessageA(peer, question, 0, 0), 0);
  auto took = steady_clock::now() - started;
  // The limits are wide on purpose: a little under the 300 ms bound, and far above it for a slow
  // machine.
  EXPECT_GE(took, milliseconds(250));
  EXPECT_LT(took, seconds(4));

  std::vector<HWND> seen;
  // Without a parent the top-level windows are listed, which means asking the peers as well. The
  // callback captures nothing, so the vector travels in the LPARAM.
  EnumChildWindows(
      nullptr,
      [](HWND hwnd, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, std::vector<HWND>{mine}) << "the silent peer adds nothing";

  // No listener was opened for 4000002, so there is nothing to wait for; both calls together must
  // stay under the 300 ms bound.
  HWND gone = reinterpret_cast<HWND>(static_cast<std::uintptr_t>((std::uint64_t{4000002} << 32) | 7));
  started = steady_clock::now();
  EXPECT_EQ(SendMessageA(gone, question, 0, 0), 0);
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_LT(steady_clock::now() - started, milliseconds(250));
}

}  // namespace
}  // namespace qor::test

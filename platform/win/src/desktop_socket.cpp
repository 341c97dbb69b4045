// The desktop's sockets (see win/desktop_socket.h).
#include "win/desktop_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qor::win {
namespace {

// How long Read waits at a time when it has a callback to run in between.
constexpr int kPollStepMs = 10;

// The first variable that is set and not empty wins. The last resort carries the user id, for
// example /tmp/qor-1000, so that users sharing a temporary folder get separate ones.
std::string FolderCandidate() {
  if (const char* own = std::getenv("QOR_RUNTIME_DIR"); own && *own) return own;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return std::string(runtime) + "/qor";
  const char* temp = std::getenv("TMPDIR");
  return std::string(temp && *temp ? temp : "/tmp") + "/qor-" + std::to_string(::getuid());
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // The terminating zero must fit too: with Linux's 108-byte sun_path the longest path is 107
  // bytes.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// An empty string means failure, with the reason in error when one was asked for.
std::string SocketPath(const std::string& name, std::string* error) {
  std::optional<std::string> folder = DesktopRuntimeFolder(error);
  return folder ? *folder + "/" + name : std::string();
}

// Returns a descriptor the caller must close, or -1. A refused connection also removes the socket
// file, which lets a later listener bind the same path.
int ConnectPath(const std::string& path) {
  sockaddr_un address{};
  if (!FillAddress(path, &address)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // Saved at once, because close may overwrite errno.
    int error = errno;
    ::close(fd);
    if (error == ECONNREFUSED) {
      struct stat info{};
      // The path is removed just when it is a socket of this user; lstat keeps a link from being
      // judged by its target.
      if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid()) {
        ::unlink(path.c_str());  // its listener is gone
      }
    }
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::string> DesktopRuntimeFolder(std::string* error) {
  std::string folder = FolderCandidate();
  // An existing folder is accepted at this point, and the checks below then apply to it as to a
  // new one.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = "cannot make the runtime folder " + folder + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info{};
  const char* reason = nullptr;
  if (::lstat(folder.c_str(), &info) != 0) reason = "cannot be read";
  else if (S_ISLNK(info.st_mode)) reason = "is a link";
  else if (!S_ISDIR(info.st_mode)) reason = "is not a folder";
  else if (info.st_uid != ::getuid()) reason = "belongs to another user";
  else if ((info.st_mode & 077) != 0) reason = "is open to other users (it must be mode 0700)";
  if (reason) {
    if (error) *error = "the runtime folder " + folder + " " + reason;
    return std::nullopt;
  }
  return folder;
}

// Reads the environment on each call. "250" gives 250 ms; "250ms", "0" and "-5" fall back to 5000.
std::chrono::milliseconds PeerTimeout() {
  if (const char* value = std::getenv("QOR_PEER_TIMEOUT_MS"); value && *value) {
    char* end = nullptr;
    long ms = std::strtol(value, &end, 10);
    if (*end == '\0' && ms > 0) return std::chrono::milliseconds(ms);
  }
  return std::chrono::milliseconds(5000);
}

// Asks the kernel who holds the other end, so the answer does not depend on anything the peer
// sends.
bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials &&
         credentials.uid == ::getuid();
}

DesktopConnection& DesktopConnection::operator=(DesktopConnection&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed first, and the source is then set to -1, so that two
    // objects do not close the same one.
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DesktopConnection::~DesktopConnection() { Close(); }

void DesktopConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Sends a 4-byte little-endian length and then the frame: 258 bytes are announced as 02 01 00 00.
// False after a partial send leaves the stream in mid-frame, so the connection should not be used
// further.
bool DesktopConnection::Write(const std::string& frame) {
  if (fd_ < 0 || frame.size() > kMaxFrameBytes) return false;
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((frame.size() >> (8 * i)) & 0xFF);
  bytes += frame;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an error return; without it SIGPIPE could end the
    // process. send may take fewer bytes than offered, hence the loop.
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Runs one loop twice, first for the 4 length bytes and then for the body. The deadline covers
// both together, and the caller's string changes only on success.
bool DesktopConnection::Read(std::string* frame, std::chrono::steady_clock::time_point deadline,
                             const std::function<void()>& whileWaiting) {
  if (fd_ < 0) return false;
  std::string bytes;
  std::size_t wanted = 4;
  bool haveLength = false;
  for (;;) {
    while (bytes.size() < wanted) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pollfd poll{fd_, POLLIN, 0};
      int ready = ::poll(&poll, 1, whileWaiting ? kPollStepMs : static_cast<int>(std::max<long long>(
          1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count())));
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) {
        if (whileWaiting) whileWaiting();
        continue;
      }
      char buffer[4096];
      // Asks for no more than this frame still lacks, so the start of a following frame stays in
      // the socket for the next Read.
      std::size_t room = std::min(sizeof buffer, wanted - bytes.size());
      ssize_t n = ::recv(fd_, buffer, room, 0);
      if (n < 0 && errno == EINTR) continue;
      // Zero means that the peer closed; a frame cut short this way is dropped.
      if (n <= 0) return false;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (haveLength) break;
    std::size_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    // Checked before any of the body is collected, so an oversized announcement does not make this
    // side buffer it.
    if (length > kMaxFrameBytes) return false;
    haveLength = true;
    bytes.clear();
    wanted = length;
    if (length == 0) break;
  }
  *frame = std::move(bytes);
  return true;
}

// Each failure gives a connection that is not open. The descriptor gets its owner before the peer
// check, so a peer of another user is closed on return.
DesktopConnection ConnectDesktopSocket(const std::string& name) {
  std::string error;
  std::string path = SocketPath(name, &error);
  if (path.empty()) return {};
  int fd = ConnectPath(path);
  if (fd < 0) return {};
  DesktopConnection connection(fd);
  if (!PeerIsThisUser(fd)) return {};
  return connection;
}

DesktopListener::~DesktopListener() { Close(); }

bool DesktopListener::Open(const std::string& name, std::string* error) {
  Close();
  std::string path = SocketPath(name, error);
  if (path.empty()) return false;
  sockaddr_un address{};
  if (!FillAddress(path, &address)) {
    if (error) *error = "the socket path is too long: " + path;
    return false;
  }
  // A socket left by a listener that is gone is removed; a live one keeps its name.
  if (int live = ConnectPath(path); live >= 0) {
    ::close(live);
    if (error) *error = "another process listens on " + path;
    return false;
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  // With this mask the socket file is created with at most mode 0600, leaving no moment when
  // others could open it. The mask belongs to the whole process and is put back right after bind.
  mode_t old = ::umask(0177);
  int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::umask(old);
  if (bound != 0 || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
    if (error) *error = "cannot listen on " + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // Set only on full success, because Close unlinks the path whenever a descriptor is held.
  fd_ = fd;
  path_ = path;
  return true;
}

// A negative stopFd leaves just the listener polled. An empty connection means timeout, stop or a
// failed poll.
DesktopConnection DesktopListener::Accept(int stopFd, int timeoutMs) {
  for (;;) {
    pollfd polls[2] = {{fd_, POLLIN, 0}, {stopFd, POLLIN, 0}};
    int ready = ::poll(polls, stopFd >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    // A stop request wins over a client that is waiting at the same time.
    if (ready <= 0 || (stopFd >= 0 && polls[1].revents != 0)) return {};
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    DesktopConnection connection(fd);
    // A connection from another user is closed as it goes out of scope, and the wait goes on.
    if (PeerIsThisUser(fd)) return connection;
  }
}

// Also deletes the socket file, so a process that merely inherited the listener by fork must use
// Release instead.
void DesktopListener::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  fd_ = -1;
  path_.clear();
}

}  // namespace qor::win

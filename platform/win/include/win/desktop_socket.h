// The desktop's sockets: how the processes of one user reach each other (the window transport of
// win/message_queue.h and the DDE conversations of win/dde.h).
//
// Every socket lies in the runtime folder: $QOR_RUNTIME_DIR, else $XDG_RUNTIME_DIR/qor, else "qor-<uid>" in the
// temporary folder ($TMPDIR, else /tmp). The folder is made (mode 0700) when missing and must be the user's own,
// a real folder (not a link) that no one else may read, write or enter; any other folder is refused and nothing
// listens or connects. Sockets are made with mode 0600; both ends check the other's user (SO_PEERCRED) and drop a
// peer of another user. A socket whose listener is gone is removed when found.
//
// Messages on a connection are frames: a 32-bit little-endian length, then that many bytes, at most
// kMaxFrameBytes. A peer that answers nothing within the peer timeout ($QOR_PEER_TIMEOUT_MS, else 5000 ms) counts
// as gone.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace qor::win {

constexpr std::size_t kMaxFrameBytes = 64u << 20;

// The runtime folder, made when missing; nullopt (with the reason in *error) when it may not be used.
std::optional<std::string> DesktopRuntimeFolder(std::string* error);
std::chrono::milliseconds PeerTimeout();

// A connected socket; closes itself.
class DesktopConnection {
 public:
  DesktopConnection() = default;
  explicit DesktopConnection(int fd) : fd_(fd) {}
  DesktopConnection(DesktopConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DesktopConnection& operator=(DesktopConnection&& other) noexcept;
  ~DesktopConnection();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  [[nodiscard]] bool Write(const std::string& frame);
  // Waits for a frame until the deadline; `whileWaiting` runs between short waits (a sender serving the requests
  // to its own windows). False when the peer is gone, silent past the deadline, or sends a frame too big.
  bool Read(std::string* frame, std::chrono::steady_clock::time_point deadline,
            const std::function<void()>& whileWaiting = {});
  void Close();

 private:
  int fd_ = -1;
};

// Connects to the socket of that name in the runtime folder; a closed connection when there is no listener (a
// stale socket is then removed), the folder is refused, or the listener is another user's.
DesktopConnection ConnectDesktopSocket(const std::string& name);

// A listening socket in the runtime folder; removes its socket when it closes.
class DesktopListener {
 public:
  DesktopListener() = default;
  DesktopListener(const DesktopListener&) = delete;
  DesktopListener& operator=(const DesktopListener&) = delete;
  ~DesktopListener();
  // Listens on that name; false (with the reason) when the folder is refused or a live listener holds the name.
  bool Open(const std::string& name, std::string* error);
  // The next connection of this user (others are dropped); closed when the wait ends at `stopFd` becoming
  // readable or at the timeout (negative: none).
  DesktopConnection Accept(int stopFd, int timeoutMs = -1);
  void Close();
  // Forgets the socket without closing or removing it (a forked child leaves its parent's socket alone).
  void Release() {
    fd_ = -1;
    path_.clear();
  }
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Whether the connection's peer is this user (SO_PEERCRED).
bool PeerIsThisUser(int fd);

}  // namespace qor::win

// The desktop's sockets as another process of the user uses them: a runtime folder of the target's own, and raw
// bytes sent on a connection (frames of the wire, each a 32-bit little-endian length and its bytes, or anything
// else) with the answers read back as frames.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_profile.h"
#include "win/desktop_socket.h"

namespace qor::fuzz {

// The process the seeds' window handles name ("<process> << 32 | serial"): the targets read them as their own.
inline constexpr std::uint64_t kSeedProcess = 0x7E57;

// The sockets of this run lie in a folder of its own (mode 0700, as the desktop's folder must be).
inline void UseScratchRuntimeFolder() {
  std::string folder = ScratchFolder("run");
  if (folder.empty()) return;
  folder.pop_back();
  ::setenv("QOR_RUNTIME_DIR", folder.c_str(), 1);
}

// The bytes sent as they stand, then the sending side closed, so that the reader sees the end of them.
inline bool SendAndClose(const qor::win::DesktopConnection& connection, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(connection.Fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(connection.Fd(), SHUT_WR);
  return sent == bytes.size();
}

// The frames answered until the other side closes (or is silent past the timeout); `whileWaiting` runs between
// short waits.
inline std::vector<std::string> Answers(qor::win::DesktopConnection& connection, std::chrono::milliseconds timeout,
                                        const std::function<void()>& whileWaiting = {}) {
  std::vector<std::string> answers;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (std::string frame; connection.Read(&frame, deadline, whileWaiting);) answers.push_back(frame);
  return answers;
}

// The frames as the wire carries them.
inline std::string Wire(const std::vector<std::string>& frames) {
  std::string bytes;
  for (const std::string& frame : frames) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((frame.size() >> (8 * i)) & 0xFF));
    bytes += frame;
  }
  return bytes;
}

}  // namespace qor::fuzz

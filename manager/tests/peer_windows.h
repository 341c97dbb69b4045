// The windows of other processes on this process's desktop (the desktop's window transport): what a test sees of a
// second qorMGR it started.
#pragma once

#include <vector>

#include "win/message_queue.h"
#include "win/thread.h"
#include "win/window.h"

namespace qor::test {

// The top-level windows of other processes on this desktop.
inline std::vector<HWND> PeerTopWindows() {
  std::vector<HWND> windows;
  ::EnumChildWindows(
      nullptr,
      [](HWND hwnd, LPARAM found) {
        if (win::ProcessIdOfWindow(hwnd) != ::GetCurrentProcessId() && ::GetAncestor(hwnd, GA_ROOT) == hwnd) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace qor::test

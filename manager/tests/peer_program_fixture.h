// qorMGR processes beside the test on one desktop (the desktop's window transport), as a user runs several at once:
// each started in the background with a script and a transcript of its own, the test seeing their windows.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "manager_program_fixture.h"
#include "peer_windows.h"
#include "support/background_program.h"
#include "win/window.h"

namespace qor::test {

class PeerProgramFixture : public ManagerProgramFixture {
 protected:
  PeerProgramFixture() {
    ::mkdir(runtime_.c_str(), 0700);
    // This process is on the desktop too, to see the peers' windows and send them messages.
    listener_ = ::CreateWindowExA(0, "STATIC", "test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~PeerProgramFixture() override {
    if (listener_ != nullptr) ::DestroyWindow(listener_);
  }

  // qorMGR with the arguments, following the script; its transcript goes to <name>.txt (TranscriptOf).
  std::unique_ptr<BackgroundProgram> Start(const std::string& name, const std::vector<std::string>& args,
                                           const std::string& script) {
    ScopedVariable scriptVariable("QOR_UI_SCRIPT", scratch_.Write(name + ".ui", script).c_str());
    ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch_ / (name + ".txt")).c_str());
    return std::make_unique<BackgroundProgram>(BinDir() + "/qorMGR", args, scratch_, name);
  }
  std::string TranscriptOf(const std::string& name) const { return scratch_.Read(name + ".txt"); }

  static std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        window,
        [](HWND hwnd, LPARAM list) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // The peer's tree view: the window that answers the manager's server question with its own handle; null while no
  // peer has one.
  static HWND PeerTree() {
    const UINT question = ::RegisterWindowMessageA("RM_IS_SERVER_WINDOW");
    for (HWND top : PeerTopWindows()) {
      for (HWND window : Descendants(top)) {
        if (::SendMessageA(window, question, 0, 0) == reinterpret_cast<LRESULT>(window)) return window;
      }
    }
    return nullptr;
  }
  // Waits (real time, at most `ms`) until `count` peer windows wait for a database file another program holds: the
  // wait dialog is a top-level window holding its text and its Cancel button, and nothing else, and stays so while
  // the file is held (a window being made, such as the property frame before its pages, may hold two for a moment:
  // it is counted only once it has kept them for a second and a half).
  static bool PeersWaiting(std::size_t count, int ms) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    std::map<HWND, Clock::time_point> since;  // the windows that hold two, since when
    for (;;) {
      const auto now = Clock::now();
      std::map<HWND, Clock::time_point> still;
      std::size_t waiting = 0;
      for (HWND top : PeerTopWindows()) {
        if (Descendants(top).size() != 2) continue;
        const auto seen = since.find(top);
        still[top] = seen != since.end() ? seen->second : now;
        if (now - still[top] >= std::chrono::milliseconds(1500)) ++waiting;
      }
      since = std::move(still);
      if (waiting >= count) return true;
      if (now >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  std::string runtime_ = scratch_ / "desktop";
  ScopedVariable runtimeFolder_{"QOR_RUNTIME_DIR", runtime_.c_str()};
  // A message sent to another manager waits as long as it takes to handle it.
  ScopedVariable peerTimeout_{"QOR_PEER_TIMEOUT_MS", "60000"};
  HWND listener_ = nullptr;
};

}  // namespace qor::test

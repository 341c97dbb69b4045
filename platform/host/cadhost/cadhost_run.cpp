#include "cadhost_run.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <ostream>

#include "host/drawing_changes.h"
#include "host/dxf.h"
#include "host/host_control.h"
#include "host/host_prompts.h"
#include "win/message_queue.h"
#include "win/module.h"
#include "win/path.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::host {
namespace {

// The host calls a module's commands with the words typed after the command's name, as C strings; a command that
// takes no arguments ignores them (the caller removes the arguments).
using HostCommandFn = int (*)(int argc, char** argv);

constexpr const char* kHostWindowClass = "QorCadHostFrame";

struct ModuleFreer {
  void operator()(HINSTANCE__* module) const { FreeLibrary(module); }
};
using LoadedModule = std::unique_ptr<HINSTANCE__, ModuleFreer>;

LRESULT HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The host's main window, destroyed when it goes (after the host has been told to forget it).
class HostWindow {
 public:
  HostWindow(HostControl& host, const std::string& title) : host_(host) {
    WNDCLASSA existing{};
    if (!GetClassInfoA(nullptr, kHostWindowClass, &existing)) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = HostWindowProc;
      wc.lpszClassName = kHostWindowClass;
      RegisterClassA(&wc);
    }
    window_ = CreateWindowExA(0, kHostWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    host_.SetHostWindow(window_);
  }
  ~HostWindow() {
    host_.SetHostWindow(nullptr);
    if (window_ != nullptr) DestroyWindow(window_);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND handle() const { return window_; }

 private:
  HostControl& host_;
  HWND window_ = nullptr;
};

// Leaves the host with an empty drawing and no command state, so that nothing of this run outlives it.
class HostReset {
 public:
  explicit HostReset(HostControl& host) : host_(host) {}
  ~HostReset() {
    host_.EndCommand();
    host_.ResetDrawing(Drawing());
    host_.ClearTranscript();
  }
  HostReset(const HostReset&) = delete;
  HostReset& operator=(const HostReset&) = delete;

 private:
  HostControl& host_;
};

std::string LoadFailure(const std::string& name) {
  std::string why = win::LastLoadError();
  return why.empty() ? "not found" : why;
}

void PrintSection(std::ostream& out, const char* title, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  out << title << ":\n";
  for (const std::string& line : lines) out << "  " << line << "\n";
}

void PrintChanges(std::ostream& out, const DrawingChanges& changes) {
  out << "drawing: " << changes.added.size() << " added, " << changes.removed.size() << " removed, "
      << changes.changed.size() << " changed\n";
  for (const EntitySummary& entity : changes.added) out << "  + " << DescribeEntity(entity) << "\n";
  for (const EntitySummary& entity : changes.removed) out << "  - " << DescribeEntity(entity) << "\n";
  for (const EntitySummary& entity : changes.changed) out << "  ~ " << DescribeEntity(entity) << "\n";
}

}  // namespace

int RunCadHost(const CadHostOptions& options, std::ostream& out, std::ostream& err) {
  // The profile folder, before anything reads a setting.
  if (!options.profile.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(win::HostPath(options.profile), ec);
    if (ec) {
      err << "cadhost: cannot make the profile folder " << options.profile << ": " << ec.message() << "\n";
      return kCadHostFailed;
    }
    ::setenv("QOR_PROFILE", options.profile.c_str(), 1);
  }

  // The user's part, read before anything runs, so that a broken script stops the run with its line named.
  win::ScriptedDriver driver;
  if (!options.script.empty()) {
    win::UiScript script = LoadHostScript(options.script);
    if (!script.ok()) {
      err << "cadhost: script " << options.script << ": "
          << (script.errorLine > 0 ? "line " + std::to_string(script.errorLine) + ": " : std::string())
          << script.error << "\n";
      return kCadHostFailed;
    }
    for (win::ScriptStep& step : script.steps) driver.Append(std::move(step));
  }

  DxfReadResult read = ReadDxf(options.drawing);
  if (!read) {
    err << "cadhost: drawing " << options.drawing << ": " << read.error.ToString() << "\n";
    return kCadHostFailed;
  }

  // The host, by the name modules look for.
  LoadedModule hostModule(LoadLibraryA(kHostModuleLT));
  if (!hostModule) {
    err << "cadhost: cannot load the host " << kHostModuleLT << ": " << LoadFailure(kHostModuleLT) << "\n";
    return kCadHostFailed;
  }
  auto control = reinterpret_cast<QorHostControlFn>(GetProcAddress(hostModule.get(), "QorHostControl"));
  HostControl* host = control != nullptr ? control() : nullptr;
  if (host == nullptr) {
    err << "cadhost: " << kHostModuleLT << " is not the host stand-in (no QorHostControl)\n";
    return kCadHostFailed;
  }
  HostReset reset(*host);
  host->ResetDrawing(std::move(*read.drawing));
  host->ClearTranscript();

  win::ScopedUiDriver installed(driver);
  HostWindow window(*host, std::filesystem::path(win::HostPath(options.drawing)).filename().string());

  LoadedModule module(LoadLibraryA(options.module.c_str()));
  if (!module) {
    err << "cadhost: cannot load module " << options.module << ": " << LoadFailure(options.module) << "\n";
    return kCadHostFailed;
  }
  auto command = reinterpret_cast<HostCommandFn>(GetProcAddress(module.get(), options.command.c_str()));
  if (command == nullptr) {
    err << "cadhost: module " << options.module << " has no command " << options.command << "\n";
    return kCadHostFailed;
  }

  const Drawing before = host->drawing();
  std::vector<std::string> words = options.args;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int result = 0;
  try {
    result = command(static_cast<int>(words.size()), argv.data());
  } catch (const std::exception& e) {
    err << "cadhost: " << options.command << " failed: " << e.what() << "\n";
    return kCadHostFailed;
  }
  bool discarded = host->EndCommand();

  out << "command: " << options.module << " " << options.command << "\n";
  out << "result: " << result << "\n";
  if (discarded) out << "discarded: changes the command left unfinished\n";
  PrintSection(out, "host", host->transcript());
  PrintSection(out, "ui", driver.Transcript());
  std::vector<std::string> unused;
  for (const win::ScriptStep& step : driver.RemainingSteps()) {
    unused.push_back("line " + std::to_string(step.line) + ": " + step.ToString());
  }
  PrintSection(out, "unused steps", unused);
  PrintChanges(out, CompareDrawings(before, host->drawing()));

  if (!options.output.empty()) {
    std::string error;
    if (!host->SaveDrawing(options.output, &error)) {
      err << "cadhost: cannot save " << options.output << ": " << error << "\n";
      return kCadHostFailed;
    }
    out << "saved: " << options.output << "\n";
  }
  out.flush();
  return kCadHostRan;
}

}  // namespace qor::host

#include "cadhost_run.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <ostream>

#include "cadhost_files.h"
#include "host/drawing_changes.h"
#include "host/dxf.h"
#include "host/host_control.h"
#include "host/host_prompts.h"
#include "module_commands.h"
#include "win/message_queue.h"
#include "win/module.h"
#include "win/path.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::host {
namespace {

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

std::string LoadFailure() {
  std::string why = win::LastLoadError();
  return why.empty() ? "not found" : why;
}

void PrintSection(std::ostream& out, const char* title, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  out << title << ":\n";
  for (const std::string& line : lines) out << "  " << EscapeControls(line) << "\n";
}

void PrintChanges(std::ostream& out, const DrawingChanges& changes) {
  out << "drawing: " << changes.added.size() << " added, " << changes.removed.size() << " removed, "
      << changes.changed.size() << " changed\n";
  for (const EntitySummary& entity : changes.added) out << "  + " << EscapeControls(DescribeEntity(entity)) << "\n";
  for (const EntitySummary& entity : changes.removed) out << "  - " << EscapeControls(DescribeEntity(entity)) << "\n";
  for (const EntitySummary& entity : changes.changed) out << "  ~ " << EscapeControls(DescribeEntity(entity)) << "\n";
}

// The folder cadhost lies in (the test modules lie in its tests/ sub-folder).
std::string ProgramFolder() {
  char path[4096] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return std::filesystem::path(path).parent_path().string();
}

// The file to load for a module as the user named it: a test module named without a folder is taken from the
// tests/ folder beside cadhost; every other name goes to LoadLibraryA as it stands.
std::string ModuleFile(const HostModule& module, const std::string& named) {
  if (!module.test || named.find_first_of("/\\") != std::string::npos) return named;
  return ProgramFolder() + "/tests/" + named;
}

// Calls a command in its declared form.
int CallCommand(FARPROC address, const ModuleCommand& command, std::vector<std::string> words, HWND owner) {
  switch (command.form) {
    case CallForm::kNoArguments:
      return reinterpret_cast<int (*)()>(address)();
    case CallForm::kOwnerWindow:
      return reinterpret_cast<int (*)(HWND)>(address)(owner);
    case CallForm::kWords: {
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      return reinterpret_cast<int (*)(int, char**)>(address)(static_cast<int>(words.size()), argv.data());
    }
  }
  return 0;
}

// What went wrong with the script, in the report's words: steps that could not be carried out, steps nothing
// asked for, message boxes no step answered.
struct ScriptProblems {
  std::vector<std::string> failed;
  std::vector<std::string> unused;
  std::vector<std::string> defaults;
  std::size_t count() const { return failed.size() + unused.size() + defaults.size(); }
};

ScriptProblems FindScriptProblems(const win::ScriptedDriver& driver) {
  ScriptProblems problems;
  problems.failed = driver.Errors();
  for (const win::ScriptStep& step : driver.RemainingSteps()) {
    problems.unused.push_back("line " + std::to_string(step.line) + ": " + step.ToString());
  }
  for (const win::MessageBoxRecord& box : driver.MessageBoxes()) {
    if (box.scripted) continue;
    problems.defaults.push_back(box.caption + ": \"" + box.text +
                                "\": no step answered it, its default button was taken");
  }
  return problems;
}

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Checks what the command line names before anything runs: the module and its command, the script, the drawing
// and the output file. The status and the message when something is wrong.
struct Refusal {
  int status = kCadHostRan;
  std::string message;
};

Refusal CheckRun(const CadHostOptions& options, const HostModule* module, const ModuleCommand* command,
                 std::string* outputFile) {
  if (module == nullptr) {
    return {kCadHostFailed, options.module + " is not a module cadhost knows (cadhost --help lists them)"};
  }
  if (!module->built) return {kCadHostFailed, module->name + " is not part of the build yet"};
  if (command == nullptr) {
    return {kCadHostFailed, options.command + " is not a command of " + module->name + " (cadhost --list " +
                                module->name + " lists them)"};
  }
  if (command->form != CallForm::kWords && !options.args.empty()) {
    return {kCadHostUsage, options.command + " takes no arguments"};
  }
  if (!options.script.empty()) {
    if (auto why = CheckInputFile(options.script, false))
      return {kCadHostFailed, "script " + options.script + ": " + *why};
  }
  if (auto why = CheckInputFile(options.drawing, true)) {
    return {kCadHostFailed, "drawing " + options.drawing + ": " + *why};
  }
  if (!options.output.empty()) {
    OutputTarget target = ResolveOutput(options.output, options.drawing, options.overwrite);
    if (!target.error.empty()) return {kCadHostFailed, "output " + options.output + ": " + target.error};
    *outputFile = target.path;
  }
  return {};
}

}  // namespace

int ListCadHostModule(const std::string& name, std::ostream& out, std::ostream& err) {
  const HostModule* module = FindHostModule(name);
  if (module == nullptr) {
    err << "cadhost: " << name << " is not a module cadhost knows (cadhost --help lists them)\n";
    return kCadHostFailed;
  }
  out << ListModule(*module);
  return kCadHostRan;
}

int RunCadHost(const CadHostOptions& options, std::ostream& out, std::ostream& err) {
  const HostModule* module = FindHostModule(options.module);
  const ModuleCommand* command = module != nullptr ? FindModuleCommand(*module, options.command) : nullptr;
  std::string outputFile;
  if (Refusal refusal = CheckRun(options, module, command, &outputFile); refusal.status != kCadHostRan) {
    err << "cadhost: " << EscapeControls(refusal.message) << "\n";
    return refusal.status;
  }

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
          << EscapeControls(script.error) << "\n";
      return kCadHostFailed;
    }
    for (win::ScriptStep& step : script.steps) driver.Append(std::move(step));
  }

  DxfReadResult read = ReadDxf(options.drawing);
  if (!read) {
    err << "cadhost: drawing " << options.drawing << ": " << EscapeControls(read.error.ToString()) << "\n";
    return kCadHostFailed;
  }

  // The host, by the name modules look for.
  LoadedModule hostModule(LoadLibraryA(kHostModuleLT));
  if (!hostModule) {
    err << "cadhost: cannot load the host " << kHostModuleLT << ": " << LoadFailure() << "\n";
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

  LoadedModule loaded(LoadLibraryA(ModuleFile(*module, options.module).c_str()));
  if (!loaded) {
    err << "cadhost: cannot load module " << options.module << ": " << LoadFailure()
        << (module->test ? " (test modules are built with the tests: scripts/build.sh)" : "") << "\n";
    return kCadHostFailed;
  }
  FARPROC address = GetProcAddress(loaded.get(), command->name.c_str());
  if (address == nullptr) {
    err << "cadhost: module " << options.module << " does not export its command " << command->name << "\n";
    return kCadHostFailed;
  }

  const Drawing before = host->drawing();
  int result = 0;
  try {
    result = CallCommand(address, *command, options.args, window.handle());
  } catch (const std::exception& e) {
    err << "cadhost: " << options.command << " failed: " << EscapeControls(e.what()) << "\n";
    return kCadHostFailed;
  } catch (...) {
    err << "cadhost: " << options.command << " failed: it let an exception escape\n";
    return kCadHostFailed;
  }
  bool discarded = host->EndCommand();

  out << "command: " << options.module << " " << options.command << "\n";
  out << "result: " << result << " (" << command->result << ")\n";
  if (discarded) out << "discarded: changes the command left unfinished\n";
  PrintSection(out, "host", host->transcript());
  PrintSection(out, "ui", driver.Transcript());
  const ScriptProblems problems = FindScriptProblems(driver);
  PrintSection(out, "failed steps", problems.failed);
  PrintSection(out, "unused steps", problems.unused);
  PrintSection(out, "default answers", problems.defaults);
  PrintChanges(out, CompareDrawings(before, host->drawing()));

  if (problems.count() > 0 && !options.lenient) {
    if (!options.output.empty()) out << "not saved: the script was not followed\n";
    out.flush();
    err << "cadhost: the script was not followed: " << Counted(problems.failed.size(), "failed step", "failed steps")
        << ", " << Counted(problems.unused.size(), "unused step", "unused steps") << ", "
        << Counted(problems.defaults.size(), "message box", "message boxes") << " answered by default"
        << " (--lenient accepts this)\n";
    return kCadHostNotFollowed;
  }
  if (!options.output.empty()) {
    std::string error;
    if (!host->SaveDrawing(outputFile, &error)) {
      out.flush();
      err << "cadhost: cannot save " << options.output << ": " << EscapeControls(error) << "\n";
      return kCadHostFailed;
    }
    out << "saved: " << options.output;
    if (outputFile != win::HostPath(options.output)) out << " (the file the link names: " << outputFile << ")";
    out << "\n";
  }
  out.flush();
  return kCadHostRan;
}

}  // namespace qor::host

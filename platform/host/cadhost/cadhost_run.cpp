#include "cadhost_run.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <locale>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "cadhost_files.h"
#include "host/drawing_changes.h"
#include "host/dxf.h"
#include "host/host_control.h"
#include "host/host_prompts.h"
#include "host_api/command_words.h"
#include "host_api/item_recordset.h"
#include "host_api/resbuf.h"
#include "module_commands.h"
#include "win/codepage.h"
#include "win/message_queue.h"
#include "win/module.h"
#include "win/path.h"
#include "win/script_problems.h"
#include "win/ui_driver.h"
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
  for (const std::string& line : lines) out << "  " << ReportText(line) << "\n";
}

// One line per entity a command added, removed or rewrote: thousands for a large drawing, each made in place and
// handed to the stream in chunks.
void PrintChanges(std::ostream& out, const ChangedEntities& changes) {
  out << "drawing: " << changes.added.size() << " added, " << changes.removed.size() << " removed, "
      << changes.changed.size() << " changed\n";
  constexpr std::size_t kChunk = std::size_t{64} << 10;
  std::string chunk, line;
  auto list = [&](const char* mark, const std::vector<const Entity*>& entities) {
    for (const Entity* entity : entities) {
      line.clear();
      AppendDescription(line, *entity);
      chunk += mark;
      AppendReportText(chunk, line);
      chunk += '\n';
      if (chunk.size() >= kChunk) {
        out << chunk;
        chunk.clear();
      }
    }
  };
  list("  + ", changes.added);
  list("  - ", changes.removed);
  list("  ~ ", changes.changed);
  out << chunk;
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

// Why the module named could not be loaded, as cadhost says it.
std::string CannotLoadModule(const HostModule& module, const std::string& named) {
  return "cannot load module " + named + ": " + LoadFailure() +
         (module.test ? " (test modules are built with the tests: scripts/build.sh)" : "");
}

// The module with its commands: one whose commands are its exports is loaded for its export table and freed again
// (it does nothing when it loads); any other as it is. Nothing, with the reason in `error`, when it cannot be loaded.
std::optional<HostModule> WithItsCommands(const HostModule& module, const std::string& named, std::string* error) {
  if (module.exportedCommand == nullptr || !module.built) return module;
  LoadedModule loaded(LoadLibraryA(ModuleFile(module, named).c_str()));
  if (!loaded) {
    *error = CannotLoadModule(module, named);
    return std::nullopt;
  }
  return WithExportedCommands(module, win::ModuleExportNames(loaded.get()));
}

// What a command's call needs of the host besides the words.
struct CallContext {
  HWND owner = nullptr;
  Export2D* record = nullptr;  // the host record (the item databases)
  HostControl* host = nullptr;
  HostEntNextFn entNext = nullptr;  // alt_entnext of the host module (the entity of an item description)
};

struct CallResult {
  int result = 0;
  std::vector<std::string> said;  // what the call handed back besides its number (the report's "said:" lines)
  std::string failure;            // not empty: the call could not be made (nothing was called)
};

// The item database a letter names, opened through the host record; null for "-", or when none opens (said).
ItemRecordset* DatabaseOf(const CallContext& context, const std::string& letter, CallResult& call) {
  if (letter == "-") return nullptr;
  ItemRecordset* database =
      context.record != nullptr && context.record->OpenItemDatabase != nullptr
          ? context.record->OpenItemDatabase(static_cast<unsigned char>(letter[0]))
          : nullptr;
  if (database == nullptr) call.said.push_back("database " + letter + ": none opens, the command gets none");
  return database;
}

// A word's number, read through its declaration (the words were checked against theirs before the run).
double WordNumber(const OutsideValue& declared, const std::string& word) { return ReadOutside(declared, word).number; }
int RecordId(const std::string& word) { return static_cast<int>(WordNumber(CommandWord("RECORD-ID").Whole(), word)); }
unsigned Mode(const std::string& word) { return static_cast<unsigned>(WordNumber(command_words::kMode, word)); }
int Units(const std::string& word) { return static_cast<int>(WordNumber(command_words::kUnits, word)); }
double Scale(const std::string& word) { return WordNumber(command_words::kScale, word); }

// The drawing's units per metre as a message writes them: the shortest text that reads back as the number.
std::string UnitsText(double units) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, units);
  return std::string(text, written.ptr);
}

// A UNITS word that contradicts the drawing's own units ($INSUNITS; millimetres when it names none): the command
// would measure every item in the wrong units and write what it measured into the drawing. The message names the
// command, the word and the drawing's units; empty when they agree or the command takes no UNITS.
std::string UnitsAgainstDrawing(const ModuleCommand& command, const std::vector<std::string>& words,
                                double drawingUnits) {
  const CommandWords declared = WordsOf(command);
  for (std::size_t i = 0; i < declared.words.size() && i < words.size(); ++i) {
    if (declared.words[i] != &command_words::kUnits) continue;
    if (static_cast<double>(Units(words[i])) == drawingUnits) return "";
    return command.name + ": UNITS is " + words[i] + " a metre, but the drawing's units ($INSUNITS) are " +
           UnitsText(drawingUnits) + " a metre: run the command with the drawing's units";
  }
  return "";
}

// The first of the commands' UNITS words that contradicts the drawing's own units, told as UnitsAgainstDrawing
// tells it; empty when none does. Such words are refused, as every other word a command cannot use, before
// anything runs.
std::string UnitsAgainstDrawing(const HostModule& module, const std::vector<CadHostOptions::Call>& calls,
                                double drawingUnits) {
  for (const CadHostOptions::Call& call : calls) {
    const ModuleCommand* command = FindModuleCommand(module, call.command);
    if (command == nullptr) continue;
    if (std::string why = UnitsAgainstDrawing(*command, call.args, drawingUnits); !why.empty()) return why;
  }
  return "";
}

// The item picker's forms: the first word names the discipline, the rest are what to offer. The database comes
// through the host record and is released after the call; the choice is said.
int CallItemChoice(FARPROC address, const ModuleCommand& command, const std::vector<std::string>& words,
                   const CallContext& context, CallResult& call) {
  ItemRecordset* database = DatabaseOf(context, words.front(), call);
  if (database == nullptr) return 0;
  bool chosen = false;
  std::string choice;
  if (command.form == CallForm::kItemRecordIds) {
    std::vector<int> ids;
    for (std::size_t i = 1; i < words.size(); ++i) ids.push_back(RecordId(words[i]));
    int id = 0;
    chosen = reinterpret_cast<bool (*)(HWND, const char*, ItemRecordset*, int*, const int*, int)>(address)(
        context.owner, "Items", database, &id, ids.data(), static_cast<int>(ids.size()));
    choice = std::to_string(id);
  } else {
    std::vector<const char*> ids;
    for (std::size_t i = 1; i < words.size(); ++i) ids.push_back(words[i].c_str());
    char id[64] = {};
    chosen = reinterpret_cast<bool (*)(HWND, const char*, ItemRecordset*, char*, const char* const*, unsigned)>(
        address)(context.owner, "Items", database, id, ids.data(), static_cast<unsigned>(ids.size()));
    choice = id;
  }
  database->Release();
  call.said.push_back("chosen: " + (chosen ? choice : std::string("nothing")));
  return chosen ? 1 : 0;
}

// Calls a command in its declared form (the words have been checked against it).
CallResult CallCommand(FARPROC address, const ModuleCommand& command, std::vector<std::string> words,
                       const CallContext& context) {
  using Owner = int (*)(HWND);
  using OwnerMode = int (*)(HWND, unsigned);
  using OwnerDatabase = int (*)(HWND, ItemRecordset*);
  using OwnerUnitsScale = int (*)(HWND, int, double);
  using OwnerUnitsScaleText = int (*)(HWND, int, double, const char*);
  using OwnerDatabaseUnitsScale = int (*)(HWND, ItemRecordset*, int, double);
  using OwnerDatabaseUnitsScaleText = int (*)(HWND, ItemRecordset*, int, double, const char*);
  using ItemDescription = unsigned char (*)(char*, const resbuf_16*, const char*, char*, int, char**);
  auto textAt = [&](std::size_t i) { return i < words.size() ? words[i].c_str() : nullptr; };
  auto argv = [](std::vector<std::string>& from, std::size_t first) {
    std::vector<char*> pointers;
    for (std::size_t i = first; i < from.size(); ++i) pointers.push_back(from[i].data());
    pointers.push_back(nullptr);
    return pointers;
  };
  CallResult call;
  HWND owner = context.owner;
  switch (command.form) {
    case CallForm::kItemRecordIds:
    case CallForm::kItemTextIds:
      call.result = CallItemChoice(address, command, words, context, call);
      break;
    case CallForm::kNoArguments:
      call.result = reinterpret_cast<int (*)()>(address)();
      break;
    case CallForm::kWords: {
      std::vector<char*> pointers = argv(words, 0);
      call.result = reinterpret_cast<int (*)(int, char**)>(address)(static_cast<int>(words.size()), pointers.data());
      break;
    }
    case CallForm::kOwner:
      call.result = reinterpret_cast<Owner>(address)(owner);
      break;
    case CallForm::kOwnerMode:
      call.result = reinterpret_cast<OwnerMode>(address)(owner, Mode(words[0]));
      break;
    case CallForm::kOwnerDatabase:
      call.result = reinterpret_cast<OwnerDatabase>(address)(owner, DatabaseOf(context, words[0], call));
      break;
    case CallForm::kOwnerUnitsScale:
      call.result = reinterpret_cast<OwnerUnitsScale>(address)(owner, Units(words[0]), Scale(words[1]));
      break;
    case CallForm::kOwnerUnitsScaleText:
      call.result =
          reinterpret_cast<OwnerUnitsScaleText>(address)(owner, Units(words[0]), Scale(words[1]), textAt(2));
      break;
    case CallForm::kOwnerDatabaseUnitsScale: {
      ItemRecordset* database = DatabaseOf(context, words[0], call);
      call.result =
          reinterpret_cast<OwnerDatabaseUnitsScale>(address)(owner, database, Units(words[1]), Scale(words[2]));
      break;
    }
    case CallForm::kOwnerDatabaseUnitsScaleText: {
      ItemRecordset* database = DatabaseOf(context, words[0], call);
      call.result = reinterpret_cast<OwnerDatabaseUnitsScaleText>(address)(owner, database, Units(words[1]),
                                                                         Scale(words[2]), textAt(3));
      break;
    }
    case CallForm::kItemDescription: {
      // The entity as the host hands one out: a reference pick of it, read once.
      const resbuf_16* entity = nullptr;
      if (context.host != nullptr && context.entNext != nullptr &&
          context.host->SetPick({*ParseHandle(words[0])}, PickUse::Reference)) {
        entity = context.entNext(1);
      }
      if (entity == nullptr) {
        call.failure = "the drawing has no entity " + words[0];
        return call;
      }
      const char* mask = words.size() > 1 && words[1] != "-" ? words[1].c_str() : nullptr;
      std::vector<char*> pointers = argv(words, 2);
      char text[1024] = {};
      char letter = 0;
      call.result = reinterpret_cast<ItemDescription>(address)(
          text, entity, mask, &letter, static_cast<int>(pointers.size() - 1), pointers.data());
      call.said.push_back("text: " + std::string(text));
      call.said.push_back("letter: " + (letter != 0 ? std::string(1, letter) : std::string("(none)")));
      break;
    }
  }
  return call;
}

using win::AddScriptProblems;
using win::ScriptProblems;

// The steps cadhost carries out itself, before a command: what the user did in the host just before calling it.
constexpr const char kSelectedStep[] = "selected";  // selected handles H1 [H2 ...]: the host's pick
constexpr const char kDrawnStep[] = "drawn";        // drawn line X1 Y1 X2 Y2 [LAYER]: a line the user drew;
                                                    // drawn polyline X1 Y1 X2 Y2 ... [LAYER]: a polyline
constexpr const char kNextStep[] = "next";          // the steps after it belong to the next command

void RegisterCadHostSteps() {
  auto notHere = [](const win::ScriptStep& step, HWND, std::string* error) {
    *error = step.kind + " is done before a command, not while one runs";
    return false;
  };
  win::RegisterUiStepKind(kSelectedStep, win::UiStepKind{2, -1, notHere});
  win::RegisterUiStepKind(kDrawnStep, win::UiStepKind{5, -1, notHere});
  win::RegisterUiStepKind(kNextStep, win::UiStepKind{0, 0, notHere});
}

bool IsStep(const win::ScriptStep& step, const char* kind) { return win::EqualNoCase(step.kind, kind); }

// Why a step cadhost carries out cannot be ("" when it can).
std::string CheckBeforeStep(const win::ScriptStep& step) {
  if (IsStep(step, kSelectedStep)) {
    if (!win::EqualNoCase(step.args[0], "handles")) return "selected takes handles H1 [H2 ...]";
    for (std::size_t i = 1; i < step.args.size(); ++i) {
      if (!ParseHandle(step.args[i])) return "selected: " + step.args[i] + " is not a handle";
    }
  } else if (IsStep(step, kDrawnStep)) {
    const bool line = win::EqualNoCase(step.args[0], "line");
    if ((!line && !win::EqualNoCase(step.args[0], "polyline")) || (line && step.args.size() > 6)) {
      return "drawn takes line X1 Y1 X2 Y2 [LAYER] or polyline X1 Y1 X2 Y2 ... [LAYER]";
    }
    for (std::size_t i = 1; i < (step.args.size() - 1) / 2 * 2 + 1; ++i) {
      std::istringstream in(step.args[i]);
      in.imbue(std::locale::classic());
      double value = 0;
      in >> value;
      if (in.fail() || !in.eof()) return "drawn: " + step.args[i] + " is not a number";
    }
  }
  return "";
}

// One command's part of the script: what cadhost does before it, and the steps of the UI driver.
struct ScriptPart {
  std::vector<win::ScriptStep> before;
  std::vector<win::ScriptStep> steps;
};

// The script cut into the commands' parts at its "next" steps. An error names the line.
std::vector<ScriptPart> SplitScript(std::vector<win::ScriptStep> steps, std::size_t commands, std::string* error) {
  std::vector<ScriptPart> parts(1);
  for (win::ScriptStep& step : steps) {
    if (IsStep(step, kNextStep)) {
      if (parts.size() == commands) {
        *error = "line " + std::to_string(step.line) + ": next: there is no next command";
        return {};
      }
      parts.emplace_back();
    } else if (IsStep(step, kSelectedStep) || IsStep(step, kDrawnStep)) {
      if (std::string why = CheckBeforeStep(step); !why.empty()) {
        *error = "line " + std::to_string(step.line) + ": " + why;
        return {};
      }
      parts.back().before.push_back(std::move(step));
    } else {
      parts.back().steps.push_back(std::move(step));
    }
  }
  parts.resize(commands);
  return parts;
}

// Carries out a step done before a command; the report's line, or the failure in *error.
std::string DoBeforeStep(const win::ScriptStep& step, HostControl& host, Export2D& record, std::string* error) {
  if (IsStep(step, kSelectedStep)) {
    std::vector<Handle> handles;
    for (std::size_t i = 1; i < step.args.size(); ++i) handles.push_back(*ParseHandle(step.args[i]));
    // As a pick prompt takes them: the entities of the drawing are picked, and handles it lacks fail the step,
    // named (no one could have picked them).
    std::string missing;
    for (Handle handle : handles) {
      if (host.drawing().FindEntity(handle) == nullptr) missing += (missing.empty() ? "" : " ") + FormatHandle(handle);
    }
    const bool picked = host.SetPick(handles, PickUse::Bracketed);
    if (!missing.empty()) {
      *error = "line " + std::to_string(step.line) + ": " + step.ToString() + ": the drawing has no entity " + missing;
    }
    return picked ? step.ToString() : "";
  }
  // A line on the current layer (or the one named), written as the user's drawing writes one.
  auto number = [&](std::size_t i) {
    std::istringstream in(step.args[i]);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return value;
  };
  // The coordinates come in pairs; an odd word at the end is the layer.
  const std::size_t points = (step.args.size() - 1) / 2;
  const char* current = record.GetVarText != nullptr ? record.GetVarText("CLAYER") : nullptr;
  const std::string layer =
      step.args.size() > points * 2 + 1 ? step.args.back() : (current != nullptr ? current : "0");
  const std::int32_t mode = 1;
  resbuf_16* line = nullptr;
  if (win::EqualNoCase(step.args[0], "line")) {
    const double start[3] = {number(1), number(2), 0}, end[3] = {number(3), number(4), 0};
    line = BuildResbufs(&mode, 5020, "LINE", 8, layer.c_str(), 10, start, 11, end, 5000);
  } else {
    line = BuildResbufs(&mode, 5020, "LWPOLYLINE", 8, layer.c_str(), 90, static_cast<int>(points), 70, 0, 5000);
    for (std::size_t i = 0; i < points && line != nullptr; ++i) {
      const double point[3] = {number(1 + 2 * i), number(2 + 2 * i), 0};
      resbuf_16* vertex = BuildResbufs(&mode, 10, point, 5000);
      if (vertex == nullptr) {
        ReleaseResbufs(line);
        line = nullptr;
      } else {
        ResbufTail(&line)->next = vertex;
      }
    }
  }
  const std::size_t before = host.drawing().entities().size();
  const int written = line != nullptr && record.EntMake != nullptr ? record.EntMake(line, 0) : kHostError;
  ReleaseResbufs(line);
  if (written != kHostOk || host.drawing().entities().size() != before + 1) {
    *error = "line " + std::to_string(step.line) + ": " + step.ToString() + ": the host refused it";
    return "";
  }
  return step.ToString() + " -> " + FormatHandle(host.drawing().entities().back().handle());
}

// Checks what the command line names before anything runs: the module and its commands, the script, the drawing
// and the output file. The status and the message when something is wrong.
struct Refusal {
  int status = kCadHostRan;
  std::string message;
};

// The commands of the run, in order, their words as texts of the system (a layer word names the drawing's layer
// of those letters).
std::vector<CadHostOptions::Call> CallsOf(const CadHostOptions& options) {
  std::vector<CadHostOptions::Call> calls{{options.command, options.args}};
  calls.insert(calls.end(), options.then.begin(), options.then.end());
  for (CadHostOptions::Call& call : calls) {
    for (std::string& word : call.args) word = SystemText(word);
  }
  return calls;
}

Refusal CheckRun(const CadHostOptions& options, const HostModule* module, std::string* outputFile) {
  if (module == nullptr) {
    return {kCadHostFailed, options.module + " is not a module cadhost knows (cadhost --help lists them)"};
  }
  if (!module->built) return {kCadHostFailed, module->name + " is not part of the build yet"};
  for (const CadHostOptions::Call& call : CallsOf(options)) {
    const ModuleCommand* command = FindModuleCommand(*module, call.command);
    if (command == nullptr) {
      return {kCadHostFailed, call.command + " is not a command of " + module->name + " (cadhost --list " +
                                  module->name + " lists them)"};
    }
    if (std::string why = CheckCommandWords(*command, call.args); !why.empty()) {
      return {kCadHostUsage, ReportText(why)};
    }
  }
  if (!options.script.empty()) {
    // An empty script is a script of no steps (every prompt and dialog cancelled): said, not refused.
    if (auto why = CheckInputFile(options.script, InputKind::kText); why && *why != kEmptyFile)
      return {kCadHostFailed, "script " + options.script + ": " + *why};
  }
  if (auto why = CheckInputFile(options.drawing, InputKind::kDrawing)) {
    return {kCadHostFailed, "drawing " + options.drawing + ": " + *why};
  }
  if (!options.output.empty()) {
    OutputTarget target = ResolveOutput(options.output, options.drawing, options.overwrite);
    if (!target.error.empty()) return {kCadHostFailed, "output " + options.output + ": " + target.error};
    *outputFile = target.path;
  }
  return {};
}

// The host standing as the full program for the run: its record says so, and the module "VELMOR2D.ARX" is the
// host module with its file beside it. Both undone when it goes.
class FullHostEdition {
 public:
  FullHostEdition(HostControl& host, HMODULE hostModule) : host_(host) {
    std::vector<win::ModuleExport> exports;
    for (const char* name : kHostExportNames) exports.push_back({name, GetProcAddress(hostModule, name)});
    char path[4096] = {};
    GetModuleFileNameA(hostModule, path, sizeof path);
    std::string folder = path;
    folder.erase(folder.find_last_of("/\\") + 1);
    registered_ = win::RegisterModule(kHostModuleFull, folder + kHostModuleFull, std::move(exports));
    host_.SetEdition(false);
  }
  ~FullHostEdition() {
    host_.SetEdition(true);
    win::UnregisterModule(registered_);
  }
  FullHostEdition(const FullHostEdition&) = delete;
  FullHostEdition& operator=(const FullHostEdition&) = delete;

 private:
  HostControl& host_;
  HMODULE registered_ = nullptr;
};

// The module the command line names, with the commands it has from its exports, and the command line checked
// against them (the output file resolved into *outputFile). The exit status when something is refused, said on err.
std::optional<int> CheckCommandLine(const CadHostOptions& options, std::optional<HostModule>* module,
                                    std::string* outputFile, std::ostream& err) {
  if (const HostModule* known = FindHostModule(options.module)) {
    std::string error;
    *module = WithItsCommands(*known, options.module, &error);
    if (!*module) {
      err << "cadhost: " << error << "\n";
      return kCadHostFailed;
    }
  }
  if (Refusal refusal = CheckRun(options, *module ? &**module : nullptr, outputFile); refusal.status != kCadHostRan) {
    err << "cadhost: " << EscapeControls(refusal.message) << "\n";
    return refusal.status;
  }
  return std::nullopt;
}

// The user's part, read before anything runs, so that a broken script stops the run with its line named: one part a
// command (each empty without a script). Nothing when the script is broken, said on err.
std::optional<std::vector<ScriptPart>> ReadScriptParts(const CadHostOptions& options, std::size_t commands,
                                                       std::ostream& err) {
  std::vector<ScriptPart> parts(commands);
  if (options.script.empty()) return parts;
  RegisterCadHostSteps();
  if (CheckInputFile(options.script, InputKind::kText) == kEmptyFile) {
    err << "cadhost: script " << options.script << ": " << kEmptyFile << "; the command runs as without a script\n";
  }
  win::UiScript script = LoadHostScript(options.script);
  std::string error;
  if (script.ok()) parts = SplitScript(std::move(script.steps), commands, &error);
  if (script.ok() && error.empty()) return parts;
  err << "cadhost: script " << options.script << ": "
      << (!script.ok() && script.errorLine > 0 ? "line " + std::to_string(script.errorLine) + ": " : std::string())
      // A fault of a line is told in the script's letters; one of the file names its path as the system does.
      << (!script.ok() && script.errorLine > 0 ? ReportText(script.error)
                                               : EscapeControls(script.ok() ? error : script.error))
      << "\n";
  return std::nullopt;
}

// The drawing, its reader's warnings said on err; nothing when it cannot be read, said on err.
std::optional<Drawing> ReadDrawing(const std::string& path, std::ostream& err) {
  DxfReadResult read = ReadDxf(path);
  if (!read) {
    // An error of the file's content (with its line) is told in the drawing's letters; one of the file itself names
    // its path as the system does.
    err << "cadhost: drawing " << path << ": "
        << (read.error.line > 0 ? ReportText(read.error.ToString()) : EscapeControls(read.error.ToString())) << "\n";
    return std::nullopt;
  }
  for (const DxfError& warning : read.warnings) {
    err << "cadhost: drawing " << path << ": warning: " << ReportText(warning.ToString()) << "\n";
  }
  return std::move(*read.drawing);
}

// The host stand-in, loaded by the name modules look for: its control and its record.
struct LoadedHost {
  LoadedModule module;
  HostControl* control = nullptr;
  Export2D* record = nullptr;
};

// Nothing when the host cannot be loaded or is not the stand-in, said on err.
std::optional<LoadedHost> LoadHost(std::ostream& err) {
  LoadedHost host;
  host.module.reset(LoadLibraryA(kHostModuleLT));
  if (!host.module) {
    err << "cadhost: cannot load the host " << kHostModuleLT << ": " << LoadFailure() << "\n";
    return std::nullopt;
  }
  auto control = reinterpret_cast<QorHostControlFn>(GetProcAddress(host.module.get(), "QorHostControl"));
  auto exports = reinterpret_cast<Export2D* (*)()>(GetProcAddress(host.module.get(), "GetExport2D"));
  host.control = control != nullptr ? control() : nullptr;
  host.record = exports != nullptr ? exports() : nullptr;
  if (host.control == nullptr || host.record == nullptr) {
    err << "cadhost: " << kHostModuleLT << " is not the host stand-in (no QorHostControl or GetExport2D)\n";
    return std::nullopt;
  }
  return host;
}

// One scripted driver a command, given the steps of its part that the UI driver carries out.
std::vector<std::unique_ptr<win::ScriptedDriver>> DriversOf(std::vector<ScriptPart>& parts) {
  std::vector<std::unique_ptr<win::ScriptedDriver>> drivers;
  for (ScriptPart& part : parts) {
    drivers.push_back(std::make_unique<win::ScriptedDriver>());
    for (win::ScriptStep& step : part.steps) drivers.back()->Append(std::move(step));
  }
  return drivers;
}

// A command of the run with its address in the loaded module.
struct FoundCommand {
  const ModuleCommand* command = nullptr;
  FARPROC address = nullptr;
};

// Each call's command in the loaded module; nothing when the module does not export one, said on err.
std::optional<std::vector<FoundCommand>> FindCommands(const HostModule& module, HMODULE loaded,
                                                      const std::string& named,
                                                      const std::vector<CadHostOptions::Call>& calls,
                                                      std::ostream& err) {
  std::vector<FoundCommand> commands;
  for (const CadHostOptions::Call& call : calls) {
    const ModuleCommand* command = FindModuleCommand(module, call.command);
    FARPROC address = GetProcAddress(loaded, command->name.c_str());
    if (address == nullptr) {
      err << "cadhost: module " << named << " does not export its command " << command->name << "\n";
      return std::nullopt;
    }
    commands.push_back({command, address});
  }
  return commands;
}

CallContext ContextOf(HWND owner, const LoadedHost& host) {
  CallContext context;
  context.owner = owner;
  context.record = host.record;
  context.host = host.control;
  context.entNext = reinterpret_cast<HostEntNextFn>(GetProcAddress(host.module.get(), "alt_entnext"));
  return context;
}

// The steps done before a command, carried out: the report's lines; each failure goes to `problems`.
std::vector<std::string> DoBeforeSteps(const std::vector<win::ScriptStep>& steps, HostControl& host,
                                       Export2D& record, ScriptProblems& problems) {
  std::vector<std::string> done;
  for (const win::ScriptStep& step : steps) {
    std::string error;
    std::string line = DoBeforeStep(step, host, record, &error);
    if (!error.empty()) problems.failed.push_back(error);
    if (!line.empty()) done.push_back(line);
  }
  return done;
}

// The command called in its form; nothing when it could not be called or let an exception escape, said on err.
std::optional<CallResult> CallGuarded(const CadHostOptions::Call& call, const FoundCommand& found,
                                      const CallContext& context, std::ostream& out, std::ostream& err) {
  CallResult result;
  try {
    result = CallCommand(found.address, *found.command, call.args, context);
  } catch (const std::exception& e) {
    err << "cadhost: " << call.command << " failed: " << EscapeControls(e.what()) << "\n";
    return std::nullopt;
  } catch (...) {
    err << "cadhost: " << call.command << " failed: it let an exception escape\n";
    return std::nullopt;
  }
  if (!result.failure.empty()) {
    out.flush();
    err << "cadhost: " << call.command << ": " << EscapeControls(result.failure) << "\n";
    return std::nullopt;
  }
  return result;
}

// What one command did, as the report tells it: the steps before it, its result, what the host and the user
// interface saw (the host's transcript is cleared for the next command).
struct CallReport {
  const std::string& moduleName;
  const std::string& commandName;
  const ModuleCommand& command;
  const std::vector<std::string>& before;
  const CallResult& result;
  bool discarded;
};

void PrintCall(std::ostream& out, const CallReport& report, HostControl& host, const win::ScriptedDriver& driver) {
  out << "command: " << report.moduleName << " " << report.commandName << "\n";
  PrintSection(out, "before", report.before);
  out << "result: " << report.result.result << " (" << report.command.result << ")\n";
  PrintSection(out, "said", report.result.said);
  if (report.discarded) out << "discarded: changes the command left unfinished\n";
  PrintSection(out, "host", host.transcript());
  host.ClearTranscript();
  PrintSection(out, "ui", driver.Transcript());
}

// The end of the report: what went wrong with the script, and what the drawing gained, lost and changed.
void PrintEnd(std::ostream& out, const ScriptProblems& problems, const ChangedEntities& changes) {
  PrintSection(out, "failed steps", problems.failed);
  PrintSection(out, "unused steps", problems.unused);
  PrintSection(out, "default answers", problems.defaults);
  PrintChanges(out, changes);
}

// The run's status: a script not followed ends it unsaved (unless --lenient); else the drawing is saved where -o
// says.
int SaveIfFollowed(const CadHostOptions& options, const std::string& outputFile, const ScriptProblems& problems,
                   HostControl& host, std::ostream& out, std::ostream& err) {
  if (problems.count() > 0 && !options.lenient) {
    if (!options.output.empty()) out << "not saved: the script was not followed\n";
    out.flush();
    err << "cadhost: the script was not followed: " << win::ScriptProblemsCount(problems)
        << " (--lenient accepts this)\n";
    return kCadHostNotFollowed;
  }
  if (!options.output.empty()) {
    std::string error;
    if (!host.SaveDrawing(outputFile, &error)) {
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

}  // namespace

int ListCadHostModule(const std::string& name, std::ostream& out, std::ostream& err) {
  const HostModule* module = FindHostModule(name);
  if (module == nullptr) {
    err << "cadhost: " << name << " is not a module cadhost knows (cadhost --help lists them)\n";
    return kCadHostFailed;
  }
  std::string error;
  const std::optional<HostModule> listed = WithItsCommands(*module, name, &error);
  if (!listed) {
    err << "cadhost: " << error << "\n";
    return kCadHostFailed;
  }
  out << ListModule(*listed);
  return kCadHostRan;
}

int RunCadHost(const CadHostOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<HostModule> module;
  std::string outputFile;
  if (const std::optional<int> refused = CheckCommandLine(options, &module, &outputFile, err)) return *refused;
  const std::vector<CadHostOptions::Call> calls = CallsOf(options);
  // The profile folder, before anything reads a setting.
  if (const std::string error = PrepareProfile(options.profile); !error.empty()) {
    err << "cadhost: " << EscapeControls(error) << "\n";
    return kCadHostFailed;
  }
  std::optional<std::vector<ScriptPart>> parts = ReadScriptParts(options, calls.size(), err);
  if (!parts) return kCadHostFailed;
  std::optional<Drawing> drawing = ReadDrawing(options.drawing, err);
  if (!drawing) return kCadHostFailed;
  if (const std::string why = UnitsAgainstDrawing(*module, calls, drawing->unitsPerMetre()); !why.empty()) {
    err << "cadhost: " << why << "\n";
    return kCadHostUsage;
  }
  std::optional<LoadedHost> loadedHost = LoadHost(err);
  if (!loadedHost) return kCadHostFailed;
  HostControl& host = *loadedHost->control;

  HostReset reset(host);
  host.ResetDrawing(std::move(*drawing));
  host.ClearTranscript();
  std::optional<FullHostEdition> fullHost;
  if (options.fullHost) fullHost.emplace(host, loadedHost->module.get());
  // The first command's driver is there while the module loads (its start-up may ask or tell something).
  std::vector<std::unique_ptr<win::ScriptedDriver>> drivers = DriversOf(*parts);
  std::optional<win::ScopedUiDriver> installed(std::in_place, *drivers.front());
  HostWindow window(host, std::filesystem::path(win::HostPath(options.drawing)).filename().string());

  LoadedModule loaded(LoadLibraryA(ModuleFile(*module, options.module).c_str()));
  if (!loaded) {
    err << "cadhost: " << CannotLoadModule(*module, options.module) << "\n";
    return kCadHostFailed;
  }
  const std::optional<std::vector<FoundCommand>> commands =
      FindCommands(*module, loaded.get(), options.module, calls, err);
  if (!commands) return kCadHostFailed;
  const CallContext context = ContextOf(window.handle(), *loadedHost);

  const Drawing before = host.drawing();
  ScriptProblems problems;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (i > 0) installed.emplace(*drivers[i]);
    const std::vector<std::string> done = DoBeforeSteps((*parts)[i].before, host, *loadedHost->record, problems);
    const std::optional<CallResult> result = CallGuarded(calls[i], (*commands)[i], context, out, err);
    if (!result) return kCadHostFailed;
    const bool discarded = host.EndCommand();
    PrintCall(out, {options.module, calls[i].command, *(*commands)[i].command, done, *result, discarded}, host,
              *drivers[i]);
    AddScriptProblems(*drivers[i], problems);
  }
  installed.reset();
  PrintEnd(out, problems, FindChanges(before, host.drawing()));
  return SaveIfFollowed(options, outputFile, problems, host, out, err);
}

}  // namespace qor::host

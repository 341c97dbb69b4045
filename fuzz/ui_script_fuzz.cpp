// The UI script parsers and the host's command words. Every input is read three ways:
// - by the UI script parser: a script that parses prints each step in a form that parses back to the same step;
// - by the host's parser (the "pick" and "point" steps registered and checked): a script it takes, the plain parser
//   takes too, with the same steps, and each host step is one the host can answer; its steps then answer, through a
//   scripted driver, what a command asks: a dialog (an edit, a check box, a combo box, a list box and the OK and
//   Cancel buttons) shown as a modal window, message boxes, beeps, notes, the choosers and menus, and the host's
//   pick and point prompts (on a drawing of three lines). "wait" and "serve" steps are left out (they wait, in
//   virtual and in real time);
// - as the command words cadhost runs (one a line; ERASE, FILEDIA, LINE and SCRIPT, which runs a file's lines, a
//   few deep), in a folder of the target's own where the input is also the file "script.scr", so "SCRIPT script.scr"
//   runs it again. The drawing the lines went into saves as a DXF file that reads again (or the writer refuses it).
// Coverage: about two fifths of the reader's edges. Out of reach: the control actions of a module's own windows
// (list and tree views, tabs, date pickers, the named objects of the previews), which "set", "select", "click" and
// the like carry out only on those controls; LoadUiScript (a file by path: the parser it calls is reached); the
// left-out waits; and the sanitizers' checks, which count as edges.
// reads: platform/host/src/host_prompts.cpp
// reads: platform/win/src/script_pick_step.cpp
// reads: platform/win/src/ui_driver_script.cpp
// reads: platform/win/src/ui_driver_scripted.cpp
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "host/dxf.h"
#include "host/host_prompts.h"
#include "host_session.h"
#include "win/dialog.h"
#include "win/message_box.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"
#include "win/window_styles.h"
#include "win/control_button.h"
#include "win/control_combobox.h"
#include "win/control_listbox.h"

namespace {

void PlainScript(std::string_view text) {
  const qor::win::UiScript script = qor::win::ParseUiScript(text);
  if (!script.ok()) return;
  for (const qor::win::ScriptStep& step : script.steps) {
    const qor::win::UiScript again = qor::win::ParseUiScript(step.ToString());
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.steps.size() == 1);
    FUZZ_CHECK(again.steps[0].args == step.args);
  }
}

// What a command asks the driver, answered by the script's steps (each question takes steps until they run out).
// A dialog of a few controls, as a module shows one.
HWND MakeDialog() {
  HWND dialog = CreateWindowExA(0, "#32770", "Settings", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
  if (dialog == nullptr) return nullptr;
  struct Control {
    const char* className;
    DWORD style;
    int id;
  };
  const Control controls[] = {{"EDIT", 0, 1001},          {"BUTTON", BS_AUTOCHECKBOX, 1002}, {"COMBOBOX", CBS_DROPDOWN, 1003},
                              {"LISTBOX", LBS_NOTIFY, 1004}, {"BUTTON", 0, IDOK},              {"BUTTON", 0, IDCANCEL}};
  for (const Control& c : controls) {
    CreateWindowExA(0, c.className, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.style, 10, 10 + 20 * (c.id % 8), 100, 18,
                    dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
  }
  return dialog;
}

void Answers(const qor::win::UiScript& script) {
  using namespace qor::win;
  std::vector<ScriptStep> steps;
  for (const ScriptStep& step : script.steps) {
    if (step.kind != "wait" && step.kind != "serve") steps.push_back(step);
  }
  ScriptedDriver driver(steps);
  ScopedUiDriver scope(driver);
  HWND dialog = MakeDialog();
  const ModalInfo modal{dialog, "101", "Settings", "#32770"};
  if (dialog != nullptr) {
    driver.ModalStarted(modal);
    for (int i = 0; i < 32 && IsWindow(dialog) && driver.Idle(dialog); ++i) {
    }
    driver.ModalEnded(modal, IDOK);
    if (IsWindow(dialog)) DestroyWindow(dialog);
  }
  qor::host::Drawing drawing;
  for (int i = 0; i < 3; ++i) {
    const double from[3] = {0, 10.0 * i, 0}, to[3] = {100, 10.0 * i, 0};
    const std::int32_t mode = 1;
    resbuf_16* line = BuildResbufs(&mode, 5020, "LINE", 10, from, 11, to, 5000);
    if (line != nullptr) drawing.AddEntity(qor::host::Entity(qor::host::Chain(line)));
  }
  const std::vector<int> buttons[] = {{IDOK}, {IDYES, IDNO, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}};
  for (std::size_t round = 0; round < script.steps.size() && round < 64; ++round) {
    const std::size_t before = driver.RemainingSteps().size();
    MessageBoxRequest box;
    box.caption = "Question";
    box.text = "Go on?";
    box.buttons = buttons[round % 3];
    box.defaultButton = box.buttons.front();
    const int answer = driver.MessageBox(box);
    FUZZ_CHECK(std::find(box.buttons.begin(), box.buttons.end(), answer) != box.buttons.end());
    driver.Beep(MB_ICONEXCLAMATION);
    for (const char* kind : {"menu", "file", "files", "color", "folder"}) {
      PromptRequest request;
      request.kind = kind;
      request.title = "Choose";
      request.details = {"first", "second"};
      driver.Prompt(request);
    }
    qor::host::AskSelection({"Select items", 2}, drawing, nullptr);
    qor::host::AskPoint({"Point", qor::host::Point3{1, 2, 0}}, nullptr);
    driver.Note("note");
    if (driver.RemainingSteps().size() == before) break;  // the rest waits for windows
  }
  driver.TranscriptText();
}

void HostScript(std::string_view text) {
  const qor::win::UiScript script = qor::host::ParseHostScript(text);
  if (!script.ok()) return;
  const qor::win::UiScript plain = qor::win::ParseUiScript(text);
  FUZZ_CHECK(plain.ok() && plain.steps.size() == script.steps.size());
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    FUZZ_CHECK(plain.steps[i].args == script.steps[i].args);
    FUZZ_CHECK(qor::host::CheckHostStep(script.steps[i]).empty());
  }
  Answers(script);
}

std::string scratch;  // a folder of this run's own, with a closing "/"

// Runs in the target's own folder (libFuzzer's paths are relative to the folder it started in, so the target goes
// back there before returning).
void CommandWords(std::string_view text) {
  qor::fuzz::PutFile(scratch + "script.scr", text);
  std::vector<std::string> words;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    words.push_back(line);
  }
  qor::host::HostSession& host = qor::host::HostSession::Instance();
  host.ResetDrawing(qor::host::Drawing());
  host.ClearTranscript();
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  host.RunCommandWords(words, 0);
  std::filesystem::current_path(started);
  std::string written;
  if (!qor::host::FormatDxf(host.drawing(), written)) FUZZ_CHECK(qor::host::ParseDxf(written));
  host.EndCommand();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("script");
  qor::host::RegisterHostSteps();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (scratch.empty()) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PlainScript(text);
  HostScript(text);
  CommandWords(text);
  return 0;
}

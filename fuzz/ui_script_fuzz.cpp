// The UI script parsers and the host's command words. Every input is read three ways:
// - by the UI script parser: a script that parses prints each step in a form that parses back to the same step;
// - by the host's parser (the "pick" and "point" steps registered and checked): a script it takes, the plain parser
//   takes too, with the same steps, and each host step is one the host can answer;
// - as the command words cadhost runs (one a line; ERASE, FILEDIA, LINE and SCRIPT, which runs a file's lines, a
//   few deep), in a folder of the target's own where the input is also the file "script.scr", so "SCRIPT script.scr"
//   runs it again. The drawing the lines went into saves as a DXF file that reads again (or the writer refuses it).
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
#include "win/ui_script.h"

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

void HostScript(std::string_view text) {
  const qor::win::UiScript script = qor::host::ParseHostScript(text);
  if (!script.ok()) return;
  const qor::win::UiScript plain = qor::win::ParseUiScript(text);
  FUZZ_CHECK(plain.ok() && plain.steps.size() == script.steps.size());
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    FUZZ_CHECK(plain.steps[i].args == script.steps[i].args);
    FUZZ_CHECK(qor::host::CheckHostStep(script.steps[i]).empty());
  }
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

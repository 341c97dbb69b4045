// The executable's start-up (see mfc/win_main.h).
#include "mfc/win_main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app_texts.h"
#include "mfc/app.h"
#include "mfc/command_line_text.h"
#include "mfc/exceptions.h"
#include "mfc/wnd.h"
#include "win/atomic_file.h"
#include "win/codepage.h"
#include "win/module.h"
#include "win/path.h"
#include "win/script_problems.h"
#include "win/ui_script.h"

namespace {

// The arguments after the program's name as one command line.
std::string CommandLine(int argc, char** argv) {
  return qor::mfc::JoinCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

// The driver of the run, from QOR_UI_SCRIPT; null without one. False (the error on the standard error) when the
// script cannot be read or does not parse.
bool LoadProgramScript(std::unique_ptr<qor::win::ScriptedDriver>* driver) {
  const char* path = std::getenv("QOR_UI_SCRIPT");
  if (path == nullptr || *path == '\0') return true;
  std::string text;
  const DWORD read = qor::win::atomic_file::ReadAll(path, text);
  if (read != ERROR_SUCCESS) {
    std::error_code error;
    const char* why = read == ERROR_FILE_NOT_FOUND           ? "there is no such file"
                      : std::filesystem::is_directory(path, error) ? "it is a folder, not a file"
                                                                   : "it cannot be read";
    std::fprintf(stderr, "QOR_UI_SCRIPT: cannot read %s: %s\n", path, why);
    return false;
  }
  auto scripted = std::make_unique<qor::win::ScriptedDriver>();
  std::string error;
  if (!scripted->AppendScript(text, &error)) {
    std::fprintf(stderr, "QOR_UI_SCRIPT: %s: %s\n", path, error.c_str());
    return false;
  }
  *driver = std::move(scripted);
  return true;
}

// Lists what went wrong with the script on the standard error; true when it was followed.
bool ScriptFollowed(const qor::win::ScriptedDriver& driver, const char* program) {
  qor::win::ScriptProblems problems;
  qor::win::AddScriptProblems(driver, problems);
  if (problems.count() == 0) return true;
  std::fprintf(stderr, "%s: the script was not followed: %s\n", program, qor::win::ScriptProblemsCount(problems).c_str());
  const std::pair<const char*, const std::vector<std::string>*> sections[] = {
      {"failed step", &problems.failed}, {"unused step", &problems.unused}, {"default answer", &problems.defaults}};
  for (const auto& [what, lines] : sections) {
    for (const std::string& line : *lines) std::fprintf(stderr, "  %s: %s\n", what, qor::win::ToUtf8(line).c_str());
  }
  return false;
}

void WriteTranscript(const qor::win::ScriptedDriver* driver) {
  const char* path = std::getenv("QOR_UI_TRANSCRIPT");
  if (driver == nullptr || path == nullptr || *path == '\0') return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The system's texts are in its code page; the file is UTF-8, as the programs that read it expect.
  out << qor::win::ToUtf8(driver->TranscriptText());
  if (!out) std::fprintf(stderr, "QOR_UI_TRANSCRIPT: cannot write %s\n", path);
}

// InitInstance; an exception leaving it counts as a failure.
bool Started(CWinApp& app) {
  try {
    return app.InitInstance() != FALSE;
  } catch (CException* e) {
    e->Delete();
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace

int AfxWinMain(int argc, char** argv) { return AfxWinMain(argc, argv, AfxWinMainOptions{}); }

int AfxWinMain(int argc, char** argv, const AfxWinMainOptions& options) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  std::unique_ptr<qor::win::ScriptedDriver> driver;
  if (!LoadProgramScript(&driver)) return -1;
  const bool scripted = driver != nullptr;
  // Without a script, a transcript asked for records the answers a script with no step left gives.
  const char* transcript = std::getenv("QOR_UI_TRANSCRIPT");
  if (!scripted && transcript != nullptr && *transcript != '\0') driver = std::make_unique<qor::win::ScriptedDriver>();
  std::optional<qor::win::ScopedUiDriver> installed;
  if (driver) installed.emplace(*driver);

  HINSTANCE instance = GetModuleHandleA(nullptr);
  AFX_MODULE_STATE* state = AfxGetModuleState();
  state->m_hCurrentInstanceHandle = instance;
  if (state->m_hCurrentResourceHandle == nullptr) state->m_hCurrentResourceHandle = instance;
  app->SetCurrentHandles(instance);
  std::free(app->m_lpCmdLine);
  app->m_lpCmdLine = ::strdup(CommandLine(argc, argv).c_str());
  app->m_nCmdShow = SW_SHOWNORMAL;

  int status = -1;
  if (Started(*app)) {
    status = app->Run();
  } else {
    if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    app->ExitInstance();
  }
  installed.reset();
  if (scripted && options.scriptNotFollowedStatus != 0 &&
      !ScriptFollowed(*driver, std::string(qor::win::FileNameOf(argc > 0 ? argv[0] : "")).c_str()) && status == 0) {
    status = options.scriptNotFollowedStatus;
  }
  WriteTranscript(driver.get());
  return status;
}

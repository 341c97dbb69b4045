/*
 * Each public function words its event as text and hands it to Record, which appends one line to
 * the log; no state is kept between calls.
 */
#include "table_module_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/module.h"

namespace qor::outside {
namespace {

void Record(const char* moduleName, const std::string& event) {
  const char* logPath = std::getenv("QOR_OUTSIDE_CALL_LOG");
  if (logPath == nullptr || *logPath == '\0') return;
  // GetModuleHandleA only looks the library up and never loads it, so asking does not change the
  // load order being recorded.
  std::string line = std::string(moduleName) + ": " + event + "; QvItemsEvaluate.dll " +
                     (GetModuleHandleA("QvItemsEvaluate.dll") != nullptr ? "loaded" : "not loaded") + "\n";
  // Append mode, reopened per event, keeps the lines other modules wrote; if opening fails, the
  // event is dropped.
  if (std::FILE* log = std::fopen(logPath, "ab")) {
    std::fputs(line.c_str(), log);
    std::fclose(log);
  }
}

}  // namespace

int RecordTableCommand(const char* moduleName, const char* command, int first, int second) {
  Record(moduleName, std::string(command) + "(" + std::to_string(first) + ", " + std::to_string(second) + ")");
  return kTableCommandAnswer;
}

void RecordTableEvent(const char* moduleName, const std::string& event) { Record(moduleName, event); }

BOOL RecordEntryPoint(const char* moduleName, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) Record(moduleName, "attach");
  if (reason == DLL_PROCESS_DETACH) Record(moduleName, "detach");
  // Thread notifications also get TRUE, but leave no line.
  return TRUE;
}

}  // namespace qor::outside

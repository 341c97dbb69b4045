// Stand-ins for the two outside table modules, "qor_ItemsEvaluate.crx" (qor_ItemsEvaluate.so, the building-services
// tables) and "QvTableItems.crx" (QvTableItems.so, the room, block, marker-point, ceiling, floor-structure, bubble,
// lintel, facing and 2-D concrete tables and the 2-D concrete wall and column commands). Each exports the commands
// the table-command loader forwards to, as plain C functions taking two integers.
//
// What they do: record. When the environment variable QOR_OUTSIDE_CALL_LOG names a file, each module appends one
// line per event to it, so that a test (or a person) can read in what order things happened:
//   "<module>: attach; <evaluation>"          the module was loaded (its entry point's attach)
//   "<module>: <command>(<first>, <second>); <evaluation>"   a command was called
//   "<module>: detach; <evaluation>"          the module is being unloaded
// where <evaluation> is "QvItemsEvaluate.dll loaded" or "QvItemsEvaluate.dll not loaded" at that moment. Every
// command answers 1 (the loader drops the answer).
//
//   "<module>: <event>; <evaluation>"      a callback the evaluation library called (qor_table_evaluation.h)
// The table commands then evaluate the picked items and open the evaluation dialogs (qor_table_evaluation.h); the
// 2-D concrete wall and column commands only record. The commands ignore their arguments.
#pragma once

#include <string>

#include "win/module.h"
#include "win/types.h"

namespace qor::outside {

// The answer of every stand-in command.
inline constexpr int kTableCommandAnswer = 1;

// Records a command call and answers kTableCommandAnswer.
int RecordTableCommand(const char* moduleName, const char* command, int first, int second);
// Records any other event of the module.
void RecordTableEvent(const char* moduleName, const std::string& event);
// Records an entry point call; TRUE.
BOOL RecordEntryPoint(const char* moduleName, DWORD reason);

}  // namespace qor::outside

#define QOR_OUTSIDE_EXPORT extern "C" __attribute__((visibility("default")))

// Names the module in its records and declares its entry point.
#define QOR_TABLE_MODULE(moduleName)                                 \
  namespace {                                                        \
  constexpr char kTableModuleName[] = moduleName;                    \
  BOOL TableModuleEntryPoint(HINSTANCE, DWORD reason, LPVOID) {      \
    return qor::outside::RecordEntryPoint(kTableModuleName, reason); \
  }                                                                  \
  QOR_MODULE_ENTRY_POINT(&TableModuleEntryPoint);                    \
  }

// Defines one command of the module.
#define QOR_TABLE_MODULE_COMMAND(name)                                               \
  QOR_OUTSIDE_EXPORT int name(int first, int second) {                               \
    return qor::outside::RecordTableCommand(kTableModuleName, #name, first, second); \
  }

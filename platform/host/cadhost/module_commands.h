// The commands cadhost may call: for each module the host knows, the exports that are commands, how the host calls
// each one and what the number it answers means. cadhost calls nothing else, so a module's other exports (helpers,
// data, probe functions) can never be called with the wrong arguments.
//
// A new module adds one entry to the list in module_commands.cpp (see platform/host/README.md, "Adding a module").
// The table-command loader's commands are not listed there: they are its exports, read from the loaded module.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host_api/outside_value.h"

namespace qor::host {

// How the host calls a command. A new form adds a value here, its text in CallFormText and its call in
// cadhost_run.cpp (CallCommand).
// An owner is the host's main window; a database is the item database of the discipline whose letter is typed
// (opened through the host record, owned by the command, which releases it; "-" hands none); units and scale are
// typed as numbers, and a text that is left out is handed as null.
enum class CallForm {
  kNoArguments,                   // int COMMAND(void)
  kWords,                         // int COMMAND(int argc, char** argv): the words typed after the command's name
  kOwner,                         // int COMMAND(HWND owner)
  kOwnerMode,                     // int COMMAND(HWND owner, unsigned mode): MODE
  kOwnerDatabase,                 // int COMMAND(HWND owner, ItemRecordset* database): LETTER
  kOwnerUnitsScale,               // int COMMAND(HWND owner, int units, double scale): UNITS SCALE
  kOwnerUnitsScaleText,           // int COMMAND(HWND, int units, double scale, const char* layer): ... [LAYER]
  kOwnerDatabaseUnitsScale,       // int COMMAND(HWND, ItemRecordset*, int units, double scale): LETTER UNITS SCALE
  kOwnerDatabaseUnitsScaleText,   // int COMMAND(HWND, ItemRecordset*, int, double, const char* layer): ... [LAYER]
  kItemDescription,               // unsigned char COMMAND(char* text, const resbuf_16* entity, const char* mask,
                                  // char* letter, int argc, char** argv): HANDLE [MASK [WORDS...]], the entity by
                                  // its handle, "-" for no mask; the text and the letter are printed
  // The item picker's exports, called on the database of the discipline whose letter is the first word (opened
  // through the host record and released after the call); the choice is printed.
  kItemRecordIds,  // bool COMMAND(HWND, const char* title, ItemRecordset*, int* chosen, const int* ids, int count)
  kItemTextIds,    // bool COMMAND(HWND, const char* title, ItemRecordset*, char* chosen, const char* const* ids,
                   //              unsigned count)
};

struct ModuleCommand {
  std::string name;  // the export, exactly as the module exports it
  CallForm form = CallForm::kNoArguments;
  std::string arguments;  // what the words are, for a kWords command ("[LAYER]"); empty otherwise (the form's)
  std::string does;       // one line: what the command does here
  std::string result;     // what the number it answers means
  // The declarations of a kWords command's words, in order, each of which may be left out from the end on (none:
  // it takes no words); for a kOwnerMode command, its MODE where it is not any number from 0
  // (host_api/command_words.h).
  std::vector<const OutsideValue*> words = {};
};

// The arguments a form takes as a user types them ("LETTER UNITS SCALE [LAYER]"); empty for kNoArguments and
// kWords (whose words the command names).
std::string FormArguments(CallForm form);
// The declarations of a command's words in order (its form's, or its own), how many it needs at least, and whether
// its last repeats (the item picker's IDs, the description's words).
struct CommandWords {
  std::vector<const OutsideValue*> words;
  std::size_t least = 0;
  bool lastRepeats = false;
};
CommandWords WordsOf(const ModuleCommand& command);

// Why the words do not fit the command ("" when they do): a count outside what it takes, or a word outside its
// declaration (host_api/command_words.h), named with the command ("QOR_ZLEVEL1: UNITS is a whole number above 0,
// not 0"), or a handle that is not one.
std::string CheckCommandWords(const ModuleCommand& command, const std::vector<std::string>& words);

struct HostModule {
  std::string name;   // as the host loads it ("QvItemsEvaluateLoader.crx")
  std::string does;   // one line
  bool built = true;  // false: not part of the build yet
  bool test = false;  // a test module (its file lies in the bin folder's tests/ sub-folder)
  std::vector<ModuleCommand> commands;
  // A module whose exports are all commands, learnt from the module itself: the host loads it and reads its export
  // table (WithExportedCommands), and each export, in the table's order, is the command this gives for its name.
  // Its `commands` are empty here. Null for a module whose commands are listed above.
  ModuleCommand (*exportedCommand)(const std::string& name) = nullptr;
};

// Every module the host knows, deliverables first.
std::span<const HostModule> HostModules();

// The module a name given on the command line stands for: the file name without its folder, compared without
// regard to case, with or without its extension (".crx", ".dll", ".so"). Null when the host knows none.
const HostModule* FindHostModule(std::string_view name);

// The module with the commands of its export table `exports` (in its order) when its commands are its exports;
// otherwise the module as it is.
HostModule WithExportedCommands(const HostModule& module, const std::vector<std::string>& exports);

// The command of a module by its exact name, or null.
const ModuleCommand* FindModuleCommand(const HostModule& module, std::string_view name);

// "TABS_QOR_V", "ProbeMark [LAYER]": the call form as a user types it after the module.
std::string CallFormText(const ModuleCommand& command);

// The listing of `cadhost --list MODULE`.
std::string ListModule(const HostModule& module);

}  // namespace qor::host

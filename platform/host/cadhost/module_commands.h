// The commands cadhost may call: for each module the host knows, the exports that are commands, how the host calls
// each one and what the number it answers means. cadhost calls nothing else, so a module's other exports (helpers,
// data, probe functions) can never be called with the wrong arguments.
//
// A new module adds one entry to the list in module_commands.cpp (see platform/host/README.md, "Adding a module").
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qor::host {

// How the host calls a command. A new form adds a value here, its text in CallFormText and its call in
// cadhost_run.cpp (CallCommand).
enum class CallForm {
  kNoArguments,  // int COMMAND(void)
  kWords,        // int COMMAND(int argc, char** argv): the words typed after the command's name
  kOwnerWindow,  // int COMMAND(HWND owner): the host's window owns what the command shows
};

struct ModuleCommand {
  std::string name;  // the export, exactly as the module exports it
  CallForm form = CallForm::kNoArguments;
  std::string arguments;  // what the words are, for a kWords command ("[LAYER]"); empty otherwise
  std::string does;       // one line: what the command does here
  std::string result;     // what the number it answers means
};

struct HostModule {
  std::string name;   // as the host loads it ("QvItemsEvaluateLoader.crx")
  std::string does;   // one line
  bool built = true;  // false: not part of the build yet
  bool test = false;  // a test module (its file lies in the bin folder's tests/ sub-folder)
  std::vector<ModuleCommand> commands;
};

// Every module the host knows, deliverables first.
std::span<const HostModule> HostModules();

// The module a name given on the command line stands for: the file name without its folder, compared without
// regard to case, with or without its extension (".crx", ".dll", ".so"). Null when the host knows none.
const HostModule* FindHostModule(std::string_view name);

// The command of a module by its exact name, or null.
const ModuleCommand* FindModuleCommand(const HostModule& module, std::string_view name);

// "TABS_QOR_V", "ProbeMark [LAYER]": the call form as a user types it after the module.
std::string CallFormText(const ModuleCommand& command);

// The listing of `cadhost --list MODULE`.
std::string ListModule(const HostModule& module);

}  // namespace qor::host

#include "module_commands.h"

#include <algorithm>

#include "table_commands.h"
#include "win/codepage.h"

namespace qor::host {
namespace {

// The table-command loader: every command of its table, each forwarded to an outside table module. Of those here,
// only the building-services module's ventilation table does work of its own; the others record the call.
HostModule TableCommandLoader() {
  HostModule module{"QvItemsEvaluateLoader.crx",
                    "the table-command loader: forwards the host's table commands to "
                    "the outside table modules, with the evaluation library loaded",
                    true,
                    false,
                    {}};
  for (const entry::TableCommand& command : entry::kTableCommands) {
    const std::string name = command.name;
    std::string does =
        name == "TABS_QOR_V"
            ? "the ventilation table: asks for entities, evaluates their items and exports the table "
              "as text to the profile's DAT\\Evaluation.txt"
            : std::string("forwarded to ") + command.targetModule + ", whose stand-in here only records the call";
    module.commands.push_back({name, CallForm::kNoArguments, "", std::move(does),
                               "always 0: table commands tell the host nothing; their messages say what happened"});
  }
  return module;
}

std::vector<HostModule> MakeHostModules() {
  std::vector<HostModule> modules;
  modules.push_back(TableCommandLoader());
  // The route and info modules load and start up; their commands come with their dialogs.
  modules.push_back({"QOR_ROUTEV.crx", "the route module: air-duct and heating-pipe routes", true, false, {}});
  modules.push_back({"QOR_INFO.crx",
                     "the item annotation module: descriptions, item information, marks, the "
                     "sewer profile cut and the settings window",
                     true,
                     false,
                     {{"QOR_SET", CallForm::kOwnerWindow, "",
                       "the settings window: its pages show QOR.INI and the lists of QOR_SET.DAT of the profile's DAT "
                       "folder; OK writes them back, Cancel writes nothing",
                       "1 OK, 2 Cancel, -1 when the window could not open"}}});
  modules.push_back({"ENVLOADR.dll",
                     "the variables library: envloadr reads and writes VARIABLE.DAT for its caller "
                     "(a library function, not a command)",
                     true,
                     false,
                     {}});
  modules.push_back({"QvItemsEvaluate.dll",
                     "the evaluation library the table modules build their tables with (no "
                     "commands of its own)",
                     true,
                     false,
                     {}});
  modules.push_back(
      {"HOSTPROBE.crx",
       "a test module of the host: a command that works through the host record",
       true,
       true,
       {{"ProbeMark", CallForm::kWords, "[LAYER]",
         "asks for entities, asks whether to mark them and writes a label with item data for each, on LAYER (else "
         "the current layer)",
         "the number of labels written; 0 when the user said No, -1 when nothing was selected"}}});
  return modules;
}

std::string_view BaseName(std::string_view name) {
  std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

}  // namespace

std::span<const HostModule> HostModules() {
  static const std::vector<HostModule> modules = MakeHostModules();
  return modules;
}

const HostModule* FindHostModule(std::string_view name) {
  std::span<const HostModule> modules = HostModules();
  auto found = std::find_if(modules.begin(), modules.end(), [&](const HostModule& module) {
    return win::EqualNoCase(BaseName(module.name), BaseName(name));
  });
  return found != modules.end() ? &*found : nullptr;
}

const ModuleCommand* FindModuleCommand(const HostModule& module, std::string_view name) {
  auto found = std::find_if(module.commands.begin(), module.commands.end(),
                            [&](const ModuleCommand& command) { return command.name == name; });
  return found != module.commands.end() ? &*found : nullptr;
}

std::string CallFormText(const ModuleCommand& command) {
  return command.arguments.empty() ? command.name : command.name + " " + command.arguments;
}

std::string ListModule(const HostModule& module) {
  std::string text = module.name + ": " + module.does + "\n";
  if (!module.built) return text + "not part of the build yet: no commands\n";
  if (module.commands.empty()) return text + "no commands the host calls\n";
  for (const ModuleCommand& command : module.commands) {
    text += "  " + CallFormText(command) + "\n";
    text += "      " + command.does + "\n";
    text += "      result: " + command.result + "\n";
  }
  return text;
}

}  // namespace qor::host

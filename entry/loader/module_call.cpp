/*
 * Runs a table command in nested steps: RunTableCommand holds the evaluation library while
 * CallModuleExport loads the table module, calls its export and frees it; a failed load or lookup
 * goes to the sink and gives 0.
 */
#include "module_call.h"

#include "host_api/host_binding.h"
#include "loader_messages.h"

namespace qor::entry {

void MessageBoxSink::Show(const std::string& text) const { ShowLoaderMessage(text); }

HMODULE LoadModuleOrReport(const char* moduleName, const MessageSink& show) {
  HMODULE module = LoadModuleBesideHost(moduleName);
  if (module == nullptr) show.Show(CantLoadModuleText(moduleName != nullptr ? moduleName : ""));
  return module;
}

int CallModuleExport(int first, int second, const char* moduleName, const char* exportName, const MessageSink& show) {
  ModuleReference module(LoadModuleOrReport(moduleName, show));
  if (!module) return 0;
  auto command = reinterpret_cast<TableExportProc>(GetProcAddress(module.get(), exportName));
  if (command == nullptr) {
    show.Show(MissingExportText(moduleName, exportName != nullptr ? exportName : ""));
    return 0;
  }
  // The result is taken before the module reference is released, so the export's code stays loaded
  // while it runs.
  return command(first, second);
}

int RunTableCommand(const TableCommand& command, const MessageSink& show) {
  ModuleReference evaluationLibrary(LoadModuleOrReport(kEvaluationLibrary, show));
  if (!evaluationLibrary) return 0;
  CallModuleExport(0, 0, command.targetModule, command.name, show);
  return 0;
}

}  // namespace qor::entry

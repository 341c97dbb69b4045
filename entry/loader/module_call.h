// How a table command reaches its outside table module: load, look up, call, free, and the messages on the way.
//
// Every function here takes the message sink that shows the loader's messages (the deliverable passes
// ShowLoaderMessage), and returns only when the outside command has returned. Nothing stays loaded: each module is
// freed again before the function returns, also when the outside command throws.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "table_commands.h"
#include "win/module.h"

namespace qor::entry {

// Shows the loader's messages (texts of loader_messages.h).
class MessageSink {
 public:
  virtual void Show(const std::string& text) const = 0;

 protected:
  ~MessageSink() = default;
};

// The sink of the deliverable: ShowLoaderMessage.
class MessageBoxSink final : public MessageSink {
 public:
  void Show(const std::string& text) const override;
};

// An outside table module's command as the loader calls it: two integers, both 0; the result is dropped.
using TableExportProc = int (*)(int first, int second);

// One load reference of a module, given back by FreeLibrary when the object goes.
struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleReference = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

// Loads the named module beside the host (LoadModuleBesideHost, host_api/host_binding.h); on failure shows "Cant load
// module: <name>" with the name as given and returns null. The caller frees the module.
HMODULE LoadModuleOrReport(const char* moduleName, const MessageSink& show);

// Loads the module with LoadModuleOrReport (null: 0), looks the export up and calls it with the two arguments,
// keeping its result; a missing export shows "Error GetProcAddress\nmodule: <module>; func: <export>" and gives 0.
// Frees the module in both cases and returns the result.
int CallModuleExport(int first, int second, const char* moduleName, const char* exportName, const MessageSink& show);

// One table command: loads the evaluation library (a failure ends the command there, the table module untouched),
// calls the command's export in its table module with (0, 0) by CallModuleExport, then frees the evaluation
// library. Always 0: the command reports nothing to the host.
int RunTableCommand(const TableCommand& command, const MessageSink& show);

}  // namespace qor::entry

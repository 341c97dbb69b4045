// A module for the module table's tests. Built with hidden visibility like the deliverables: only the functions
// marked for export are its exports. Its static initialiser asks for its own module, as a module's application
// object does while the module is being loaded.
#include <cstring>

#include "win/module.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct LoadTimeView {
  HMODULE module = nullptr;
  char fileName[512] = {};
  LoadTimeView() {
    module = qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&ProbeMarker));
    GetModuleFileNameA(module, fileName, sizeof fileName);
  }
  static void ProbeMarker() {}
};

const LoadTimeView loadTime;

}  // namespace

PROBE_EXPORT int ProbeAnswer() { return 42; }

// The module its static initialiser saw, and the file name it had then.
PROBE_EXPORT HMODULE ProbeModuleAtLoad() { return loadTime.module; }
PROBE_EXPORT const char* ProbeFileNameAtLoad() { return loadTime.fileName; }

PROBE_EXPORT HMODULE ProbeOwnModule() { return qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&ProbeAnswer)); }

// Not exported: GetProcAddress must not find it.
int ProbeHidden() { return 7; }

// Its export table, in ordinal order: ProbeFileNameAtLoad is left out of it, the hidden function declared is no
// export, and the repeat is not entered again.
QOR_MODULE_EXPORT(ProbeOwnModule);
QOR_MODULE_EXPORT(ProbeAnswer);
QOR_MODULE_EXPORT(ProbeHidden);
QOR_MODULE_EXPORT(ProbeModuleAtLoad);
[[maybe_unused]] static const bool probeAnswerDeclaredAgain =
    qor::win::DeclareModuleExport("ProbeAnswer", reinterpret_cast<FARPROC>(&ProbeAnswer));

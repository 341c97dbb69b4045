// A module as the CAD host loads one: its commands find the host through the host binding, as the system's
// modules do, and work through the host record.
#include <cstdint>

#include "scene/host_binding.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

// Writes a vertical LINE at x on the host's current layer inside a change bracket: the host's answer to EntMake,
// or -1 without a host.
PROBE_EXPORT int ProbeWriteLine(double x) {
  Export2D* host = GetHostExports();
  if (host == nullptr || host->EntMake == nullptr || host->BeginChanges == nullptr || host->EndChanges == nullptr) {
    return -1;
  }
  const char* layer = host->GetVarText != nullptr ? host->GetVarText("CLAYER") : nullptr;
  const std::int32_t mode = 1;
  const double start[3] = {x, 0, 0}, end[3] = {x, 100, 0};
  resbuf_16* line = BuildResbufs(&mode, 5020, "LINE", 8, layer != nullptr ? layer : "0", 10, start, 11, end, 5000);
  host->BeginChanges();
  int result = host->EntMake(line, 0);
  host->EndChanges(1);
  ReleaseResbufs(line);
  return result;
}

// The module the host binding loads beside the host for this module.
PROBE_EXPORT HMODULE ProbeLoadBesideHost(const char* fileName) { return LoadModuleBesideHost(fileName); }

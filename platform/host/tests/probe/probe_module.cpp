// A module as the CAD host loads one: its commands find the host through the host binding, as the system's
// modules do, and work through the host record.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene/host_binding.h"
#include "win/dialog.h"
#include "win/message_box.h"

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

namespace {

struct Picked {
  std::string handle;
  double at[3] = {0, 0, 0};
};

// The handle (group 5) and first point (group 10) of the first record of a chain the host handed out.
Picked ReadPicked(const resbuf_16* chain) {
  Picked picked;
  while (chain != nullptr && chain->code != 0) chain = chain->next;
  if (chain == nullptr) return picked;
  for (const resbuf_16* node = chain->next; node != nullptr && node->code != 0; node = node->next) {
    if (node->code == 5 && node->value.text != nullptr) picked.handle = node->value.text;
    if (node->code == 10) std::memcpy(picked.at, node->value.point, sizeof picked.at);
  }
  return picked;
}

}  // namespace

// Labels the entities the user picks. After a question, writes for each one a TEXT at its first point, on the
// layer the first argument names (else the current layer), with the item data "_MARKS" and the entity's handle.
// Answers the number of labels written, 0 when the user said no, -1 without a host or when the selection failed
// (after a warning).
PROBE_EXPORT int ProbeMark(int argc, char** argv) {
  Export2D* host = GetHostExports();
  if (host == nullptr || host->Select == nullptr || host->EntNext == nullptr || host->EntMake == nullptr ||
      host->BeginChanges == nullptr || host->EndChanges == nullptr) {
    return -1;
  }
  HWND owner = host->HostWindow != nullptr ? host->HostWindow() : nullptr;
  if (host->Select("Select entities to mark:", 2, 0, 0) != kHostOk || host->Select(nullptr, 0, 3, 0) != kHostOk) {
    MessageBoxA(owner, "Nothing selected to mark.", "Probe", MB_OK | MB_ICONWARNING);
    return -1;
  }
  std::vector<Picked> picked;
  for (const resbuf_16* chain = host->EntNext(1); chain != nullptr; chain = host->EntNext(0)) {
    picked.push_back(ReadPicked(chain));
  }
  char question[64];
  std::snprintf(question, sizeof question, "Mark %zu entities?", picked.size());
  if (MessageBoxA(owner, question, "Probe", MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;

  const std::int32_t mode = 0;
  const char* layer = argc > 0 && argv[0] != nullptr ? argv[0] : reinterpret_cast<const char*>(std::intptr_t{-1});
  int written = 0;
  host->BeginChanges();
  for (const Picked& entity : picked) {
    std::string label = "#" + entity.handle;
    resbuf_16* text = BuildResbufs(&mode, 0, "TEXT", 100, "AcDbEntity", 8, layer, 100, "AcDbText", 10, entity.at,
                                   40, 250.0, 1, label.c_str(), 100, "AcDbText", 1001, "QOR_DATA", 1000, "_MARKS",
                                   1000, entity.handle.c_str(), -9);
    if (text != nullptr && host->EntMake(text, 0) == kHostOk) ++written;
    ReleaseResbufs(text);
  }
  host->EndChanges(1);
  return written;
}

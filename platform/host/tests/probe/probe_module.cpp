// A module as the CAD host loads one: its commands find the host through the host binding, as the system's
// modules do, and work through the host record.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_api/host_binding.h"
#include "host_api/host_interface.h"
#include "host_api/item_recordset.h"
#include "win/dialog.h"
#include "win/message_box.h"
#include "win/module.h"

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

// The host's call forms: each command tells the host's command line what it was handed (alt_prompt, bound by name
// from the host module) and answers a number that shows it too.
namespace {

void Tell(const std::string& text) {
  HMODULE host = GetModuleHandleA(kHostModuleLT);
  if (host == nullptr) host = GetModuleHandleA(kHostModuleFull);
  auto prompt = host != nullptr ? reinterpret_cast<AltPromptFn>(GetProcAddress(host, "alt_prompt")) : nullptr;
  if (prompt != nullptr) prompt(text.c_str());
}

std::string OwnerText(HWND owner) {
  Export2D* host = GetHostExports();
  HWND window = host != nullptr && host->HostWindow != nullptr ? host->HostWindow() : nullptr;
  return owner != nullptr && owner == window ? "owner: the host window" : "owner: another window";
}

// Tells whether a database was handed and releases it, as its receiver does.
std::string DatabaseText(ItemRecordset* database) {
  if (database == nullptr) return "database: none";
  database->Release();
  return "database: given";
}

std::string UnitsScaleText(int units, double scale) {
  char text[64];
  std::snprintf(text, sizeof text, "units %d scale %g", units, scale);
  return text;
}

std::string LayerText(const char* layer) { return layer != nullptr ? std::string("layer ") + layer : "no layer"; }

int calls = 0;

}  // namespace

PROBE_EXPORT int ProbeOwner(HWND owner) {
  Tell(OwnerText(owner));
  return ++calls;
}
PROBE_EXPORT int ProbeMode(HWND owner, unsigned mode) {
  Tell(OwnerText(owner) + ", mode " + std::to_string(mode));
  return static_cast<int>(mode);
}
PROBE_EXPORT int ProbeDatabase(HWND owner, ItemRecordset* database) {
  Tell(OwnerText(owner) + ", " + DatabaseText(database));
  return database != nullptr ? 1 : 0;
}
PROBE_EXPORT int ProbeUnitsScale(HWND owner, int units, double scale) {
  Tell(OwnerText(owner) + ", " + UnitsScaleText(units, scale));
  return units;
}
PROBE_EXPORT int ProbeUnitsScaleLayer(HWND owner, int units, double scale, const char* layer) {
  Tell(OwnerText(owner) + ", " + UnitsScaleText(units, scale) + ", " + LayerText(layer));
  return units;
}
PROBE_EXPORT int ProbeDatabaseUnitsScale(HWND owner, ItemRecordset* database, int units, double scale) {
  Tell(OwnerText(owner) + ", " + DatabaseText(database) + ", " + UnitsScaleText(units, scale));
  return units;
}
PROBE_EXPORT int ProbeDatabaseUnitsScaleLayer(HWND owner, ItemRecordset* database, int units, double scale,
                                              const char* layer) {
  Tell(OwnerText(owner) + ", " + DatabaseText(database) + ", " + UnitsScaleText(units, scale) + ", " +
       LayerText(layer));
  return units;
}

// An entity's description: its type, the mask and the words; the letter is its layer's first.
PROBE_EXPORT unsigned char ProbeDescribe(char* text, const resbuf_16* entity, const char* mask, char* letter,
                                         int argc, char** argv) {
  std::string type, layer;
  for (const resbuf_16* node = entity; node != nullptr; node = node->next) {
    if (node->code == 0 && type.empty() && node->value.text != nullptr) type = node->value.text;
    if (node->code == 8 && layer.empty() && node->value.text != nullptr) layer = node->value.text;
  }
  std::string description = type + " mask " + (mask != nullptr ? mask : "(none)");
  for (int i = 0; i < argc; ++i) description += std::string(" ") + argv[i];
  std::snprintf(text, 1024, "%s", description.c_str());
  *letter = layer.empty() ? '\0' : layer[0];
  return 1;
}

// The host's edition as the module finds it: the record's flag and the module names the host stands under.
PROBE_EXPORT int ProbeEdition() {
  Export2D* host = GetHostExports();
  HMODULE full = GetModuleHandleA(kHostModuleFull);
  const bool fullExports = full != nullptr && GetProcAddress(full, "GetExport2D") != nullptr &&
                           GetProcAddress(full, "WriteAcadEnvStr") != nullptr;
  char path[300] = {};
  if (full != nullptr) GetModuleFileNameA(full, path, sizeof path);
  const char* name = std::strrchr(path, '/');
  Tell(std::string(host != nullptr && host->IsLT != 0 ? "LT" : "full") + " host; VELMOR2D.ARX " +
       (full == nullptr ? "not loaded" : std::string(fullExports ? "with its exports" : "without exports") +
                                             " at " + (name != nullptr ? name + 1 : path)));
  return host != nullptr ? host->IsLT : -1;
}

// The entities of the host's current pick, each told with its type and handle; the count.
PROBE_EXPORT int ProbePicked() {
  Export2D* host = GetHostExports();
  if (host == nullptr || host->EntNext == nullptr) return -1;
  int count = 0;
  for (const resbuf_16* chain = host->EntNext(1); chain != nullptr; chain = host->EntNext(0)) {
    Picked picked = ReadPicked(chain);
    const resbuf_16* type = chain;
    while (type != nullptr && type->code != 0) type = type->next;
    Tell("picked " + std::string(type != nullptr && type->value.text != nullptr ? type->value.text : "?") + " " +
         picked.handle);
    ++count;
  }
  return count;
}

#include "info/room_raster.h"

#include <memory>

#include "info/entity_chain.h"
#include "info/module_context.h"
#include "scene/host_binding.h"
#include "win/codepage.h"
#include "win/file_system.h"
#include "win/module.h"

namespace {

// WriteEntity of QORroom: (owner, entity as the host handed it out, units) -> nonzero when the script is written.
using WriteEntityFn = int (*)(HWND, const resbuf_16*, int);

struct LibraryFreer {
  void operator()(HINSTANCE__* library) const { FreeLibrary(library); }
};

}  // namespace

std::optional<std::string> RasterScriptCommand(const std::string& folder) {
  if (folder.find_first_of("\"\r\n") != std::string::npos) return std::nullopt;
  return "FILEDIA\n0\n_script\n\"" + folder + "rastr\"\nFILEDIA\n1\n";
}

int RasterRoom(HWND owner, int units, double scale) {
  ModuleContext& host = theModuleContext;
  host.ownerWindow = owner;
  host.units = units;
  host.scale = scale;
  if (host.alt_entnext == nullptr) return -1;
  host.alt_entnext(1);  // the first picked entity is not used
  const resbuf_16* room = host.alt_entnext(0);
  if (host.unlink_DXF != nullptr) host.unlink_DXF();
  if (room == nullptr) return -1;

  const char* type = ResbufEntityType(room);
  const resbuf_16* flags = ResbufFindInEntity(room, 70);
  if (type == nullptr || !qor::win::EqualNoCase(type, "LWPOLYLINE") || flags == nullptr || flags->value.int32 == 0) {
    return 0;
  }
  std::unique_ptr<HINSTANCE__, LibraryFreer> library(LoadModuleBesideHost("QORroom.dll"));
  auto write = library ? reinterpret_cast<WriteEntityFn>(GetProcAddress(library.get(), "WriteEntity")) : nullptr;
  if (write == nullptr || write(owner, room, units) == 0) return 0;
  library.reset();

  char temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(sizeof temp, temp);
  if (length == 0 || length > MAX_PATH) return 0;
  std::string folder = temp;
  char shortPath[MAX_PATH + 1] = {};
  const DWORD shortLength = GetShortPathNameA(folder.c_str(), shortPath, sizeof shortPath);
  if (shortLength > 0 && shortLength <= MAX_PATH) folder = shortPath;
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const std::optional<std::string> command = RasterScriptCommand(folder);
  if (command && host.ext_send != nullptr) host.ext_send(command->c_str());
  return 0;
}

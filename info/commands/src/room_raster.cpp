#include "info/room_raster.h"

#include <memory>

#include "host_api/host_binding.h"
#include "host_api/polyline_outline.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/texts.h"
#include "info/unusable_input.h"
#include "win/desktop_socket.h"
#include "win/file.h"
#include "win/file_system.h"
#include "win/module.h"

namespace {

constexpr UINT kNotClosed = 106;
constexpr UINT kNoScriptName = 107;
constexpr UINT kNoRuntimeFolder = 108;
constexpr UINT kNoRasterLibrary = 119;
constexpr UINT kNoRasterExport = 120;
constexpr UINT kNoRasterWritten = 121;
constexpr UINT kScriptNotHandedOver = 122;
constexpr UINT kStandsUpright = 370;
constexpr char kRasterLibrary[] = "QORroom.dll";
constexpr char kRasterExport[] = "WriteEntityScript";

// WriteEntityScript of QORroom: (owner, entity as the host handed it out, units, the caller's script file) ->
// nonzero when the script is written.
using WriteEntityScriptFn = int (*)(HWND, const resbuf_16*, int, const char*);

struct LibraryFreer {
  void operator()(HINSTANCE__* library) const { FreeLibrary(library); }
};

// The script's file: made exclusively under a name of its own in the user's private runtime folder, so that no
// other user's file or link can stand in its place and two runs never share it; removed when it has run.
class ScriptFile {
 public:
  ScriptFile() {
    std::string error;
    const std::optional<std::string> folder = qor::win::DesktopRuntimeFolder(&error);
    if (!folder) {
      problem_ = FormatMessageArg(static_cast<const char*>(ResourceText(kNoRuntimeFolder)), error.c_str(), 1023);
      return;
    }
    char name[MAX_PATH + 1] = {};
    if (GetTempFileNameA((*folder + "/").c_str(), "ras", 0, name) != 0) {
      path_ = name;
    } else {
      problem_ = FormatMessageArg(static_cast<const char*>(ResourceText(kNoScriptName)), folder->c_str(), 1023);
    }
  }
  ~ScriptFile() {
    if (!path_.empty()) DeleteFileA(path_.c_str());
  }
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  // Empty when no file could be made; then problem() says why.
  const std::string& path() const { return path_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

}  // namespace

std::optional<std::string> RasterScriptCommand(const std::string& script) {
  if (script.find_first_of("\"\r\n") != std::string::npos) return std::nullopt;
  return "FILEDIA\n0\n_script\n\"" + script + "\"\nFILEDIA\n1\n";
}

int RasterRoom(HWND owner, int units, double scale) {
  ModuleContext& host = theModuleContext;
  host.ownerWindow = owner;
  host.units = units;
  host.scale = scale;
  if (host.alt_entnext == nullptr) return -1;
  // The room is the second entity picked (one of another kind is told below); a curve picked after it is not read.
  TellPickedCurvesNotOf(owner, {}, 2);
  host.alt_entnext(1);  // the first picked entity is not used
  const resbuf_16* room = host.alt_entnext(0);
  if (host.unlink_DXF != nullptr) host.unlink_DXF();
  if (room == nullptr) return -1;

  // A room is drawn as a closed polyline of any kind, a lightweight one or an old-style one with its vertices,
  // closed by its flag or drawn back to its start.
  const std::optional<PolylineOutline> outline = ClosedOutline(room);
  if (!outline) {
    ShowMessage(owner, ResourceText(kNotClosed), nullptr, 1);
    return 0;
  }
  // The raster is drawn in plan, where an outline in an upright plane is a line.
  if (StandsUpright(*outline)) {
    ShowMessage(owner, ResourceText(kStandsUpright), nullptr, 1);
    return 0;
  }
  // Every step that cannot be taken is told: the user asked for a raster and gets none.
  const auto tell = [owner](UINT message, const char* argument) {
    ShowMessage(owner, FormatMessageArg(static_cast<const char*>(ResourceText(message)), argument, 1023).c_str(),
                nullptr, 2);
    return 0;
  };
  std::unique_ptr<HINSTANCE__, LibraryFreer> library(LoadModuleBesideHost(kRasterLibrary));
  if (!library) return tell(kNoRasterLibrary, kRasterLibrary);
  auto write = reinterpret_cast<WriteEntityScriptFn>(GetProcAddress(library.get(), kRasterExport));
  if (write == nullptr) return tell(kNoRasterExport, kRasterLibrary);
  const ScriptFile script;
  if (script.path().empty()) {
    ShowMessage(owner, script.problem().c_str(), nullptr, 2);
    return 0;
  }
  if (write(owner, room, units, script.path().c_str()) == 0) return tell(kNoRasterWritten, kRasterLibrary);
  library.reset();
  const std::optional<std::string> command = RasterScriptCommand(script.path());
  if (!command) return tell(kScriptNotHandedOver, script.path().c_str());
  if (host.ext_send != nullptr) host.ext_send(command->c_str());
  return 0;
}

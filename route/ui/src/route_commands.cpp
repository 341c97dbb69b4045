// The route commands' cores: the preamble they share, the design and edit runs and the route editor's run.
#include "route/route_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "host_api/command_words.h"
#include "host_api/host_binding.h"
#include "host_api/item_recordset.h"
#include "host_api/left_out_entities.h"
#include "route/route_dialog.h"
#include "route/route_edit_dlg.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "win/settings_batch.h"
#include "win/wgl.h"

namespace {

// Prompts: the route lines of a design, the route to edit, the source entities.
constexpr UINT kSelectDesign = 50;
constexpr UINT kSelectEdit = 9;
constexpr UINT kSelectSources = 14;
// The selection was refused or cancelled; the room outline has fewer than three points.
constexpr UINT kSelectionRefused = 18;
constexpr UINT kOutlineTooShort = 65;
// The drawing's scale sizes nothing (0 or below).
constexpr UINT kUnusableScale = 150;
constexpr UINT kSettingsNotWritten = 137;
constexpr UINT kWordRefused = 280;
// A dialog run that ends for a pick in the drawing.
constexpr int kPickResult = 4;

// The item database of one command run: released once, whatever way the run ends.
struct RecordsetRelease {
  void operator()(ItemRecordset* recordset) const { recordset->Release(); }
};
using RecordsetHandle = std::unique_ptr<ItemRecordset, RecordsetRelease>;

// What the preamble gathers.
struct CommandSetup {
  Export2D* host = nullptr;
  RecordsetHandle recordset;
  HWND hostWindow = nullptr;
  double unitsPerMetre = 0;
  double drawingScale = 0.0;
  std::string layer;
};

// The common preamble; false (nothing shown but the refused selection's message) when the command cannot run. The
// database is released on every failure after it was opened (the handle's deleter).
bool Preamble(char kind, UINT selectPrompt, bool select, CommandSetup& setup) {
  setup.host = GetHostExports();
  Export2D* host = setup.host;
  if (host == nullptr || host->OpenItemDatabase == nullptr) return false;
  setup.recordset.reset(host->OpenItemDatabase(kind));
  if (setup.recordset == nullptr) return false;
  setup.hostWindow = host->HostWindow != nullptr ? host->HostWindow() : nullptr;
  setup.unitsPerMetre = host->UnitsPerMetre != nullptr ? host->UnitsPerMetre() : 0;
  setup.drawingScale = host->DrawingScale != nullptr ? host->DrawingScale() : 0.0;
  if (host->GetVarText != nullptr) {
    const char* layer = host->GetVarText("CLAYER");
    if (layer != nullptr) setup.layer = layer;
  }
  // Every tolerance and length is taken per metre: a drawing without units cannot hold a route.
  if (setup.unitsPerMetre <= 0) return false;
  // Labels, size texts and flexible ducts' line types are sized by the drawing's scale: without one the route would
  // be written with texts 0 high.
  if (!IsUsableDrawingScale(setup.drawingScale)) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", setup.drawingScale);
    ShowMessageBox(setup.hostWindow, kUnusableScale, MB_ICONERROR, scale);
    return false;
  }
  if (host->BeginChanges == nullptr || host->EndChanges == nullptr || host->EntNext == nullptr ||
      host->EntMake == nullptr) {
    return false;
  }
  if (select) {
    if (host->Select == nullptr) return false;
    const bool picked = host->Select(LoadResString(selectPrompt), 2, 0, 0) == kHostOk &&
                        host->Select(nullptr, 0, 4, 0) == kHostOk;
    if (!picked) {
      ShowMessageBox(setup.hostWindow, kSelectionRefused, MB_ICONWARNING);
      return false;
    }
  }
  if (CRouteModuleApp* app = CRouteModuleApp::Current()) {
    app->KindIsV = kind == 'V';
    app->HostWindow = setup.hostWindow;
  }
  return true;
}

// The tolerances of a route command: equal point = units per metre x factor, equal vector 0.01.
void SetTolerances(double unitsPerMetre, bool editor) {
  CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr) return;
  const std::string settings = app->Context.SettingsPath;
  app->Context = editor ? RouteContext::ForEditor(unitsPerMetre, settings)
                        : RouteContext::ForRoute(unitsPerMetre, settings);
}

// The source entities' prompt: a fresh pick, handed over for reading without taking anything out. False when
// nothing was handed over: reading then would go through the route's own pick again, handed over for taking out,
// and take out once more what the route reading had written back.
bool PromptForSources(const Export2D* host) {
  CallHostSlot47(host);
  return CallHostCommand(host, LoadResString(kSelectSources), 2, 0, 0) == kHostOk &&
         CallHostCommand(host, nullptr, 0, 3, 0) == kHostOk;
}

std::unique_ptr<CQorRouteV> MakeDialog(const CommandSetup& setup) {
  CWnd* parent = setup.hostWindow != nullptr ? CWnd::FromHandle(setup.hostWindow) : nullptr;
  return std::make_unique<CQorRouteV>(parent, setup.recordset.get(), setup.unitsPerMetre, setup.drawingScale,
                                      setup.layer.c_str());
}

// Writes what the batch gathered and tells the user when a settings file could not be written (nothing of it
// was: its remembered values are lost), naming the profile's settings folder.
void CommitSettings(qor::win::SettingsWriteBatch& settings) {
  if (settings.Commit() == ERROR_SUCCESS) return;
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  std::string folder = app != nullptr ? app->SettingsPath : std::string();
  folder = folder.substr(0, folder.find_last_of("\\/") + 1);
  ShowResMessage(app != nullptr ? app->HostWindow : nullptr, kSettingsNotWritten, MB_ICONERROR, folder.c_str());
}

// One run of the dialog. The settings it writes while it runs and as it closes (its place, its lists' columns, the
// values its boxes remember) go to their files together once it has closed: one replacement of each file. Within
// a command's batch (RouteSettingsOnce) the run joins it.
int ShowRouteDialog(CQorRouteV& dialog) {
  qor::win::SettingsWriteBatch settings;
  const int result = static_cast<int>(dialog.DoModal());
  CommitSettings(settings);
  return result;
}

// The settings of a route command's dialog, from its making to its end: what its constructor, its pages, its
// boxes' histories, its remembered values and the descriptions read of a settings file is read once, and what they
// write is written once, when the command's dialog has ended (win/settings_batch.h); a failed write is told.
class RouteSettingsOnce {
 public:
  RouteSettingsOnce() = default;
  ~RouteSettingsOnce() { CommitSettings(settings_); }
  RouteSettingsOnce(const RouteSettingsOnce&) = delete;
  RouteSettingsOnce& operator=(const RouteSettingsOnce&) = delete;

 private:
  qor::win::SettingsWriteBatch settings_;
};

}  // namespace

// The wait window (when used) is taken down by the dialog's own opening.
int RunRouteDialogLoop(CQorRouteV& dialog) {
  int result = ShowRouteDialog(dialog);
  while (result == kPickResult) {
    if (dialog.PickMode == 1) {
      dialog.PickMode = dialog.PickRoomOutline();
      if (dialog.PickMode == 0) {
        ShowMessageBox(dialog.Route.Host != nullptr && dialog.Route.Host->HostWindow != nullptr
                           ? dialog.Route.Host->HostWindow()
                           : nullptr,
                       kOutlineTooShort, MB_ICONWARNING);
        dialog.PickMode = 3;
      }
    } else if (dialog.PickMode == 2) {
      dialog.PickMode = dialog.PickRoomHeight();
    }
    result = ShowRouteDialog(dialog);
  }
  return result;
}

std::optional<bool> RouteVFlag(int argc, char** argv) {
  const bool given = argc > 0 && argv != nullptr && argv[0] != nullptr;
  const qor::OutsideReading flag = qor::ReadOutsideAt(
      qor::command_words::kRouteFlag, "RouteV", given ? std::optional<std::string_view>(argv[0]) : std::nullopt);
  if (flag.refused()) {
    Export2D* host = GetHostExports();
    ShowResMessage(host != nullptr && host->HostWindow != nullptr ? host->HostWindow() : nullptr, kWordRefused,
                   MB_ICONEXCLAMATION, flag.Message().c_str());
    return std::nullopt;
  }
  return flag.number > 0;
}

int RunRouteDesign(bool dimensionsOnly, char kind) {
  CommandSetup setup;
  if (!Preamble(kind, kSelectDesign, true, setup)) return -1;
  if (ShowWaitWindow(1, setup.hostWindow) != 1) return -1;
  SetTolerances(setup.unitsPerMetre, false);
  RouteSettingsOnce settings;
  std::unique_ptr<CQorRouteV> dialog = MakeDialog(setup);
  // The dialog's preview needs OpenGL: its driver is loaded while the route is read. Not before the dialog is made:
  // the modules it loads would wait for the driver's loading.
  const qor::win::OpenGLWarmUp openGL;
  dialog->Route.DimensionsOnly = dimensionsOnly;
  dialog->CommandFlag = dimensionsOnly;
  Export2D* host = setup.host;
  host->BeginChanges();
  int read = dialog->ReadRouteFromDrawing(0);
  int result = -1;
  if (read == 1) {
    ShowWaitWindow(0);
    const bool sources = PromptForSources(host);
    ShowWaitWindow(1, setup.hostWindow);
    if (sources) read = dialog->PickSourceEntities();
    result = RunRouteDialogLoop(*dialog);
  }
  ShowWaitWindow(0);
  host->EndChanges(read != 0 ? 1 : -1);
  dialog.reset();
  return result;
}

int RunRouteEdit(char kind) {
  CommandSetup setup;
  if (!Preamble(kind, kSelectEdit, true, setup)) return -1;
  SetTolerances(setup.unitsPerMetre, false);
  std::optional<RouteSettingsOnce> settings(std::in_place);
  std::unique_ptr<CQorRouteV> dialog = MakeDialog(setup);
  const qor::win::OpenGLWarmUp openGL;
  Export2D* host = setup.host;
  host->BeginChanges();
  int read = dialog->ReadRouteFromDrawing(1);
  if (read == 0) {
    // Nothing of a route the dialog wrote: what the reading took out goes back, and the route editor, with a
    // database, a bracket and settings of its own, reads the same pick.
    host->EndChanges(-1);
    dialog.reset();
    settings.reset();
    setup.recordset.reset();
    return RunRouteEditor(kind, false);
  }
  int result = -1;
  if (read == 1) {
    if (PromptForSources(host)) dialog->PickSourceEntities();
    result = RunRouteDialogLoop(*dialog);
  }
  host->EndChanges(1);
  dialog.reset();
  return result;
}

int RunRouteEditor(char kind, bool select) {
  CommandSetup setup;
  if (!Preamble(kind, kSelectEdit, select, setup)) return -1;
  SetTolerances(setup.unitsPerMetre, true);
  CWnd* parent = setup.hostWindow != nullptr ? CWnd::FromHandle(setup.hostWindow) : nullptr;
  RouteSettingsOnce settings;
  auto editor = std::make_unique<CRouteEditDlg>(parent, setup.recordset.get(), setup.unitsPerMetre,
                                                setup.drawingScale);
  const qor::win::OpenGLWarmUp openGL;
  Export2D* host = setup.host;
  host->BeginChanges();
  // The editor's own result when it ran (1 OK, 2 Cancel, 0 failed); 1 when it did not run.
  int result = 1;
  if (editor->ReadRouteFromDrawing(6) == 1) {
    // Without a source pick the editor shows no underlay.
    const bool underlay = !PromptForSources(host) || editor->ReadUnderlay() == 1;
    if (underlay) result = static_cast<int>(editor->DoModal());
  }
  host->EndChanges(1);
  editor.reset();
  return result;
}

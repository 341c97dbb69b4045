#include "cut/cut_command.h"

#include "cut/cut_dlg.h"
#include "cut/settings_dlg.h"
#include "cut/settings_lists.h"
#include "host_api/host_binding.h"
#include "host_api/item_recordset.h"
#include "host_api/resbuf.h"
#include "info/entity_chain.h"
#include "info/module_context.h"
#include "info/settings_not_written.h"
#include "info/unusable_input.h"
#include "win/codepage.h"
#include "win/message_box.h"
#include "win/settings_batch.h"
#include "win/wgl.h"

namespace {

constexpr UINT kNoStartText = 89;
constexpr UINT kNoStartCaption = 90;
constexpr UINT kSelectPrompt = 91;
constexpr UINT kPointPrompt = 92;
constexpr int kSewerDiscipline = 'Z';

// An entity as the host hands it out, without its header node.
const resbuf_16* WithoutHeader(const resbuf_16* chain) {
  return chain != nullptr && chain->code == -1 ? chain->next : chain;
}

bool IsPoint(const resbuf_16* chain) {
  const char* type = ResbufEntityType(chain);
  return type != nullptr && qor::win::EqualNoCase(type, "POINT");
}

// OK: the other picked entities go back as they were (an item inserted in place of a bounce has no entity).
void WriteBackRest(const CutItemArray& rest) {
  const ModuleContext& host = theModuleContext;
  if (host.DXF_HEADER_BIN != nullptr) host.DXF_HEADER_BIN();
  for (int i = 0; i < rest.Count(); ++i) {
    const CutItem& item = *rest.At(i);
    const resbuf_16* chain = item.entity != nullptr ? item.entity : item.entityData;
    if (item.IsReplacement() || chain == nullptr) continue;
    if (host.alt_entmake_bin != nullptr) host.alt_entmake_bin(WithoutHeader(chain), 0);
  }
  if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(1);
  if (host.DXF_HEADER != nullptr) host.DXF_HEADER();
  if (host.DXF_EOF != nullptr) host.DXF_EOF(1);
}

// Cancel: every picked entity but a leading POINT goes back as it was.
void WriteBackPicks() {
  const ModuleContext& host = theModuleContext;
  if (host.DXF_HEADER_BIN != nullptr) host.DXF_HEADER_BIN();
  if (host.alt_entnext != nullptr) {
    bool first = true;
    for (const resbuf_16* chain = host.alt_entnext(1); chain != nullptr; chain = host.alt_entnext(0)) {
      const bool skip = first && IsPoint(WithoutHeader(chain));
      first = false;
      if (!skip && host.alt_entmake_bin != nullptr) host.alt_entmake_bin(WithoutHeader(chain), 0);
    }
  }
  if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(1);
  if (host.unlink_DXF != nullptr) host.unlink_DXF();
}

}  // namespace

int RunCut(HWND owner, ItemRecordset* database, double unitsPerMetre, double scale, const char* layer) {
  ModuleContext& context = theModuleContext;
  context.ownerWindow = owner;
  context.units = unitsPerMetre;
  context.scale = scale;
  if (!DrawingUnitsUsable(owner, unitsPerMetre) || !DrawingScaleUsable(owner, scale)) {
    if (database != nullptr) database->Release();
    return -1;
  }
  // The sewer line is read from its items, block references: a picked curve is none.
  TellPickedCurvesNotOf(owner, {});
  int result = -1;
  {
    // The settings the window reads as it is made and opens, and writes while it runs and as it closes: each file
    // read once and written once, when the command's window is gone (win/settings_batch.h).
    qor::win::SettingsWriteBatch settings;
    CQorCutDlg dialog(layer, CWnd::FromHandle(owner));
    // The window's preview needs OpenGL: its driver is loaded while the picked items are read and ordered. Not
    // before the dialog is made: the modules it loads would wait for the driver's loading.
    const qor::win::OpenGLWarmUp openGL;
    dialog.database = database;
    CutItemArray& items = dialog.items;
    items.CollectFromSelection(dialog.rest);
    if (theCutEntryPoint.given) {
      items.startPoint = theCutEntryPoint.point;
      items.startGiven = true;
    }
    items.OrderItems(dialog.rest);
    if (!items.startGiven) {
      MessageBoxA(owner, ModuleString(kNoStartText), ModuleString(kNoStartCaption), MB_OK | MB_ICONEXCLAMATION);
    }
    result = static_cast<int>(dialog.DoModal());
    if (result == IDOK) {
      // Without a profile nothing left the drawing, and nothing is written back (it would stand there twice).
      if (dialog.profileDrawn) WriteBackRest(dialog.rest);
    } else {
      WriteBackPicks();
    }
    CommitCommandSettings(settings, owner);
  }
  if (database != nullptr) database->Release();
  return result;
}

int RunCutNewEntry() {
  Export2D* host = GetHostExports();
  if (host == nullptr || host->OpenItemDatabase == nullptr) return 0;
  ItemRecordset* database = host->OpenItemDatabase(kSewerDiscipline);
  if (database == nullptr) return 0;
  const char* current = host->GetVarText != nullptr ? host->GetVarText("CLAYER") : nullptr;
  const std::string layer = current != nullptr ? current : "0";
  // Every pass draws at the drawing's scale: a drawing without one is refused before anything is asked.
  if (!DrawingScaleUsable(host->HostWindow != nullptr ? host->HostWindow() : nullptr,
                          host->DrawingScale != nullptr ? host->DrawingScale() : 0.0)) {
    database->Release();
    return 0;
  }
  CString pointPrompt;
  CString selectPrompt;
  while (true) {
    pointPrompt.LoadString(kPointPrompt);
    double point[3] = {};
    bool answered = host->GetPoint != nullptr && host->GetPoint(nullptr, pointPrompt, point) == kHostOk &&
                    host->TransPoint != nullptr && host->TransPoint(point, 0) == kHostOk;
    if (answered) {
      selectPrompt.LoadString(kSelectPrompt);
      answered = host->Select != nullptr && host->Select(selectPrompt, 2, 0, 0) == kHostOk &&
                 host->Select(nullptr, 0, 4, 0) == kHostOk;
    }
    if (!answered) {
      // The pass's database was opened for a cut that does not come.
      database->Release();
      break;
    }
    theCutEntryPoint.given = true;
    theCutEntryPoint.point = {point[0], point[1], point[2]};
    const double scale = host->DrawingScale != nullptr ? host->DrawingScale() : 0.0;
    const double units = host->UnitsPerMetre != nullptr ? host->UnitsPerMetre() : 0.0;
    HWND owner = host->HostWindow != nullptr ? host->HostWindow() : nullptr;
    RunCut(owner, database, units, scale, layer.c_str());
    theCutEntryPoint.given = false;
    database = host->OpenItemDatabase(kSewerDiscipline);
    if (database == nullptr) break;
  }
  return 0;
}

// The route editor's output: the route as the stage derives it from its sections, written in place of all the
// route owned in the drawing.
#include <algorithm>
#include <string>

#include "host_api/item_recordset.h"
#include "route/label_style.h"
#include "route/route_edit_dlg.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_part.h"
#include "route/route_window_position.h"

namespace {

// The linetype of a flexible duct's centre line.
constexpr UINT kFlexibleLinetype = 16;

}  // namespace

bool CRouteEditDlg::WizardDrawsEveryPart() {
  CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr || !app->PartWizard.IsBound() || recordset == nullptr) return false;
  bool every = true;
  for (const PartChoice& choice : choices) {
    if (!every) break;
    resbuf_16* geometry = nullptr;
    resbuf_16* itemData = nullptr;
    int options[5] = {0, 0, 0, 0, 1};
    every = recordset->GoToRecord(choice.RecordId) == kItemDbOk &&
            app->PartWizard.GetResbufEx(recordset, choice.Definition, &geometry, &itemData, options, 5, "", "", 0,
                                        nullptr, nullptr) != nullptr &&
            geometry != nullptr;
  }
  app->PartWizard.Free();
  return every;
}

void CRouteEditDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!layerCombo.GetValue(&layerKeyText, nullptr) || layerKeyText.IsEmpty()) {
    layerCombo.SetFocus();
    return;
  }
  // Without the wizard every block would be empty and the route lost: nothing is written.
  if (!WizardDrawsEveryPart()) {
    ShowResMessage(m_hWnd, kWizardMissing, MB_ICONEXCLAMATION);
    return;
  }
  // The route as the stage derives it with the division chosen, written whole.
  lostSections = Derive();
  RouteStage::Writing writing;
  writing.partLayer = static_cast<LPCSTR>(layerKeyText);
  writing.axisLayer = axisLayer;
  writing.labels = withLabels;
  writing.sizeTexts = drawDim != 0;
  writing.style = ReadLabelStyle(host, drawingScale, unitsPerMetre, Route.LayerName);
  writing.flexible = {writing.partLayer, LoadResString(kFlexibleLinetype), drawingScale};
  Route.DrawDim = drawDim != 0;
  Stage().Write(writing);
  SavePlacement();
  EndDialog(IDOK);
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  const HWND owner = app != nullptr ? app->HostWindow : nullptr;
  if (const std::string lost = SectionNumbers(lostSections); !lost.empty()) {
    ShowResMessage(owner, kFittingsToPlaceAgain, MB_ICONINFORMATION, lost.c_str());
  }
  // A section whose family has no straight duct in the item database is written without ducts: the user is told
  // which part is missing, and where.
  std::string missing;
  for (const auto& [family, sections] : missingStraightDucts) {
    if (!missing.empty()) missing += "; ";
    missing += family + " (section" + (std::count(sections.begin(), sections.end(), true) == 1 ? " " : "s ") +
               SectionNumbers(sections) + ")";
  }
  if (!missing.empty()) ShowResMessage(owner, kStraightDuctMissing, MB_ICONWARNING, missing.c_str());
}

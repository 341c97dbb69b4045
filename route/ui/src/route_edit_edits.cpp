// The route editor's edits: a size given to the picked sections, the division and the layer, each followed by the
// route stage deriving the route again; and the undo steps of the sizes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "route/route_edit_dlg.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_segment.h"
#include "settings/settings_store_ini.h"
#include "win/profile.h"

namespace {

constexpr char kSection[] = "ROUTEV";

// The settings key a size kind keeps its last value under (MakeRouteIniKey'd by the caller).
const char* SizeKey(int kind) { return kind == 0 ? "LAST_DIAM" : kind == 1 ? "LAST_WIDTH" : "LAST_HEIGHT"; }

}  // namespace

namespace qor::route {

qor::OutsideReading ReadEditorSize(int kind, std::string_view text) {
  return qor::ReadOutside(kEditorSizes[kind], text, kSizeMillimetreMetres);
}

qor::OutsideReading ReadEditorDivision(std::string_view text) {
  return qor::ReadOutside(kEditorDivision, text, kSizeMillimetreMetres);
}

}  // namespace qor::route

RouteNumberCombo& CRouteEditDlg::SizeCombo(int kind) {
  return kind == 0 ? diameterCombo : kind == 1 ? widthCombo : heightCombo;
}

std::string CRouteEditDlg::ChosenText(CComboBox& combo, const char* typed) {
  if (typed != nullptr) return typed;
  const int selected = combo.m_hWnd != nullptr ? combo.GetCurSel() : CB_ERR;
  if (selected < 0) return {};
  CString text;
  combo.GetLBText(selected, text);
  return static_cast<const char*>(text);
}

std::string CRouteEditDlg::DivisionText() const {
  const int selected = divisionCombo.m_hWnd != nullptr ? divisionCombo.GetCurSel() : CB_ERR;
  if (selected == CB_ERR) return {};
  CString text;
  divisionCombo.GetLBText(selected, text);
  return static_cast<LPCSTR>(text);
}

int CRouteEditDlg::ApplyEdit(int kind, const char* typed) {
  UpdateData(TRUE);
  const std::string settings = GetSettingsPath();
  if (kind == 6) {
    // The ducts are divided again by the division chosen or typed (until then, by the route's own); it is
    // remembered.
    if (const std::string division = ChosenText(divisionCombo, typed);
        !division.empty() && division != Route.DivisionText) {
      if (const qor::OutsideReading read = qor::route::ReadEditorDivision(division); !read.taken()) {
        ShowResMessage(m_hWnd, read.beyondDrawing ? kSizeNotDrawn : kSizeNotPositive, MB_ICONEXCLAMATION,
                       division.c_str());
        if (const int entry = divisionCombo.FindStringExact(-1, division.c_str()); entry >= 0) {
          divisionCombo.DeleteString(entry);
        }
        return 0;
      }
      Route.DivisionText = division;
      const int index = typed != nullptr ? divisionCombo.FindStringExact(-1, typed) : CB_ERR;
      if (index >= 0) divisionCombo.SetCurSel(index);
      if (!settings.empty()) {
        // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
        static_cast<void>(WritePrivateProfileStringA(kSection, MakeRouteIniKey("LAST_DIVIDE").c_str(),
                                                     division.c_str(), settings.c_str()));
      }
      lostSections = Derive();
      ShowDerivedRoute();
    }
    return 0;
  }
  if (kind == 7) {
    // The layer key goes to the layer combo's own history, which the editor and the route dialog load.
    settingsStoreIni store;
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    if (!settings.empty() && store.Open(settings.c_str(), kSection)) {
      // A history list is a convenience: one not kept loses no result.
      static_cast<void>(layerCombo.SaveHistory(store, app == nullptr || app->KindIsV ? "LAYERV" : "LAYERT", true));
    }
    return 0;
  }
  if (kind < 0 || kind > 2) return 0;
  // A size is checked before it changes anything: it must be one its declaration takes.
  const std::string size = ChosenText(SizeCombo(kind), typed);
  if (size.empty() || size == LoadResString(kDifferentSizes)) {
    addStep = 0;
    return 0;
  }
  if (const qor::OutsideReading read = qor::route::ReadEditorSize(kind, size); !read.taken()) {
    RefuseSize(read.beyondDrawing ? kSizeNotDrawn : kSizeNotPositive, kind, size);
    return 0;
  }
  if (typed != nullptr) {
    const int index = SizeCombo(kind).FindStringExact(-1, typed);
    if (index >= 0) SizeCombo(kind).SetCurSel(index);
  }
  // The picked sections the size measures: a diameter the round ones, a width or height the rectangular ones.
  std::vector<RouteSegment*> sections;
  for (const std::int32_t k : selection) {
    RouteSegment* section = Route.Sections.GetAt(k);
    if (section == nullptr) continue;
    const bool rectangular = section->Dimensions->PipeType == RouteDimensions::kRectangular;
    if (rectangular == (kind != 0)) sections.push_back(section);
  }
  if (sections.empty()) return 0;

  UndoStep step{CaptureSizes(), selection};
  for (RouteSegment* section : sections) {
    section->TakeSize(kind, size);
    Route.SectionChanged(*section);
    Route.PropagateSegmentDims(*section);
  }
  Route.UpdateSectionValues();
  const std::vector<bool> before = lostSections;
  std::vector<bool> lost = Derive();
  // With the size a part no longer fits where it stood: the route stays as it was, and the user is told why.
  bool refused = false;
  bool outsideParts = false;
  for (std::size_t k = 0; k < lost.size(); ++k) {
    const bool newly = lost[k] && (k >= before.size() || !before[k]);
    refused = refused || newly;
    outsideParts = outsideParts || (newly && k < valuesRefused.size() && valuesRefused[k]);
  }
  if (refused) {
    RestoreSizes(step.sections);
    RefuseSize(outsideParts ? kSizeOutsideParts : kSizeLeavesNoLength, kind, size);
    return 0;
  }
  lostSections = std::move(lost);
  ShowDerivedRoute();
  if (!settings.empty()) {
    // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
    static_cast<void>(WritePrivateProfileStringA(kSection, MakeRouteIniKey(SizeKey(kind)).c_str(), size.c_str(),
                                                 settings.c_str()));
  }
  if (addStep == 1) {
    undoSteps.push_back(std::move(step));
    if (undoSteps.size() > kMaxUndoSteps) undoSteps.erase(undoSteps.begin());
    undoButton.EnableWindow(TRUE);
    char text[96];
    std::snprintf(text, sizeof text, "Steps for Undo: %zu (edit=%d, addItem=%d)", undoSteps.size(), kind, 1);
    undoText = text;
    addStep = 0;
    UpdateData(FALSE);
  }
  FillCombosFromSelection();
  return 0;
}

std::vector<CRouteEditDlg::SectionSizes> CRouteEditDlg::CaptureSizes() const {
  std::vector<SectionSizes> sizes;
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    const RouteSegment& section = *Route.Sections.GetAt(k);
    sizes.push_back({RouteDimensions(*section.Dimensions, true), section.DiameterByUser, section.WidthByUser,
                     section.HeightByUser});
  }
  return sizes;
}

void CRouteEditDlg::RestoreSizes(const std::vector<SectionSizes>& sizes) {
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    RouteSegment* section = Route.Sections.GetAt(static_cast<std::int32_t>(k));
    if (section == nullptr) continue;
    *section->Dimensions = RouteDimensions(sizes[k].dimensions, true);
    section->DiameterByUser = sizes[k].diameterByUser;
    section->WidthByUser = sizes[k].widthByUser;
    section->HeightByUser = sizes[k].heightByUser;
    Route.PropagateSegmentDims(*section);
  }
  Route.RouteChanged();
  Route.UpdateSectionValues();
  lostSections = Derive();
  ShowDerivedRoute();
}

void CRouteEditDlg::RefuseSize(UINT message, int kind, const std::string& size) {
  ShowResMessage(m_hWnd, message, MB_ICONEXCLAMATION, size.c_str());
  addStep = 0;
  // The box took the text into its history as it lost the focus: a refused size is not offered again.
  RouteNumberCombo& combo = SizeCombo(kind);
  if (const int entry = combo.FindStringExact(-1, size.c_str()); entry >= 0) combo.DeleteString(entry);
  // The size boxes show the picked sections' sizes again.
  FillCombosFromSelection();
}

void CRouteEditDlg::Undo() {
  if (undoSteps.empty()) return;
  UndoStep step = std::move(undoSteps.back());
  undoSteps.pop_back();
  for (const std::int32_t k : std::vector<std::int32_t>(selection)) MarkSection(k, false);
  selection = step.picked;
  currentSection = selection.size() == 1 ? selection[0] : -1;
  RestoreSizes(step.sections);
  undoText.Format("Steps for Undo: %zu", undoSteps.size());
  undoButton.EnableWindow(undoSteps.empty() ? FALSE : TRUE);
  FillCombosFromSelection();
  EnableSizeCombos();
  UpdateData(FALSE);
}

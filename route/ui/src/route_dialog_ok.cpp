// OK of the route dialog: the designed route leaves the dialog for the drawing.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "route/label_style.h"
#include "route/number_text.h"
#include "route/route_dialog.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "settings/settings_store_ini.h"

namespace {

// The linetype of a flexible duct's centre line.
constexpr UINT kFlexibleLinetype = 16;
bool IsPositiveSize(const std::string& size) { return qor::route::TextToDouble(size) > 0.0; }

}  // namespace

std::string CQorRouteV::SectionsWithoutSize() const {
  std::vector<bool> unsized(static_cast<std::size_t>(std::max<std::int32_t>(Route.Sections.GetSize(), 0)), false);
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    const RouteSegment* section = Route.Sections.GetAt(k);
    if (section == nullptr) continue;
    const bool sized = section->Dimensions->PipeType == RouteDimensions::kRectangular
                           ? IsPositiveSize(section->GetWidth(RouteSegment::kEffective)) &&
                                 IsPositiveSize(section->GetHeight(RouteSegment::kEffective))
                           : IsPositiveSize(section->GetDiameter(RouteSegment::kEffective));
    unsized[static_cast<std::size_t>(k)] = !sized;
  }
  return SectionNumbers(unsized);
}

std::string CQorRouteV::SectionsWithoutType() const {
  std::vector<bool> marked(static_cast<std::size_t>(std::max<std::int32_t>(Route.Sections.GetSize(), 0)), false);
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    const RouteSegment* section = Route.Sections.GetAt(k);
    marked[static_cast<std::size_t>(k)] = section != nullptr && section->Dimensions->PipeType < 0;
  }
  return SectionNumbers(marked);
}

std::string CQorRouteV::SectionsUncomputable() const {
  std::vector<bool> marked(static_cast<std::size_t>(std::max<std::int32_t>(Route.Sections.GetSize(), 0)), false);
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    const RouteSegment* section = Route.Sections.GetAt(k);
    marked[static_cast<std::size_t>(k)] = section != nullptr && section->Dimensions->Uncomputable;
  }
  return SectionNumbers(marked);
}

std::int32_t CQorRouteV::SectionsWithoutDucts() const {
  // The sections a duct covers, each counted once, gathered from the ducts: the note is shown at every pick, and
  // a route with few ducts costs as little however many sections it has.
  std::vector<std::int32_t> covered = NewDuctSections();
  std::sort(covered.begin(), covered.end());
  covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
  return std::max<std::int32_t>(Route.Sections.GetSize(), 0) - static_cast<std::int32_t>(covered.size());
}

std::vector<std::int32_t> CQorRouteV::NewDuctSections() const {
  std::vector<std::int32_t> sections;
  for (const NodeList* node = Route.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* object = dynamic_cast<const RouteObject*>(node);
    if (object == nullptr || object->Key < Route.AutoPositionCount) continue;
    if (object->Entity != nullptr && object->Entity->IsHidden()) continue;
    if (object->SegmentIndex >= 0 && object->SegmentIndex < Route.Sections.GetSize()) {
      sections.push_back(object->SegmentIndex);
    }
  }
  return sections;
}

void CQorRouteV::UpdateDuctNote() {
  CWnd* note = m_hWnd != nullptr ? GetDlgItem(kDuctNote) : nullptr;
  if (note == nullptr) return;
  const std::int32_t without = SectionsWithoutDucts();
  if (without == 0) {
    note->ShowWindow(SW_HIDE);
    return;
  }
  char count[64];
  std::snprintf(count, sizeof count, "%d of %d section%s", static_cast<int>(without),
                static_cast<int>(Route.Sections.GetSize()), Route.Sections.GetSize() == 1 ? "" : "s");
  const std::string text = qor::route::FormatResourceText(qor::route::ResourceText(kDuctNoteText), count);
  note->SetWindowText(text.c_str());
  note->ShowWindow(SW_SHOW);
}

void CQorRouteV::OnOK() {
  if (!UpdateData(TRUE)) return;
  Route.UpdateRouteValues();  // the labels and totals written below read them
  CString layer;
  if (LayerCombo.m_hWnd == nullptr || !LayerCombo.GetValue(&layer, nullptr) || layer.IsEmpty()) {
    if (LayerCombo.m_hWnd != nullptr) LayerCombo.SetFocus();
    return;
  }
  // A section without a duct type has no size of a family to write: OK writes nothing and names it.
  if (const std::string untyped = SectionsWithoutType(); !untyped.empty()) {
    ShowResMessage(m_hWnd, kSectionsWithoutType, MB_ICONEXCLAMATION, untyped.c_str());
    return;
  }
  // A route is written with the sizes its sections have: while one has none, OK writes nothing.
  const std::string unsized = SectionsWithoutSize();
  if (!unsized.empty()) {
    ShowResMessage(m_hWnd, kSectionsWithoutSize, MB_ICONEXCLAMATION, unsized.c_str());
    return;
  }
  // Nor with a calculation that gave no numbers: its figures would be written as sound.
  const std::string uncomputable = SectionsUncomputable();
  if (!uncomputable.empty()) {
    ShowResMessage(m_hWnd, kSectionsUncomputable, MB_ICONEXCLAMATION, uncomputable.c_str());
    return;
  }
  settingsStoreIni store;
  const std::string settings = GetSettingsPath();
  if (!settings.empty() && store.Open(settings.c_str(), "ROUTEV")) {
    // A history list is a convenience: one not kept loses no result.
    static_cast<void>(LayerCombo.SaveHistory(store, Route.KindIsV ? "LAYERV" : "LAYERT", true));
  }
  LayerCopy = static_cast<LPCSTR>(layer);

  // The stage makes the route again from its sections and the parts chosen, with its ducts, and writes it.
  const RouteDesign::FlexibleDuctStyle flexible{LayerKey, LoadResString(kFlexibleLinetype), DrawingScale};
  DeriveRoute(true);
  RouteStage::Writing writing;
  writing.partLayer = LayerCopy;
  writing.style = ReadLabelStyle(Route.Host, DrawingScale, Route.UnitsPerMetre(), Route.LayerName);
  writing.flexible = flexible;
  writing.sizeTexts = Route.DrawDim;
  // Every route is written with its axes, which keep its sections' values for an edit; a route that is only sized
  // (the command flag) without labels. The axes go to the layer of the application-layer combo, or the current
  // layer where it names none.
  writing.labels = !CommandFlag;
  CString axisLayer;
  if (AppLayerCombo.m_hWnd != nullptr) AppLayerCombo.GetWindowText(axisLayer);
  writing.axisLayer = axisLayer.IsEmpty() ? Route.LayerName : std::string(static_cast<LPCSTR>(axisLayer));
  if (!CommandFlag) LayerKey = static_cast<LPCSTR>(axisLayer);
  Stage().Write(writing);
  SavePlacement();
  EndDialog(IDOK);
  if (CommandFlag && !Route.DeletePline) {
    // The source axes go back as they were read (an empty suffix changes no layer).
    Route.RelayerEntities(&AxisEntities, nullptr);
  }
  if (const std::string lost = SectionNumbers(LostSections); !lost.empty()) {
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    ShowResMessage(app != nullptr ? app->HostWindow : nullptr, kFittingsToPlaceAgain, MB_ICONINFORMATION,
                   lost.c_str());
  }
  // A section whose family has no straight duct in the item database is written without ducts: the user is told
  // which part is missing, and where.
  std::string missing;
  for (const auto& [family, sections] : MissingStraightDucts) {
    if (!missing.empty()) missing += "; ";
    missing += family + " (section" + (std::count(sections.begin(), sections.end(), true) == 1 ? " " : "s ") +
               SectionNumbers(sections) + ")";
  }
  if (!missing.empty()) {
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    ShowResMessage(app != nullptr ? app->HostWindow : nullptr, kStraightDuctMissing, MB_ICONWARNING,
                   missing.c_str());
  }
}

void CQorRouteV::DeriveRoute(bool withDucts) {
  // Placing the parts repaints the preview, which derives a stale route: it is not stale from here on.
  partsStale_ = false;
  RouteStage stage = Stage();
  const RouteStage::Derived derived = stage.Derive(stage.ChoicesOfParts(), withDucts);
  if (withDucts) MissingStraightDucts = stage.MissingStraightDucts;
  // The sections that lost parts, with those that lost some before.
  if (LostSections.size() < derived.sectionsLosingParts.size()) {
    LostSections.resize(derived.sectionsLosingParts.size(), false);
  }
  for (std::size_t k = 0; k < derived.sectionsLosingParts.size(); ++k) {
    if (derived.sectionsLosingParts[k]) LostSections[k] = true;
  }
}

void CQorRouteV::DeriveIfStale() {
  if (partsStale_) DeriveRoute(false);
}

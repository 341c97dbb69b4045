// The route dialog's pages: the tabs and their pages, OK's state, filling the pages from the selection, the flow
// sense, the label settings and the room pick.
#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <strings.h>

#include "controls/combo_list.h"
#include "host_api/decimal_text.h"
#include "page_controls.h"
#include "route/desc_dialog.h"
#include "route/route_dialog.h"
#include "route/route_dialog_values.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_segment.h"
#include "route/tab_dim.h"
#include "route/tab_loss.h"
#include "route/tab_q.h"
#include "win/message_box.h"
#include "win/resource.h"

using qor::route::EnableItem;
using qor::route::SelectOrInsert;
using qor::route::SetItemText;

namespace {

// The distinct values of a field over some sections.
class Distinct {
 public:
  // An empty string counts as a value of its own, so a section without a value beside one with a
  // value makes two distinct values and shows the no-choice entry.
  void Add(const std::string& value) { values_.insert(value); }
  bool Empty() const { return values_.empty(); }
  bool Single() const { return values_.size() == 1; }
  // Needs a value in the set: on an empty set it would dereference the end iterator. Callers ask
  // Single() first.
  const std::string& First() const { return *values_.begin(); }
  // One value: the combo shows it (an empty value as an empty combo: a section without it must not seem to have
  // the value shown before, which choosing again would then not give it); more: the no-choice entry; none: the
  // combo stays.
  void ShowIn(CQorRouteV& dialog, CComboBox& combo, CString& text) const {
    if (Single()) {
      if (First().empty()) {
        combo.SetCurSel(-1);
      } else {
        SelectOrInsert(combo, First());
      }
      // The page's text member is kept in step with the combo, because PageValue later gives that
      // member back when a typed value is refused.
      text = First().c_str();
    } else if (!Empty()) {
      dialog.SelectNoChoice(combo, &text);
    }
  }

 private:
  // Values are compared as text, not as numbers: 200, 200 and 300 give two entries, but "200" and
  // "200.0" would also count as two.
  std::set<std::string> values_;
};

// Keys are matched without regard to case, so last_width finds LAST_WIDTH.
bool SameKey(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

}  // namespace

// Null for a page that has not been created and for an index outside the three, including the -1
// that CurrentTab holds after DestroyPages; callers test for it.
CPropertyPage* CQorRouteV::Page(int index) const {
  switch (index) {
    case kPageQ: return PageQ.get();
    case kPageDim: return PageDim.get();
    case kPageLoss: return PageLoss.get();
    default: return nullptr;
  }
}

// The tab is appended at the end. The tab handlers pass the selected tab's position to ShowPage as
// the page index, so tabs must be inserted in the order of the page indices; the dimensions-only
// route, whose single tab breaks this, is handled apart there.
bool CQorRouteV::InsertTab(int index) {
  if (TabControl.m_hWnd == nullptr || index < kPageQ || index > kPageLoss) return false;
  std::string title;
  // The lone dimensions tab takes its title from the caption of the page's own dialog template; if
  // the template is not found, the title stays empty.
  if (index == kPageDim && Route.DimensionsOnly) {
    const qor::res::DialogTemplate* page =
        qor::win::FindDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(CTabDim::kTemplateId));
    if (page != nullptr) title = page->caption;
  } else {
    // The title strings have consecutive resource ids in the order of the page indices.
    title = LoadResString(kFirstTabTitle + static_cast<UINT>(index));
  }
  TabControl.InsertItem(TabControl.GetItemCount(), title.c_str());
  return CreateTabPage(index);
}

// Can be called again for an existing page: the object is made only if there is none and the
// window only if it has no handle. The Dialog pointer is set before the window is created, so
// message handlers that run during creation already find it.
bool CQorRouteV::CreateTabPage(int index) {
  switch (index) {
    case kPageQ:
      if (!PageQ) PageQ = std::make_unique<CTabQ>();
      PageQ->Dialog = this;
      break;
    case kPageDim:
      if (!PageDim) PageDim = std::make_unique<CTabDim>();
      PageDim->Dialog = this;
      break;
    case kPageLoss:
      if (!PageLoss) PageLoss = std::make_unique<CTabLoss>();
      PageLoss->Dialog = this;
      break;
    default:
      return false;
  }
  CPropertyPage* page = Page(index);
  // A page whose window could not be made is dropped again, since other methods take a non-null
  // pointer as a sign that the page was created.
  if (page->m_hWnd == nullptr && !PlacePage(*page)) {
    if (index == kPageQ) PageQ.reset();
    if (index == kPageDim) PageDim.reset();
    if (index == kPageLoss) PageLoss.reset();
    return false;
  }
  if (index == kPageQ) PageQ->Created = true;
  return true;
}

// Serves both to create a page and to move an existing one into the tab control's area, which is
// how PlacePages uses it. Without a tab control the page is created and left where it is.
bool CQorRouteV::PlacePage(CPropertyPage& page) {
  if (page.m_hWnd == nullptr && !page.Create(this)) return false;
  // The page sits inside the tab, which already carries its title, so it loses its own caption bar
  // before it is measured into place.
  page.ModifyStyle(WS_CAPTION, 0);
  if (TabControl.m_hWnd == nullptr) return true;
  CRect area;
  TabControl.GetWindowRect(&area);
  // GetWindowRect gives screen coordinates, but the page is a child of the dialog and is moved in
  // the dialog's client coordinates. AdjustRect with FALSE then shrinks the control's rectangle to
  // the area below the tabs.
  ScreenToClient(&area);
  TabControl.AdjustRect(FALSE, &area);
  page.MoveWindow(&area);
  return true;
}

void CQorRouteV::ShowPage(int index) {
  // Also catches the -1 that GetCurSel returns when no tab is selected; the page shown then stays.
  if (index < kPageQ || index > kPageLoss) return;
  // A value typed into the page left is handed on while that page is still the current one: its box loses the focus
  // first, as when the tab is clicked (a temperature typed and the tab changed by the keyboard is not dropped).
  if (CPropertyPage* left = Page(CurrentTab); index != CurrentTab && left != nullptr && left->m_hWnd != nullptr) {
    if (CWnd* focus = CWnd::GetFocus(); focus != nullptr && left->IsChild(focus) && TabControl.m_hWnd != nullptr) {
      TabControl.SetFocus();
    }
  }
  // Set before the page is shown and before ShowLossTotals below, which compares CurrentTab with
  // the loss page and would otherwise put the totals off again.
  CurrentTab = index;
  for (int k = kPageQ; k <= kPageLoss; ++k) {
    CPropertyPage* page = Page(k);
    if (page != nullptr && page->m_hWnd != nullptr && k != index) page->ShowWindow(SW_HIDE);
  }
  if (CPropertyPage* page = Page(index); page != nullptr && page->m_hWnd != nullptr) page->ShowWindow(SW_SHOW);
  // Totals that were asked for while another page was in front are worked out now, for the section
  // remembered at that time.
  if (index == kPageLoss && lossTotalsWaiting_) ShowLossTotals(Route.Sections.GetAt(lossTotalsSection_));
}

void CQorRouteV::OnTabSelChange(NMHDR*, LRESULT* result) {
  // A dimensions-only route has the dimensions page alone, on the first tab.
  ShowPage(Route.DimensionsOnly ? kPageDim : TabControl.GetCurSel());
  if (result != nullptr) *result = 0;
}

void CQorRouteV::PlacePages() {
  if (TabControl.m_hWnd == nullptr) return;
  for (int k = kPageQ; k <= kPageLoss; ++k) {
    if (CPropertyPage* page = Page(k); page != nullptr && page->m_hWnd != nullptr) PlacePage(*page);
  }
  ShowPage(Route.DimensionsOnly ? kPageDim : TabControl.GetCurSel());
}

// The windows are destroyed while their page objects still exist, and only then are the objects
// freed. With CurrentTab at -1 the next ShowPage finds no page to take the focus from.
void CQorRouteV::DestroyPages() {
  for (int k = kPageQ; k <= kPageLoss; ++k) {
    if (CPropertyPage* page = Page(k); page != nullptr && page->m_hWnd != nullptr) page->DestroyWindow();
  }
  PageQ.reset();
  PageDim.reset();
  PageLoss.reset();
  CurrentTab = -1;
}

// Only the first page is made here; for a full route UpdateOkState adds the other two once the
// flows are complete. A tab control that already has tabs is left as it is. False means that the
// dialog has been ended.
bool CQorRouteV::LoadPages() {
  const int first = Route.DimensionsOnly ? kPageDim : kPageQ;
  if (TabControl.m_hWnd != nullptr && TabControl.GetItemCount() == 0 && !InsertTab(first)) {
    ShowMessageBox(m_hWnd, kPagesFailed, MB_ICONERROR);
    EndDialog(IDCANCEL);
    // The command ends its change bracket after this: the entities read for the route go back as on Cancel.
    Route.RelayerEntities(&AxisEntities, nullptr);
    Route.RelayerEntities(&RouteEntities, nullptr);
    return false;
  }
  TabControl.SetCurSel(0);
  ShowPage(first);
  return true;
}

// The names are added only once. Their order must be that of Route.SystemIndex, because the
// combo's position is used as that index here and in OnRouteKindChange.
void CQorRouteV::FillFlowSenseCombo() {
  if (SystemCombo.m_hWnd == nullptr) return;
  if (SystemCombo.GetCount() == 0) {
    for (UINT name : kFlowSenseNames) SystemCombo.AddString(LoadResString(name));
  }
  SystemCombo.SetCurSel(Route.SystemIndex);
}

// Called after each change of a section, so it avoids walking all the air records while one is
// known to lack its flow. It also brings in the dimension and loss pages the first time that no
// record lacks one.
void CQorRouteV::UpdateOkState() {
  // A record lacks its flow when it has no method or when its flow is exactly zero. A node that is
  // not an air record is never counted as missing.
  const auto missing = [](const NodeList* node) {
    const auto* air = dynamic_cast<const RouteAirData*>(node);
    return air != nullptr && (air->FlowMethod == RouteAirData::kNoMethod || air->Flow() == 0.0);
  };
  // From the record missing its flow the last time to the end, then from the start up to it: the first one missing
  // its flow stops the walk, and is where the next one starts.
  const NodeList* start = missingFlow_ != nullptr ? missingFlow_ : Route.ObjectLists.AirData.GetHead();
  missingFlow_ = nullptr;
  for (const NodeList* node = start; node != nullptr && missingFlow_ == nullptr; node = node->GetNext()) {
    if (missing(node)) missingFlow_ = node;
  }
  for (const NodeList* node = Route.ObjectLists.AirData.GetHead(); node != start && missingFlow_ == nullptr;
       node = node->GetNext()) {
    if (missing(node)) missingFlow_ = node;
  }
  // An empty list also counts as complete, since neither loop finds a record.
  const bool complete = missingFlow_ == nullptr;
  // The test of PageDim keeps the tabs from being inserted twice. Once made they stay, even if a
  // flow goes missing later; only the buttons below follow the current state. A dimensions-only
  // route has PageDim from LoadPages and does not come in here.
  if (complete && !PageDim) {
    InsertTab(kPageDim);
    InsertTab(kPageLoss);
    TabControl.SetCurSel(0);
    ShowPage(kPageQ);
  }
  EnableItem(*this, IDOK, complete);
  EnableItem(*this, kTableButton, complete);
  if (PageDim && PageDim->m_hWnd != nullptr) {
    // The fitting positions can be asked for only while the route has no objects yet.
    EnableItem(*PageDim, CTabDim::kFittingPositions, complete && Route.ObjectLists.Objects.GetCount() == 0);
  }
}

// The no-choice entry is added to the list only when it is first needed; TakeComboSelection
// removes it again once a real value is chosen.
void CQorRouteV::SelectNoChoice(CComboBox& combo, CString* text) {
  int index = qor::controls::FindEntryExact(combo, NoChoiceText.c_str());
  if (index < 0) index = combo.AddString(NoChoiceText.c_str());
  combo.SetCurSel(index);
  if (text != nullptr) *text = NoChoiceText.c_str();
}

// Returns 0 while the no-choice entry is still selected, which tells the caller that there is no
// value to apply; -1 when the list has no such entry; otherwise what DeleteString returns, the
// number of entries left. The text is read before the deletion changes the list.
int CQorRouteV::TakeComboSelection(CComboBox& combo, CString& text) {
  text = qor::route::SelectedText(combo).c_str();
  if (text == NoChoiceText.c_str()) return 0;
  const int index = qor::controls::FindEntryExact(combo, NoChoiceText.c_str());
  return index < 0 ? -1 : combo.DeleteString(index);
}

// Gathers the distinct methods and values over the selected sections, then shows common values as
// such and differing ones as the no-choice entry. Fields of a method that no selected section uses
// are not collected, so their combos keep what they show.
void CQorRouteV::SelectionToPageQ() {
  if (!PageQ || PageQ->m_hWnd == nullptr) return;
  Distinct methods;
  Distinct rooms[3];
  Distinct persons[2];
  Distinct ownFlows;
  int mask = 0;
  int common = RouteAirData::kNoMethod;
  for (std::int32_t index : SelectedSections) {
    const RouteSegment* section = Route.Sections.GetAt(index);
    // Sections with a continued flow take no part, just as ApplyFlowMethod gives them no method.
    if (section == nullptr || !section->Air || section->Air->FlowMethod == RouteAirData::kContinued) continue;
    // A section without a method takes the one the page shows when a value is typed for it: it does not differ.
    if (section->Air->FlowMethod == RouteAirData::kNoMethod && SelectedSections.size() > 1) continue;
    const RouteAirData& air = *section->Air.Get();
    methods.Add(std::to_string(air.FlowMethod));
    common = air.FlowMethod;
    // One bit for each method: method 0 sets 1, method 1 sets 2. The range test keeps a negative
    // method from being used as a shift count.
    if (air.FlowMethod >= 0 && air.FlowMethod <= RouteAirData::kOwnFlow) mask |= 1 << air.FlowMethod;
    switch (air.FlowMethod) {
      case RouteAirData::kRoom:
        rooms[0].Add(air.GetRoomArea());
        rooms[1].Add(air.GetRoomHeight());
        rooms[2].Add(air.GetAirChanges());
        break;
      case RouteAirData::kPersons:
        persons[0].Add(air.GetPersons());
        persons[1].Add(air.GetFlowPerPerson());
        break;
      case RouteAirData::kOwnFlow:
        ownFlows.Add(air.GetOwnFlow());
        break;
      default:
        break;
    }
  }
  if (methods.Empty()) return;
  CTabQ& page = *PageQ;
  // If the only method is a negative one, neither branch runs and the page keeps the method it
  // shows, which TakeShownFlowMethod can then give to the section.
  if (methods.Single() && common >= 0) {
    page.MethodIndex = common;
    page.MethodCombo.SetCurSel(common);
    CString text;
    // Called only to remove the no-choice entry; the text is not used. It must follow SetCurSel,
    // since it deletes nothing while that entry is the selected one.
    TakeComboSelection(page.MethodCombo, text);
  } else if (!methods.Single()) {
    page.MethodIndex = CTabQ::kMixedMethods;
    SelectNoChoice(page.MethodCombo, nullptr);
  }
  rooms[0].ShowIn(*this, page.RoomAreaCombo, page.RoomAText);
  rooms[1].ShowIn(*this, page.RoomHeightCombo, page.RoomHText);
  rooms[2].ShowIn(*this, page.AirChangesCombo, page.AirChangesText);
  persons[0].ShowIn(*this, page.PersonsCombo, page.PersonsText);
  persons[1].ShowIn(*this, page.PersonFlowCombo, page.PersonFlowText);
  if (ownFlows.Single()) {
    page.OwnFlowText = ownFlows.First().c_str();
  } else if (!ownFlows.Empty()) {
    page.OwnFlowText = NoChoiceText.c_str();
  }
  if (!ownFlows.Empty()) page.OwnFlowEdit.SetWindowText(page.OwnFlowText);
  TypeRowsToPageQ();
  page.EnableMethodControls(methods.Single() ? mask : page.MethodFlags());
}

// Works in two ways. A dimensions-only route collects the chosen sizes by the shape of each
// section; a full route collects the fixed side of each section and only the size that this side
// gives.
void CQorRouteV::SelectionToPageDim() {
  if (!PageDim || PageDim->m_hWnd == nullptr) return;
  CTabDim& page = *PageDim;
  Distinct sides;
  Distinct widths;
  Distinct heights;
  Distinct diameters;
  int pipeMask = 0;
  int sideFlags = 0;
  int counted = 0;
  for (std::int32_t index : SelectedSections) {
    const RouteSegment* section = Route.Sections.GetAt(index);
    if (section == nullptr) continue;
    ++counted;
    const RouteDimensions& dimensions = *section->Dimensions;
    // Bit 1 stands for rectangular sections and bit 2 for all others, so a mixed selection gives 3
    // and a selection of one shape gives 1 or 2.
    pipeMask |= dimensions.PipeType == RouteDimensions::kRectangular ? 1 : 2;
    if (Route.DimensionsOnly) {
      if (dimensions.PipeType == RouteDimensions::kRectangular) {
        widths.Add(section->GetWidth(RouteDimensions::kChosen));
        heights.Add(section->GetHeight(RouteDimensions::kChosen));
      } else {
        diameters.Add(section->GetDiameter(RouteDimensions::kChosen));
      }
      continue;
    }
    sides.Add(std::to_string(dimensions.FixedSide));
    if (dimensions.FixedSide >= 0 && dimensions.FixedSide <= 2) sideFlags |= 1 << dimensions.FixedSide;
    // A width is taken only from sections whose width is given. With one section fixed by its
    // width of 400 and one by its height of 200, the width combo shows 400 and the height combo
    // 200, while the side combo shows the no-choice entry.
    if (dimensions.FixedSide == RouteDimensions::kWidthGiven) widths.Add(section->GetWidth(RouteSegment::kEffective));
    if (dimensions.FixedSide == RouteDimensions::kHeightGiven) heights.Add(section->GetHeight(RouteSegment::kEffective));
  }
  if (counted == 0) return;
  widths.ShowIn(*this, page.WidthCombo, page.WidthText);
  heights.ShowIn(*this, page.HeightCombo, page.HeightText);
  if (Route.DimensionsOnly) {
    diameters.ShowIn(*this, page.DiameterCombo, page.DiamText);
    page.ShowSideControls(true, pipeMask);
    return;
  }
  if (sides.Single()) {
    // The side went into the set as text through std::to_string, so std::stoi always gets a whole
    // number back. A negative side is kept in FixedSide but selects nothing in the combo.
    page.FixedSide = std::stoi(sides.First());
    if (page.FixedSide >= 0) page.SideCombo.SetCurSel(page.FixedSide);
  } else {
    page.FixedSide = CTabDim::kMixedSides;
    SelectNoChoice(page.SideCombo, nullptr);
  }
  // These fields belong to a single section. With several selected, the text replaces what
  // SectionToPage wrote for one of them, so this has to run after it, as ShowSelectionInPages
  // does.
  if (counted > 1) {
    for (int id : {CTabDim::kVelocity, CTabDim::kHydraulicDiameter, CTabDim::kComputedWidth,
                   CTabDim::kComputedHeight, CTabDim::kComputedDiameter}) {
      SetItemText(page, id, NoChoiceText.c_str());
    }
  }
  page.ShowSideControls(false, sideFlags);
}

void CQorRouteV::SelectionToPageLoss() {
  if (!PageLoss || PageLoss->m_hWnd == nullptr) return;
  CTabLoss& page = *PageLoss;
  Distinct roughness;
  Distinct lossPerMetre;
  for (std::int32_t index : SelectedSections) {
    if (const RouteSegment* section = Route.Sections.GetAt(index)) {
      roughness.Add(section->GetRoughness());
      lossPerMetre.Add(section->GetLossPerMetre());
    }
  }
  roughness.ShowIn(*this, page.RoughnessCombo, page.RoughText);
  if (lossPerMetre.Single()) SetItemText(page, RouteLossPage::kLossPerMetre, lossPerMetre.First().c_str());
  if (SelectedSections.size() > 1) {
    for (int id : {RouteLossPage::kViscosity, RouteLossPage::kReynolds, RouteLossPage::kLambda,
                   RouteLossPage::kLambdaCorrected}) {
      SetItemText(page, id, NoChoiceText.c_str());
    }
    // The loss per metre is the one result that may still be shown for several sections, as long
    // as it is the same in all of them.
    if (!lossPerMetre.Single()) SetItemText(page, RouteLossPage::kLossPerMetre, NoChoiceText.c_str());
  }
}

// The route's values are brought up to date even when the page is absent or hidden; only the
// writing into the controls depends on the page being in front and the section being selected.
void CQorRouteV::SectionToPage(RouteSegment& section) {
  // The route model works out the section's values; the page only shows them.
  Route.SectionChanged(section);
  Route.UpdateSectionValues();
  if (Route.DimensionsOnly || !PageDim || PageDim->m_hWnd == nullptr) return;
  CTabDim& page = *PageDim;
  if (CurrentTab != kPageDim) return;
  const bool selected =
      std::find(SelectedSections.begin(), SelectedSections.end(), section.Index) != SelectedSections.end();
  if (selected) {
    SetItemText(page, CTabDim::kComputedWidth, section.GetWidth(0).c_str());
    SetItemText(page, CTabDim::kComputedHeight, section.GetHeight(0).c_str());
    SetItemText(page, CTabDim::kComputedDiameter, section.GetDiameter(0).c_str());
    page.StdWidthText = section.GetWidth(RouteDimensions::kChosen).c_str();
    page.StdHeightText = section.GetHeight(RouteDimensions::kChosen).c_str();
    page.StdDiamText = section.GetDiameter(RouteDimensions::kChosen).c_str();
    page.StdWidthEdit.SetWindowText(page.StdWidthText);
    page.StdHeightEdit.SetWindowText(page.StdHeightText);
    page.StdDiameterEdit.SetWindowText(page.StdDiamText);
  }
  page.UpdateData(FALSE);
}

// The flow and the fixed side are handed to the pages before SectionToPage recalculates and shows
// the sizes; OK's state comes last, when the flow is settled. A dimensions-only route skips all of
// this, including UpdateOkState.
void CQorRouteV::RefreshSectionInPages(RouteSegment& section) {
  if (Route.DimensionsOnly) return;
  if (PageQ && PageQ->m_hWnd != nullptr) PageQ->ShowFlow(section);
  if (PageDim && PageDim->m_hWnd != nullptr) PageDim->SyncSectionSide(section);
  SectionToPage(section);
  UpdateOkState();
}

// The current section goes last, because each selected section writes to the same fields and the
// last one stays visible. With four sections and current section 1 the order is 0, 2, 3, 1.
void CQorRouteV::SectionsToPages() {
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    if (k == CurrentSection) continue;
    SectionToPage(*Route.Sections.GetAt(k));
  }
  RouteSegment* current = Route.Sections.GetAt(CurrentSection);
  if (current != nullptr) SectionToPage(*current);
  ShowLossTotals(current);
}

// The route's totals are worked out only while the loss page is in front. Otherwise just the
// section values are updated and the request is remembered, by section index and not by pointer,
// with -1 for none; ShowPage makes it good later.
void CQorRouteV::ShowLossTotals(RouteSegment* section) {
  if (LossPage() == nullptr || CurrentTab != kPageLoss) {
    Route.UpdateSectionValues();
    lossTotalsWaiting_ = LossPage() != nullptr;
    lossTotalsSection_ = section != nullptr ? section->Index : -1;
    return;
  }
  lossTotalsWaiting_ = false;
  Route.UpdateRouteValues();
  Route.FillLossTotals(section);
}

// The last section selected is shown first with its own values; the three SelectionToPage calls
// then overwrite the fields in which the selected sections differ. In the other order the single
// section's values would hide the no-choice entries.
void CQorRouteV::ShowSelectionInPages() {
  if (PickMode != 0 || Route.RouteInvalid || SelectedSections.empty()) return;
  RouteSegment* shown = Route.Sections.GetAt(SelectedSections.back());
  if (shown == nullptr) return;
  ShowSectionType(*shown);
  RefreshSectionInPages(*shown);
  SelectionToPageQ();
  SelectionToPageDim();
  SelectionToPageLoss();
  ShowLossTotals(shown);
}

// The entries are matched by the pipe type stored as their item data, not by their text; -1 when
// no entry has the section's type.
int CQorRouteV::FindTypeEntry(const RouteSegment& section) const {
  for (int k = 0; k < TypeCombo.GetCount(); ++k) {
    if (static_cast<std::int32_t>(TypeCombo.GetItemData(k)) == section.Dimensions->PipeType) return k;
  }
  return -1;
}

void CQorRouteV::ApplyFlowMethod(int method) {
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(WriteRouteSetting("LAST_QBY", std::to_string(method).c_str()));
  for (std::int32_t index : SelectedSections) {
    RouteSegment* section = Route.Sections.GetAt(index);
    if (section == nullptr || !section->Air || section->Air->FlowMethod == RouteAirData::kContinued) continue;
    section->SetFlowMethod(Route.SystemIndex, method);
    RefreshSectionInPages(*section);
  }
  RepaintPreview();
}

// Fills in only a section that has no method yet, so a method already chosen is never replaced. A
// page index outside kRoom to kOwnFlow changes nothing.
void CQorRouteV::TakeShownFlowMethod(RouteSegment& section) {
  if (!section.Air || section.Air->FlowMethod != RouteAirData::kNoMethod || !PageQ) return;
  const int shown = PageQ->MethodIndex;
  if (shown >= RouteAirData::kRoom && shown <= RouteAirData::kOwnFlow) section.Air->FlowMethod = shown;
}

void CQorRouteV::ApplyPageDefaults() {
  if (!PageDim) return;
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    RouteSegment& section = *Route.Sections.GetAt(k);
    if (Route.DimensionsOnly) {
      PageDim->ApplyToSection(section);
    } else {
      section.Dimensions->FixedSide =
          section.Dimensions->PipeType == RouteDimensions::kRectangular ? Route.LastAorB : 2;
      if (section.Dimensions->FixedSide == RouteDimensions::kWidthGiven) ApplyComboValue(PageDim->WidthCombo, &section, "LAST_WIDTH", nullptr);
      if (section.Dimensions->FixedSide == RouteDimensions::kHeightGiven) {
        ApplyComboValue(PageDim->HeightCombo, &section, "LAST_HEIGHT", nullptr);
      }
      if (section.Dimensions->FixedSide == RouteDimensions::kDiameterGiven)
        section.ApplyDimensionText(Route.LastW, RouteDimensions::kComputed);
    }
    section.SetRoughness(Route.LastRough.c_str());
  }
  // The route is recalculated once after all sections have their values, not once for each
  // section.
  Route.RouteChanged();
  Route.UpdateSectionValues();
  RepaintPreview();
}

// Appends to the caller's list each run that contains the current section, and adds nothing when
// the route does not pass its checks. The list is not cleared first.
void CQorRouteV::CollectRunsOfCurrent(std::vector<std::vector<std::int32_t>>& runs) {
  const bool invalid = Route.RouteInvalid;
  const bool passed = Route.CheckRouteGeometry(false) == 1 && !Route.RouteInvalid && Route.CheckSegments() == 1;
  // The checks are only a trial here, so the route's own invalid mark is put back whatever they
  // found. The groups are read after the checks have passed.
  Route.RouteInvalid = invalid;
  if (!passed) return;
  for (const std::vector<std::int32_t>& run : Route.SectionGroups) {
    if (std::find(run.begin(), run.end(), CurrentSection) != run.end()) runs.push_back(run);
  }
}

// The last accepted text for a key, taken from the page's member or, for values the dialog keeps
// itself, from the route. An unknown key and a page not yet created both give an empty text.
CString CQorRouteV::PageValue(const char* key) const {
  const struct {
    const char* key;
    const CString* text;
  } pageTexts[] = {{"LAST_WIDTH", PageDim ? &PageDim->WidthText : nullptr},
                   {"LAST_HEIGHT", PageDim ? &PageDim->HeightText : nullptr},
                   {"LAST_DIAM", PageDim ? &PageDim->DiamText : nullptr},
                   {"LAST_ROUGH", PageLoss ? &PageLoss->RoughText : nullptr},
                   {"LAST_ROOMA", PageQ ? &PageQ->RoomAText : nullptr},
                   {"LAST_ROOMH", PageQ ? &PageQ->RoomHText : nullptr},
                   {"LAST_NEXCH", PageQ ? &PageQ->AirChangesText : nullptr},
                   {"LAST_NPERSON", PageQ ? &PageQ->PersonsText : nullptr},
                   {"LAST_QPERSON", PageQ ? &PageQ->PersonFlowText : nullptr}};
  for (const auto& entry : pageTexts) {
    if (SameKey(key, entry.key)) return entry.text != nullptr ? *entry.text : CString();
  }
  const struct {
    const char* key;
    const std::string& text;
  } dialogTexts[] = {
      {"LAST_W", Route.LastW}, {"LAST_T", Route.LastT}, {"LAST_RO", Route.LastRo}, {"LAST_OWNQ", Route.LastOwnQ}};
  for (const auto& entry : dialogTexts) {
    if (SameKey(key, entry.key)) return entry.text.c_str();
  }
  return CString();
}

namespace {

// The remembered text back into the control: a combo selects an equal entry (else takes the text), any other
// control takes the text.
void PutBack(CWnd& control, const CString& text) {
  if (auto* combo = dynamic_cast<CComboBox*>(&control)) {
    const int index = qor::controls::FindEntryExact(*combo, text);
    if (index >= 0) {
      combo->SetCurSel(index);
      return;
    }
  }
  if (control.m_hWnd != nullptr) control.SetWindowText(text);
}

struct Rejection {
  const char* key;
  UINT message;
};

// What a number of the key must be when the number lies outside it (the box's declaration, DialogBoxValue); null
// inside it and for a key that measures nothing.
std::string MissedDomain(const char* key, const std::string& text) {
  const qor::OutsideValue* declared = DialogBoxValue(key);
  if (declared == nullptr) return {};
  const qor::OutsideReading read = qor::ReadOutside(*declared, text, kBoxMillimetreMetres);
  return read.taken() ? std::string() : read.Domain();
}

}  // namespace

// Returns false once the value has been refused and the old one put back, and true for a key
// outside the table, in which case the control is untouched and no message appears.
bool CQorRouteV::RejectLastValue(CWnd& control, const char* key) {
  static constexpr Rejection kRejections[] = {
      {"LAST_WIDTH", 79}, {"LAST_HEIGHT", 81}, {"LAST_DIAM", 83},    {"LAST_ROUGH", 71},
      {"LAST_ROOMA", 73}, {"LAST_ROOMH", 74},  {"LAST_NEXCH", 75},   {"LAST_NPERSON", 76},
      {"LAST_QPERSON", 77}, {"LAST_W", 72},    {"LAST_T", 69},       {"LAST_RO", 70}};
  for (const Rejection& rejection : kRejections) {
    if (!SameKey(key, rejection.key)) continue;
    // The old text is back before the message box opens: the box takes the focus, and a focus
    // handler running then should not meet the refused text again.
    PutBack(control, PageValue(key));
    ShowMessage(rejection.message, MB_ICONWARNING);
    return false;
  }
  return true;
}

CString CQorRouteV::EditValue(const char* key) const {
  if (SameKey(key, "LAST_OWNQ")) return PageQ ? PageQ->OwnFlowText : CString(Route.LastOwnQ.c_str());
  // Only LAST_LOSS1 to LAST_LOSS5 are accepted: LAST_LOSS3 gives index 2. For a bare LAST_LOSS the
  // character read is the terminator, which makes the number negative, so key[10] is never read
  // past the end. LAST_LOSS12 fails the test for the end of the key.
  if (strncasecmp(key, "LAST_LOSS", 9) == 0) {
    const std::string* losses[] = {&Route.LastLoss1, &Route.LastLoss2, &Route.LastLoss3, &Route.LastLoss4,
                                   &Route.LastLoss5};
    const int number = key[9] - '1';
    return number >= 0 && number < 5 && key[10] == '\0' ? CString(losses[number]->c_str()) : CString();
  }
  if (!PageDim) return CString();
  // Every key other than the width and the height ends up at the diameter, so a new key needs its
  // own case above.
  return SameKey(key, "LAST_WIDTH")    ? PageDim->StdWidthText
         : SameKey(key, "LAST_HEIGHT") ? PageDim->StdHeightText
                                       : PageDim->StdDiamText;
}

// The counterpart of RejectLastValue for the edit boxes: the same keys stand here for the Std
// texts, which EditValue returns, and LAST_DIAM has a different message.
bool CQorRouteV::RejectLastSize(CWnd& control, const char* key) {
  static constexpr Rejection kRejections[] = {
      {"LAST_WIDTH", 79}, {"LAST_HEIGHT", 81}, {"LAST_DIAM", 84}, {"LAST_OWNQ", 78}};
  for (const Rejection& rejection : kRejections) {
    if (!SameKey(key, rejection.key)) continue;
    PutBack(control, EditValue(key));
    ShowMessage(rejection.message, MB_ICONWARNING);
    return false;
  }
  return true;
}

// Always false, so that a handler can return the result directly as its refusal.
bool CQorRouteV::RejectTypedText(CWnd& control, const CString& previous, const std::string& text) {
  PutBack(control, previous);
  ShowResMessage(m_hWnd, kNotANumber, MB_ICONWARNING, ("\"" + text + "\"").c_str());
  return false;
}

bool CQorRouteV::RejectOutsideDomain(CWnd& control, const CString& previous, const char* key,
                                     const std::string& text) {
  // Text that is not a number passes here; refusing that is the task of RejectTypedText. True
  // therefore means only that no limit was broken.
  if (!ReadTypedNumber(text)) return true;
  const std::string domain = MissedDomain(key, text);
  if (domain.empty()) return true;
  PutBack(control, previous);
  ShowResMessage(m_hWnd, kOutsideWhatItMeasures, MB_ICONWARNING, ("\"" + text + "\" is not " + domain).c_str());
  return false;
}

// ---- Handlers -----------------------------------------------------------------------------------------------

void CQorRouteV::OnRouteKindChange() {
  const int selected = SystemCombo.GetCurSel();
  // Choosing the sense already set must do nothing, since the loop below would turn every section
  // round.
  if (selected < 0 || selected == Route.SystemIndex) return;
  // The sums that wait are worked out in the sense they were carried in, before the sections turn round.
  Route.SettleFlows();
  Route.SystemIndex = selected;
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    RouteSegment& section = *Route.Sections.GetAt(k);
    section.Reverse();
    const std::int32_t position = section.Dimensions->Position;
    // Positions 0 and 2 are set again after Reverse, so that the call works on the section as it
    // now runs; other positions are left alone.
    if (position == 0 || position == 2) section.SetPosition(position, &Route.ObjectLists.Objects, -1);
    if (Route.DimensionsOnly) continue;
    for (RouteAirData* terminal : {section.Air.Get(), section.Terminal.Get()}) {
      if (terminal == nullptr) continue;
      if (terminal->Entity != nullptr) {
        terminal->Entity->SetHidden(false);
        if (terminal->Entity->GetColor() == 3) terminal->Entity->SetColor(2);
      }
      if (terminal->FlowLabel != nullptr) terminal->FlowLabel->SetHidden(true);
    }
    // UpdateOkState counts a zero flow as missing, so OK stays unavailable until the flows have
    // been given again in the new sense.
    if (section.Air) section.Air->SetFlow(0.0);
  }
  // This must come before OnSelectNone, which ends the handler, because it goes through the
  // selected sections.
  for (std::int32_t index : SelectedSections) {
    if (RouteSegment* section = Route.Sections.GetAt(index)) RefreshSectionInPages(*section);
  }
  Route.CheckSegments();
  RebuildPreview();
  OnSelectNone();
}

void CQorRouteV::OnTypeChange() {
  // The pages are filled again after the new type has been applied, since the shape of a section
  // decides which of its sizes they collect.
  OnValueChanged(3, nullptr);
  SelectionToPageDim();
  SelectionToPageLoss();
}

void CQorRouteV::OnDescSettings() {
  CDescDlg settings(this, Route.LastPrefix);
  settings.Flags = Route.DescFlags;
  // The dialog works on a copy of the flags, so leaving it by Cancel keeps the route's flags as
  // they were.
  if (settings.DoModal() == IDOK) Route.DescFlags = settings.Flags;
}

void CQorRouteV::OnAppLayerFocus() {
  // The same kind number that OnAppLayerChange passes to OnValueChanged; the two must stay equal.
  // The divide combo does likewise with 6.
  AppLayerCombo.ValueKind = 7;
  AppLayerCombo.Precision = 0;
}

void CQorRouteV::OnDivideFocus() {
  DivideCombo.ValueKind = 6;
  DivideCombo.Precision = 0;
}

void CQorRouteV::OnAppLayerChange() { OnValueChanged(7, nullptr); }

void CQorRouteV::OnDivideChange() { OnValueChanged(6, nullptr); }

// A pick ends the dialog with a result of its own, 4, which differs from IDOK and IDCANCEL. Mode 1
// asks for the room area and mode 2 for the height; while PickMode is not zero,
// ShowSelectionInPages does nothing.
void CQorRouteV::RequestRoomPick(int mode) {
  PickMode = mode;
  UpdateData(TRUE);
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    RouteSegment& section = *Route.Sections.GetAt(k);
    // Each section's present axis is stored in its own start and end points before the dialog
    // closes.
    section.CurrentAxis(section.RouteStart, section.RouteEnd);
  }
  SavePlacement();
  EndDialog(4);
}

void CQorRouteV::RequestRoomAreaPick() { RequestRoomPick(1); }

void CQorRouteV::RequestRoomHeightPick() { RequestRoomPick(2); }

// Puts the picked value into the selected sections; any other PickMode means that there was no
// pick. Mode 1 writes LastRoomA to air field 5, mode 2 writes LastRoomH to field 6.
void CQorRouteV::ApplyRoomPick() {
  if (PickMode != 1 && PickMode != 2) return;
  const int field = PickMode == 1 ? 5 : 6;
  const std::string& value = PickMode == 1 ? LastRoomA : LastRoomH;
  for (std::int32_t index : SelectedSections) {
    RouteSegment* section = Route.Sections.GetAt(index);
    if (section == nullptr) continue;
    section->SetAirText(field, value.c_str());
    // The section keeps its method; setting it again has to follow SetAirText, so that it works
    // with the new text.
    if (section->Air) section->SetFlowMethod(Route.SystemIndex, section->Air->FlowMethod);
    section->SetColor(RouteSegment::kColourSelected);
  }
}

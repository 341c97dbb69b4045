/*
 * Drives the dialog page on which a route section's air flow is set from a room's size and air
 * changes, from a number of persons, from a table of person types, or as a typed flow. MethodIndex
 * holds the current method, and MethodFlags turns it into the flag that decides which controls can
 * be used. Changes by the user go to the owning Dialog, and ApplyToSection writes the controls
 * into a section. ShowSection and ShowFlow work the other way and bring a section's stored inputs,
 * method and flow onto the page.
 */
#include "route/tab_q.h"

#include "controls/edit_list_messages.h"
#include "mfc/data_exchange.h"
#include "page_controls.h"
#include "route/number_text.h"
#include "route/route_dialog.h"
#include "route/route_dialog_values.h"
#include "route/route_module_app.h"
#include "route/route_segment.h"
#include "route/route_settings.h"
#include "win/control_static.h"
#include "win/help.h"

using qor::route::EnableItem;
using qor::route::SelectOrInsert;
using qor::route::ShowItem;
using qor::route::SetItemText;

IMPLEMENT_DYNCREATE(CTabQ, RouteScrolledPage)

BEGIN_MESSAGE_MAP(CTabQ, RouteScrolledPage)
  ON_WM_SHOWWINDOW()
  ON_CBN_SELCHANGE(CTabQ::kMethodCombo, &CTabQ::OnFlowMethodChange)
  ON_BN_CLICKED(CTabQ::kPickRoomArea, &CTabQ::OnPickRoomArea)
  ON_CBN_SELCHANGE(CTabQ::kRoomAreaCombo, &CTabQ::OnRoomAreaChange)
  ON_BN_CLICKED(CTabQ::kPickRoomHeight, &CTabQ::OnPickRoomHeight)
  ON_CBN_SELCHANGE(CTabQ::kRoomHeightCombo, &CTabQ::OnRoomHeightChange)
  ON_CBN_SELCHANGE(CTabQ::kAirChangesCombo, &CTabQ::OnAirChangesChange)
  ON_CBN_SELCHANGE(CTabQ::kPersonsCombo, &CTabQ::OnPersonsChange)
  ON_CBN_SELCHANGE(CTabQ::kPersonFlowCombo, &CTabQ::OnPersonFlowChange)
  ON_EN_KILLFOCUS(CTabQ::kOwnFlowEdit, &CTabQ::OnKillFocusOwnFlow)
  ON_BN_CLICKED(1183, &CTabQ::OnHelpAirQuantity)
  ON_BN_CLICKED(1184, &CTabQ::OnHelpAirQuantity)
END_MESSAGE_MAP()

namespace {

constexpr int kHistory = 10;
constexpr int kOwnFlowCode = 23;

}  // namespace

CTabQ::CTabQ() : RouteScrolledPage(kTemplateId) {}

// Attaches the members to the template's controls by id. Until this has run their window handles
// are null, which is what PreTranslateMessage, SetCellNoChoice and RebuildTypeRows test for.
void CTabQ::DoDataExchange(CDataExchange* pDX) {
  RouteScrolledPage::DoDataExchange(pDX);
  DDX_Control(pDX, kMethodCombo, MethodCombo);
  DDX_Control(pDX, kRoomAreaCombo, RoomAreaCombo);
  DDX_Control(pDX, kRoomHeightCombo, RoomHeightCombo);
  DDX_Control(pDX, kAirChangesCombo, AirChangesCombo);
  DDX_Control(pDX, kPersonsCombo, PersonsCombo);
  DDX_Control(pDX, kPersonFlowCombo, PersonFlowCombo);
  DDX_Control(pDX, kOwnFlowEdit, OwnFlowEdit);
  DDX_Control(pDX, kTypeList, TypeList);
  DDX_Control(pDX, kHelpLinks[0], Help[0]);
  DDX_Control(pDX, kHelpLinks[1], Help[1]);
}

// Gives one bit per method: index 0 gives 1, 1 gives 2, 2 gives 4 and 3 gives 8. An index outside
// the range gives 0, which disables the method combo as well; kMixedMethods gives a non-zero flag,
// so the combo stays usable.
int CTabQ::MethodFlags() const { return MethodIndex >= 0 && MethodIndex <= kMixedMethods ? 1 << MethodIndex : 0; }

// Restores what was used last: the method, the combos' histories and texts, the own flow and the
// person types. The type rows and the column widths must be loaded before the list's columns and
// items are made from them.
BOOL CTabQ::OnInitDialog() {
  CRect rect;
  GetWindowRect(&rect);
  Scroller.SetFullSize(rect.Width(), rect.Height());
  RouteScrolledPage::OnInitDialog();
  if (Dialog == nullptr) return FALSE;
  // The method chosen last is one of the four (room, persons, person types, own flow); another is told as the
  // dialog opens.
  MethodIndex = ReadRememberedChoice("LAST_QBY", MethodIndex, RouteAirData::kOwnFlow, &Dialog->Route.UnusableValues);
  MethodCombo.SetCurSel(MethodIndex);
  const std::string settings = GetSettingsPath();
  // Ties each value combo to its history key, the key of its last value and the member that
  // receives the text, so that one loop can set up all five.
  const struct {
    RouteNumberCombo& combo;
    const char* history;
    const char* last;
    CString& text;
  } histories[] = {{RoomAreaCombo, "HIST_ROOMA", "LAST_ROOMA", RoomAText},
                   {RoomHeightCombo, "HIST_ROOMH", "LAST_ROOMH", RoomHText},
                   {AirChangesCombo, "HIST_NEXCH", "LAST_NEXCH", AirChangesText},
                   {PersonsCombo, "HIST_NPERSON", "LAST_NPERSON", PersonsText},
                   {PersonFlowCombo, "HIST_QPERSON", "LAST_QPERSON", PersonFlowText}};
  for (const auto& history : histories) {
    history.combo.AttachHistory(settings.c_str(), MakeRouteIniKey(history.history).c_str(), kHistory);
    // A negative result means there is no entry to read back, and the text member stays as it was.
    const int found = SelectIniValueInCombo(history.last, history.combo);
    if (found >= 0) history.combo.GetLBText(found, history.text);
  }
  OwnFlowText = qor::route::FormatFixed(qor::route::TextToDouble(Dialog->Route.LastOwnQ), 0).c_str();
  OwnFlowEdit.SetWindowText(OwnFlowText);
  PersonTypes.Load();
  // The page works with its own copy, which the list moves on by one when a new type is entered.
  FirstFreeRow = PersonTypes.FirstFreeRow;
  // The list reaches its rows through Page, so this must be set before FillTypeList; with a null
  // Page the list would stay empty.
  TypeList.Page = this;
  TypeListCtrl::LoadColumnWidths();
  TypeList.InsertTypeColumns();
  TypeList.FillTypeList();
  for (HelpLink& link : Help) link.ModifyStyle(0, SS_OWNERDRAW);
  EnableMethodControls(MethodFlags());
  UpdateData(FALSE);
  return TRUE;
}

// Hiding the page stores the column widths, even without a Dialog. Showing it reloads the page
// from the dialog's selection, except in a dimensions-only route or before Created is set.
void CTabQ::OnShowWindow(BOOL bShow, UINT nStatus) {
  RouteScrolledPage::OnShowWindow(bShow, nStatus);
  if (!bShow) TypeList.SaveColumnWidths();
  if (!bShow || Dialog == nullptr || Dialog->Route.DimensionsOnly || !Created) return;
  Dialog->SelectionToPageQ();
  UpdateData(FALSE);
}

// Compares the flag from MethodFlags: 1 enables the room controls, 2 the person controls and 4 the
// type table. The own-flow edit and the flow text take turns: 8 shows the edit and hides the text,
// and any other value, 0 included, does the reverse.
void CTabQ::EnableMethodControls(int flags) {
  EnableItem(*this, kMethodCombo, flags != 0);
  for (int id : {1100, kPickRoomArea, kRoomAreaCombo, 1101, kPickRoomHeight, kRoomHeightCombo, 1102, 1183,
                 kAirChangesCombo}) {
    EnableItem(*this, id, flags == 1);
  }
  for (int id : {1103, kPersonsCombo, 1105, kPersonFlowCombo, 1184}) EnableItem(*this, id, flags == 2);
  EnableItem(*this, kTypeList, flags == 4);
  ShowItem(*this, kOwnFlowEdit, flags == 8);
  ShowItem(*this, kFlow, flags != 8);
}

void CTabQ::OnFlowMethodChange() {
  if (Dialog == nullptr) return;
  const int selected = MethodCombo.GetCurSel();
  const int old = MethodIndex;
  if (selected == old) return;
  // The mixed entry can be displayed but not chosen, so picking it puts the old entry back and
  // changes nothing.
  if (selected == kMixedMethods) {
    MethodCombo.SetCurSel(old);
    return;
  }
  // On leaving the mixed entry the dialog takes the combo's new selection; the text it returns is
  // not needed here.
  if (old == kMixedMethods) {
    CString text;
    Dialog->TakeComboSelection(MethodCombo, text);
  }
  // Set before the calls below, because MethodFlags reads it and ShowFlow gives it to a section
  // that has no method yet.
  MethodIndex = selected;
  Dialog->ApplyFlowMethod(selected);
  EnableMethodControls(MethodFlags());
}

// Common path of the five value combos: the dialog is first told which value changed and then
// takes the selection into the page's text. A new room area, for example, arrives as code 8 with
// RoomAreaCombo and RoomAText.
void CTabQ::OnValueCombo(int code, CComboBox& combo, CString& text) {
  if (Dialog == nullptr) return;
  Dialog->OnValueChanged(code, nullptr);
  Dialog->TakeComboSelection(combo, text);
}

void CTabQ::OnRoomAreaChange() { OnValueCombo(8, RoomAreaCombo, RoomAText); }
void CTabQ::OnRoomHeightChange() { OnValueCombo(9, RoomHeightCombo, RoomHText); }
void CTabQ::OnAirChangesChange() { OnValueCombo(10, AirChangesCombo, AirChangesText); }
void CTabQ::OnPersonsChange() { OnValueCombo(11, PersonsCombo, PersonsText); }
void CTabQ::OnPersonFlowChange() { OnValueCombo(12, PersonFlowCombo, PersonFlowText); }

// PreTranslateMessage calls this too, so finishing the entry by kInPlaceEnter and leaving the edit
// reach the dialog in the same way.
void CTabQ::OnKillFocusOwnFlow() {
  if (Dialog != nullptr) Dialog->OnEditKillFocus(kOwnFlowCode);
}

void CTabQ::OnPickRoomArea() {
  if (Dialog != nullptr) Dialog->RequestRoomAreaPick();
}

void CTabQ::OnPickRoomHeight() {
  if (Dialog != nullptr) Dialog->RequestRoomHeightPick();
}

BOOL CTabQ::PreTranslateMessage(MSG* pMsg) {
  // Return pressed in a child control is passed over here, so the base class gets no chance to
  // treat it as a dialog key.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd != m_hWnd) return FALSE;
  if (pMsg->message == kInPlaceEnter && OwnFlowEdit.m_hWnd != nullptr && pMsg->hwnd == OwnFlowEdit.m_hWnd) {
    OnKillFocusOwnFlow();
    OwnFlowEdit.SetSel(0, -1);
    return TRUE;
  }
  // The message carries the column in wParam and the item in lParam. An item without cell data has
  // no row behind it and is left to the base class.
  if (pMsg->message == kCellChanged && TypeList.m_hWnd != nullptr && pMsg->hwnd == TypeList.m_hWnd &&
      TypeList.GetItemData(static_cast<int>(pMsg->lParam)) != 0) {
    return static_cast<BOOL>(OnTypeCellChanged(static_cast<int>(pMsg->wParam), static_cast<int>(pMsg->lParam)));
  }
  return RouteScrolledPage::PreTranslateMessage(pMsg);
}

// Changes only the displayed text. The stored row keeps its value, which the next FillTypeList
// shows again.
void CTabQ::SetCellNoChoice(int row, int column) {
  if (Dialog == nullptr || TypeList.m_hWnd == nullptr) return;
  TypeList.SetItemText(row, column, Dialog->NoChoiceText.c_str());
}

// Applies the edited cell's text to all selected rows, not just to this item. A refused value
// gives 0, so PreTranslateMessage returns FALSE and the message goes on.
LRESULT CTabQ::OnTypeCellChanged(int column, int item) {
  if (!TypeList.ApplyToSelectedRows(TypeList.GetItemText(item, column), column)) return 0;
  UpdateData(FALSE);
  return 1;
}

// Writes the controls into one section, group by group. In edit mode the group of the section's
// own method is left out, so its stored inputs survive: a section set by persons receives the room
// values, type rows and own flow but keeps its persons and flow per person. Outside edit mode all
// groups are written. A continued section is left alone.
void CTabQ::ApplyToSection(RouteSegment& section) {
  if (Dialog == nullptr || !section.Air || section.Air->FlowMethod == RouteAirData::kContinued) return;
  const std::int32_t method = section.Air->FlowMethod;
  const bool keep = Dialog->EditMode;
  if (!keep || method != RouteAirData::kRoom) {
    Dialog->ApplyComboValue(RoomAreaCombo, &section, "LAST_ROOMA", nullptr);
    Dialog->ApplyComboValue(RoomHeightCombo, &section, "LAST_ROOMH", nullptr);
    Dialog->ApplyComboValue(AirChangesCombo, &section, "LAST_NEXCH", nullptr);
  }
  if (!keep || method != RouteAirData::kPersons) {
    Dialog->ApplyComboValue(PersonsCombo, &section, "LAST_NPERSON", nullptr);
    Dialog->ApplyComboValue(PersonFlowCombo, &section, "LAST_QPERSON", nullptr);
  }
  if (!keep || method != RouteAirData::kPersonTypes) ApplyTypeRows(section);
  if (!keep || method != RouteAirData::kOwnFlow) Dialog->ApplyEditValue(OwnFlowEdit, section, "LAST_OWNQ");
  if (!Dialog->FirstShow) ShowFlow(section);
}

// Brings the page and the section to the same method, then shows the flow. A section without a
// method takes the page's; otherwise the page takes the section's.
void CTabQ::ShowFlow(RouteSegment& section) {
  if (Dialog == nullptr || Dialog->Route.DimensionsOnly || !section.Air) return;
  RouteAirData& air = *section.Air.Get();
  if (air.FlowMethod != RouteAirData::kContinued) {
    if (air.FlowMethod == RouteAirData::kNoMethod) {
      air.FlowMethod = MethodIndex;
    } else {
      MethodIndex = air.FlowMethod;
    }
    section.SetFlowMethod(Dialog->Route.SystemIndex, air.FlowMethod);
  } else if (Dialog->EditMode && Dialog->FirstShow && section.Previous.GetSize() == 0) {
    // Reached only in edit mode, on the first show, for a section with nothing before it. Other
    // continued sections change neither their method nor MethodIndex here.
    section.SetFlowMethod(Dialog->Route.SystemIndex, RouteAirData::kContinued);
    MethodIndex = RouteAirData::kContinued;
  }
  // The route model brings the section's sizes and velocity up to date; the page shows its flow.
  Dialog->Route.SectionChanged(section);
  Dialog->Route.UpdateSectionValues();
  // For a continued section the method combo and the enabled controls stay as they are.
  if (air.FlowMethod != RouteAirData::kContinued) {
    MethodCombo.SetCurSel(MethodIndex);
    CString text;
    Dialog->TakeComboSelection(MethodCombo, text);
    EnableMethodControls(MethodFlags());
  }
  SetItemText(*this, kFlow, qor::route::FormatFixed(air.Flow(), 0).c_str());
  // The flow is held per hour and shown per second with six decimals: 360 becomes 360 / 3600 =
  // 0.100000.
  SetItemText(*this, kFlowPerSecond, qor::route::FormatFixed(air.Flow() * (1.0 / 3600.0), 6).c_str());
  UpdateData(FALSE);
}

// Loads the inputs of the section's own method only; the controls of the other methods keep their
// contents. Each combo gets its value selected before TakeComboSelection reads that selection into
// the page's text.
void CTabQ::ShowSection(RouteSegment& section) {
  if (Dialog == nullptr || Dialog->Route.DimensionsOnly || !section.Air) return;
  const RouteAirData& air = *section.Air.Get();
  switch (air.FlowMethod) {
    case RouteAirData::kRoom:
      SelectOrInsert(RoomAreaCombo, air.GetRoomArea());
      SelectOrInsert(RoomHeightCombo, air.GetRoomHeight());
      SelectOrInsert(AirChangesCombo, air.GetAirChanges());
      Dialog->TakeComboSelection(RoomAreaCombo, RoomAText);
      Dialog->TakeComboSelection(RoomHeightCombo, RoomHText);
      Dialog->TakeComboSelection(AirChangesCombo, AirChangesText);
      break;
    case RouteAirData::kPersons:
      SelectOrInsert(PersonsCombo, air.GetPersons());
      SelectOrInsert(PersonFlowCombo, air.GetFlowPerPerson());
      Dialog->TakeComboSelection(PersonsCombo, PersonsText);
      Dialog->TakeComboSelection(PersonFlowCombo, PersonFlowText);
      break;
    case RouteAirData::kPersonTypes:
      RebuildTypeRows(section);
      break;
    case RouteAirData::kOwnFlow:
      // The flow is rewritten without decimals and remembered in the route, from where
      // OnInitDialog fills the edit.
      Dialog->Route.LastOwnQ = qor::route::FormatFixed(qor::route::TextToDouble(air.GetOwnFlow()), 0);
      OwnFlowText = Dialog->Route.LastOwnQ.c_str();
      OwnFlowEdit.SetWindowText(OwnFlowText);
      break;
    default:
      break;
  }
}

// Replaces the section's lists with the page's table. Clearing them first keeps a repeated call
// from adding the same rows twice.
void CTabQ::ApplyTypeRows(RouteSegment& section) const {
  if (!section.Air) return;
  RouteAirData& air = *section.Air.Get();
  air.ClearLists();
  for (const TypeRow& row : PersonTypes.Rows) {
    air.AppendListEntry(row.Texts[TypeRow::kType], row.Texts[TypeRow::kCount], row.Texts[TypeRow::kAir]);
  }
}

// The reverse of ApplyTypeRows: the page's rows are replaced by the section's list entries. A
// missing text becomes an empty one, since a std::string must not be assigned a null pointer.
void CTabQ::RebuildTypeRows(const RouteSegment& section) {
  if (!section.Air) return;
  const RouteAirData& air = *section.Air.Get();
  PersonTypes.Rows.clear();
  for (std::int32_t k = 0; k < air.GetListCount(); ++k) {
    TypeRow row;
    for (int list = 0; list < 3; ++list) {
      const char* text = air.GetListText(k, list);
      row.Texts[list] = text != nullptr ? text : "";
    }
    PersonTypes.Rows.push_back(std::move(row));
  }
  if (TypeList.m_hWnd != nullptr) TypeList.FillTypeList();
}

void CTabQ::OnHelpAirQuantity() {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr) return;
  HtmlHelpA(m_hWnd, (app->HelpPath + kHelpTopic).c_str(), HH_DISPLAY_TOPIC, 0);
}

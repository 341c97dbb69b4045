#include "route/route_dialog.h"

#include <algorithm>
#include <ctime>

#include "host_api/host_binding.h"
#include "host_api/item_recordset.h"
#include "mfc/data_exchange.h"
#include "mfc/message_map.h"
#include "route/item_query_text.h"
#include "route/route_dialog_values.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_segment.h"
#include "route/route_settings.h"
#include "route/route_window_position.h"
#include "route/tab_dim.h"
#include "route/tab_loss.h"
#include "route/tab_q.h"
#include "scene/gl_select_point.h"
#include "settings/settings_store_ini.h"
#include "win/control_button.h"
#include "win/help.h"
#include "win/messages.h"
#include "win/module.h"
#include "win/resource.h"

namespace {

constexpr UINT kQuery7101 = 0x7101;
constexpr int kMarkerSize = 15;
constexpr int kMarkerKind = 501;
constexpr int kMarkerColour = 2;
constexpr int kHistoryCount = 10;
// The heating route's single type: its own name (string 43 names the air routes' spiral ducts of the same item
// type, the catalogue's group) with its item type; the rectangular duct's item type.
constexpr UINT kPipeName = 143;
constexpr DWORD_PTR kPipeType = RouteDimensions::kSpiralDuct;
constexpr std::int32_t kRectangularType = RouteDimensions::kRectangular;
// The catalogue record whose children are the route types.
constexpr int kTypeGroup = 1;
// SetPosition's guard: only the selected sections (colour 6) change.
constexpr std::int32_t kSelectedGuard = 6;

bool RouteKindIsV() {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  return app == nullptr || app->KindIsV;
}

const RouteContext* ContextOrModule(const RouteContext* context) {
  if (context != nullptr) return context;
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  return app != nullptr ? &app->Context : nullptr;
}

void EnableControl(CWnd& dialog, int id, bool enable) {
  if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

}  // namespace

int AddItemNameToCombo(ItemRecordset* database, void* combo) {
  BSTR name = nullptr;
  const int result = database->GetName(&name);
  const std::string text = qor::route::TakeText(name);
  if (result != kItemDbOk) return result;
  if (text.empty()) return 3;
  struct Kind {
    UINT name;
    DWORD_PTR itemType;
  };
  static constexpr Kind kKinds[] = {
      {42, RouteDimensions::kRoundDuct}, {43, RouteDimensions::kSpiralDuct}, {44, RouteDimensions::kFlexibleDuct}};
  DWORD_PTR itemType = RouteDimensions::kRectangular;
  for (const Kind& kind : kKinds) {
    if (text == LoadResString(kind.name)) itemType = kind.itemType;
  }
  auto& list = *static_cast<CComboBox*>(combo);
  list.SetItemData(list.AddString(text.c_str()), itemType);
  return 0;
}

IMPLEMENT_DYNAMIC(CQorRouteV, CDialog)

BEGIN_MESSAGE_MAP(CQorRouteV, CDialog)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_MESSAGE(kQuery7101, &CQorRouteV::OnQuery7101)
  ON_BN_CLICKED(IDHELP, &CQorRouteV::OnHelp)
  ON_BN_CLICKED(CQorRouteV::kSelectAll, &CQorRouteV::OnSelectAll)
  ON_BN_CLICKED(CQorRouteV::kSelectNone, &CQorRouteV::OnSelectNone)
  ON_BN_CLICKED(CQorRouteV::kPosition0, &CQorRouteV::OnPosition0)
  ON_BN_CLICKED(CQorRouteV::kPosition1, &CQorRouteV::OnPosition1)
  ON_BN_CLICKED(CQorRouteV::kPosition2, &CQorRouteV::OnPosition2)
  ON_BN_CLICKED(CQorRouteV::kReverse, &CQorRouteV::OnReverseSelected)
  ON_BN_CLICKED(CQorRouteV::kDrawDim, &CQorRouteV::OnDrawDim)
  ON_BN_CLICKED(CQorRouteV::kBaseColor, &CQorRouteV::OnBaseColor)
  ON_BN_CLICKED(CQorRouteV::kDeletePline, &CQorRouteV::OnDeletePline)
  // The pages and the value transfer.
  ON_NOTIFY(TCN_SELCHANGE, CQorRouteV::kTabControl, &CQorRouteV::OnTabSelChange)
  ON_CBN_SELCHANGE(CQorRouteV::kSystemCombo, &CQorRouteV::OnRouteKindChange)
  ON_CBN_SELCHANGE(CQorRouteV::kTypeCombo, &CQorRouteV::OnTypeChange)
  ON_CBN_SELCHANGE(CQorRouteV::kAppLayerCombo, &CQorRouteV::OnAppLayerChange)
  ON_CBN_SELCHANGE(CQorRouteV::kDivideCombo, &CQorRouteV::OnDivideChange)
  ON_CBN_SETFOCUS(CQorRouteV::kAppLayerCombo, &CQorRouteV::OnAppLayerFocus)
  ON_CBN_SETFOCUS(CQorRouteV::kDivideCombo, &CQorRouteV::OnDivideFocus)
  ON_BN_CLICKED(CQorRouteV::kDescButton, &CQorRouteV::OnDescSettings)
  ON_BN_CLICKED(CQorRouteV::kApplyToSelection, &CQorRouteV::OnApplyToSelection)
  ON_BN_CLICKED(CQorRouteV::kApplyToPath, &CQorRouteV::OnApplyToPath)
  ON_BN_CLICKED(CQorRouteV::kCheckRoute, &CQorRouteV::OnCheckRoute)
  ON_BN_CLICKED(CQorRouteV::kTableButton, &CQorRouteV::OnCalculationTable)
END_MESSAGE_MAP()

CQorRouteV::CQorRouteV(CWnd* parent, ItemRecordset* recordset, double unitsPerMetre, double drawingScale,
                       const char* currentLayer, const RouteContext* context)
    : CDialog(kTemplateId, parent),
      Route(unitsPerMetre, ContextOrModule(context)),
      Recordset(recordset),
      DrawingScale(drawingScale) {
  Route.Hooks = this;
  // A route of thousands of sections fills its preview's scene only when it is looked at.
  Preview.HoldBackUntilLookedAt();
  // The flow labels show the sums the route carries, worked out when they are read (RouteDesign::CarryFlow): the
  // preview has them worked out before it is drawn or searched.
  Preview.SetBeforeSeen([this] { Route.SettleFlows(); });
  Route.KindIsV = RouteKindIsV();
  // A heating route has no air side: it is always sized only.
  Route.DimensionsOnly = !Route.KindIsV;
  if (currentLayer != nullptr) Route.LayerName = currentLayer;
  NoChoiceText = LoadResString(kNoChoice);
  TextHeight = ReadDescTextHeight(drawingScale, unitsPerMetre);
  Icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconId));
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &Route.CreationStamp);
  PointsModule = LoadModuleBesideHost(kPointsModuleName);
  Route.Host = GetHostExports();
}

CQorRouteV::~CQorRouteV() {
  // The route objects borrow the preview's entities: they go first, whatever way the dialog ended.
  ReleaseModel();
  if (PointsModule != nullptr) FreeLibrary(PointsModule);
}

void CQorRouteV::ReleaseModel() {
  Route.DropWaitingFlows();
  missingFlow_ = nullptr;
  lossTotalsWaiting_ = false;
  Route.ObjectLists.Clear();
  Route.SourceEntities.clear();
  Route.SourceColours.clear();
  SourcePreview.clear();
  SelectedSections.clear();
  CurrentSection = -1;
  Route.LongestPath.RemoveAll();
  Route.Sections.RemoveAll();
  AxisEntities.RemoveAll();
  RouteEntities.RemoveAll();
}

void CQorRouteV::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kPreview, Preview);
  DDX_Control(pDX, kSystemCombo, SystemCombo);
  DDX_Control(pDX, kTypeCombo, TypeCombo);
  DDX_Control(pDX, kLayerCombo, LayerCombo);
  DDX_Control(pDX, kAppLayerCombo, AppLayerCombo);
  DDX_Control(pDX, kDivideCombo, DivideCombo);
  DDX_Control(pDX, kTabControl, TabControl);
}

BOOL CQorRouteV::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(Icon, TRUE);
  SetIcon(Icon, FALSE);
  Layout.CaptureInitialSize(this);
  Layout.AddItem(&Preview, anchorTop | anchorLeft | anchorBottom | anchorRight, false);
  for (int id : {IDOK, IDCANCEL, IDHELP}) Layout.AddItem(GetDlgItem(id), anchorBottom | anchorRight, false);
  Layout.AddItem(GetDlgItem(kTabControl), anchorBottom | anchorLeft | anchorRight, false);
  SaveRestoreLayout(false);
  const bool dimensionsTitle = Route.DimensionsOnly || !Route.KindIsV;
  SetWindowText(LoadResString(!dimensionsTitle ? kTitle : Route.KindIsV ? kDimensionsTitle : kHeatingTitle));
  Preview.SetPanCursors(RoutePreviewPickWnd::kPanCursorId, RoutePreviewPickWnd::kPanCursorId);
  Preview.SetZoomCursors(RoutePreviewPickWnd::kZoomCursorId, RoutePreviewPickWnd::kZoomCursorId);
  Preview.EnableMouseNavigation(true);
  if (Route.RouteInvalid) {
    EnableFromApply(false);
    DrawPreview();
    return TRUE;
  }
  return LoadSettings();
}

int CQorRouteV::LoadSettings() {
  const bool dimensionsOnly = Route.DimensionsOnly || !Route.KindIsV;
  EnableFromApply(true);
  ShowProblemIndicators();
  const std::string settings = GetSettingsPath();
  AppLayerCombo.AttachHistory(settings.c_str(), MakeRouteIniKey("HIST_APP_LAYER").c_str(), kHistoryCount);
  SelectIniValueInCombo("LAST_APP_LAYER", AppLayerCombo);
  DivideCombo.AttachHistory(settings.c_str(), MakeRouteIniKey("HIST_DIVIDE").c_str(), kHistoryCount);
  SelectIniValueInCombo("LAST_DIVIDE", DivideCombo);
  LoadRememberedValues(Route, Route.KindIsV, Route.DimensionsOnly, DrawingScale);
  EnableControl(*this, kDeletePline, dimensionsOnly);
  EnableControl(*this, kAppLayerCombo, !dimensionsOnly);
  EnableControl(*this, kOwnFlowSwitch, !dimensionsOnly);
  DrawPreview();
  LoadTypeCombo();
  LoadLayerCombo();
  CheckDlgButton(kDrawDim, Route.DrawDim ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kBaseColor, Route.BaseColor ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDeletePline, Route.DeletePline ? BST_CHECKED : BST_UNCHECKED);
  FillFlowSenseCombo();
  EnableControl(*this, IDOK, false);
  EnableControl(*this, kTableButton, false);
  EnableControl(*this, kDescButton, !dimensionsOnly);
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  if (PickMode == 0 && app != nullptr) {
    // Without its standard sizes the route cannot be sized: that is told before anything is, and the dialog ends
    // as on Cancel.
    std::vector<std::string> notes;
    const std::string missing = Route.LoadStandardSizes(app->RouteIniPath, app->DefaultsPath, &notes);
    if (!notes.empty()) {
      std::string text;
      for (const std::string& note : notes) text += "\n" + note;
      ShowResMessage(m_hWnd, kSizeListsUnusable, MB_ICONWARNING, text.c_str());
    }
    if (!missing.empty()) {
      ShowResMessage(m_hWnd, kSizeListsMissing, MB_ICONERROR, missing.c_str());
      EndDialog(IDCANCEL);
      Route.RelayerEntities(&AxisEntities, nullptr);
      Route.RelayerEntities(&RouteEntities, nullptr);
      return TRUE;
    }
  }
  if (!LoadPages()) return TRUE;
  TakeRouteAsRead();
  // The stored values that could not be used are told once, as the dialog first opens.
  if (FirstShow && !Route.UnusableValues.empty()) {
    std::string text;
    for (const std::string& note : Route.UnusableValues) text += "\n" + note;
    ShowResMessage(m_hWnd, kStoredValuesUnusable, MB_ICONWARNING, text.c_str());
  }
  Route.UnusableValues.clear();
  // A route read back whole (or shown again after a pick) may have every flow already: OK, the table button and the
  // other pages follow from its air terminals as the dialog opens, not only from a later pick.
  if (!Route.DimensionsOnly && Route.ObjectLists.AirData.GetCount() > 0) UpdateOkState();
  UpdateDuctNote();
  FirstShow = false;
  PickMode = 0;
  // The section selected as the dialog opens is shown in the pages as a picked one is.
  ShowSelectionInPages();
  return TRUE;
}

void CQorRouteV::TakeRouteAsRead() {
  RereadSections();
  ApplyRoomPick();
  if (!EditMode) return;
  // The route's end terminals take the flows their sections were read with.
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    RouteSegment* section = Route.Sections.GetAt(k);
    if (section != nullptr && section->Terminal) section->PropagateFlow(Route.SystemIndex);
  }
  TakeReadParts();
}

void CQorRouteV::LoadTypeCombo() {
  TypeCombo.ResetContent();
  if (Route.KindIsV) {
    if (Recordset != nullptr) Recordset->EnumerateItems(kTypeGroup, &AddItemNameToCombo, &TypeCombo, 0, 0);
  } else {
    TypeCombo.SetItemData(TypeCombo.AddString(LoadResString(kPipeName)), kPipeType);
  }
  SelectIniValueInCombo("LAST_TYPE", TypeCombo);
  // A heating route has one pipe type: every section is of it from the start.
  if (!Route.KindIsV) TypeCombo.SetCurSel(0);
  ApplyTypeSelection(!Route.KindIsV);
}

void CQorRouteV::ApplyTypeSelection(bool apply) {
  const int selected = TypeCombo.GetCurSel();
  if (selected >= 0) {
    CString text;
    TypeCombo.GetLBText(selected, text);
    if (!text.IsEmpty()) {
      CurrentItemType = static_cast<std::int32_t>(TypeCombo.GetItemData(selected));
      if (apply) {
        for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k)
          Route.Sections.GetAt(k)->SetPipeType(CurrentItemType);
        Route.RouteChanged();
      }
    }
  }
  const bool rectangular = CurrentItemType == kRectangularType;
  EnablePositionButtons(rectangular);
  if (!rectangular) {
    for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k)
      Route.Sections.GetAt(k)->SetPosition(1, &Route.ObjectLists.Objects, -1);
  }
}

void CQorRouteV::EnablePositionButtons(bool enable) {
  for (int id : {kPosition0, kPosition1, kPosition2}) EnableControl(*this, id, enable);
  // A route sized by its dimensions alone (a heating route's one pipe type) selects all or none whatever its type.
  const bool dimensionsOnly = Route.DimensionsOnly || !Route.KindIsV;
  for (int id : {kSelectAll, kSelectNone}) EnableControl(*this, id, enable || dimensionsOnly);
}

void CQorRouteV::LoadLayerCombo() {
  settingsStoreIni store;
  const std::string settings = GetSettingsPath();
  const bool opened = !settings.empty() && store.Open(settings.c_str(), "ROUTEV");
  if (opened) LayerCombo.LoadHistory(store, Route.KindIsV ? "LAYERV" : "LAYERT", true);
  CString text;
  LayerCombo.GetWindowText(text);
  if (text.IsEmpty()) LayerCombo.AddToHistory(LoadResString(Route.KindIsV ? kAirLayer : kHeatingLayer), true);
  LayerCombo.GetWindowText(text);
  LayerKey = static_cast<LPCSTR>(text);
}

void CQorRouteV::OnCancel() {
  SavePlacement();
  EndDialog(IDCANCEL);
  Route.RelayerEntities(&AxisEntities, nullptr);
  Route.RelayerEntities(&RouteEntities, nullptr);
}

void CQorRouteV::OnDestroy() {
  DestroyPages();
  CDialog::OnDestroy();
  if (PickMode == 0) {
    // The route ends with the dialog: its objects go first, then the entities they showed themselves through.
    ReleaseModel();
    Preview.DiscardEntities();
    if (PointsModule != nullptr) FreeLibrary(PointsModule);
    PointsModule = nullptr;
  } else {
    // The next opening makes a new scene: the entities the route refers to are kept out of this one, owned by the
    // preview, so that they outlive it.
    Preview.ClearScene();
  }
  SaveRestoreLayout(true);
}

void CQorRouteV::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  Layout.Resize(this, cx, cy, true, nullptr);
  if (GetDlgItem(IDHELP) == nullptr) return;
  if (Preview.m_hWnd != nullptr) Preview.Invalidate();
  PlacePages();
}

void CQorRouteV::OnGetMinMaxInfo(MINMAXINFO* info) {
  Layout.OnGetMinMaxInfo(info);
  info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, kMinimumWidth);
  info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, kMinimumHeight);
}

BOOL CQorRouteV::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_CONTROL) {
    CtrlDown = pMsg->message == WM_KEYDOWN;
    return TRUE;
  }
  if (pMsg->message == WM_PREVIEW_PICK) OnSelectionChanged(static_cast<std::int32_t>(pMsg->lParam));
  return CDialog::PreTranslateMessage(pMsg);
}

void CQorRouteV::SelectSection(std::int32_t index) {
  if (PickMode == 0) {
    RouteSegment* segment = Route.Sections.GetAt(index);
    if (!CtrlDown) {
      Route.ShowNoSectionSelected();
    } else if (segment != nullptr && !Route.RouteInvalid && segment->Dimensions->PipeType != CurrentItemType) {
      return;
    }
    CurrentSection = index;
    if (segment != nullptr) {
      if (CtrlDown) {
        segment->ToggleColor();
        CurrentSection = -1;
        const auto found = std::find(SelectedSections.begin(), SelectedSections.end(), index);
        if (found != SelectedSections.end()) {
          SelectedSections.erase(found);
        } else {
          SelectedSections.push_back(index);
        }
        if (SelectedSections.size() == 1) CurrentSection = SelectedSections.front();
      } else {
        segment->SetColor(RouteSegment::kColourSelected);
        SelectedSections = {index};
      }
    }
  }
  ShowSelectionInPages();
  EnableControl(*this, kApplyToSelection, CurrentSection >= 0);
  EnableControl(*this, kApplyToPath, CurrentSection >= 0);
  RepaintPreview();
}

void CQorRouteV::RepaintPreview() {
  DeriveIfStale();
  if (Preview.m_hWnd != nullptr) Preview.Invalidate();
}

void CQorRouteV::OnHelp() {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr) return;
  HtmlHelpA(m_hWnd, (app->HelpPath + kHelpTopic).c_str(), HH_DISPLAY_TOPIC, 0);
}

void CQorRouteV::OnSelectAll() {
  // Every section is lit, and what is chosen or typed next goes to each of them.
  SelectedSections.clear();
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) SelectedSections.push_back(k);
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k)
    Route.Sections.GetAt(k)->SetColor(RouteSegment::kColourSelected);
  CurrentSection = -1;
  // The pages and the Type box show the lit sections: the type those with one share, else none, so that the type
  // chosen next is a choice for each (sections without a type take the entry shown when picked).
  std::int32_t shared = -1;
  bool differ = false;
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    const std::int32_t type = Route.Sections.GetAt(k)->Dimensions->PipeType;
    if (type < 0) continue;
    if (shared >= 0 && type != shared) differ = true;
    shared = type;
  }
  if (TypeCombo.m_hWnd != nullptr && shared >= 0) {
    int entry = -1;
    for (int k = 0; k < TypeCombo.GetCount() && !differ; ++k) {
      if (static_cast<std::int32_t>(TypeCombo.GetItemData(k)) == shared) entry = k;
    }
    TypeCombo.SetCurSel(entry);
  }
  SelectionToPageQ();
  SelectionToPageDim();
  SelectionToPageLoss();
  RepaintPreview();
  EnableControl(*this, kApplyToPath, false);
}

void CQorRouteV::OnSelectNone() {
  SelectedSections.clear();
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k)
    Route.Sections.GetAt(k)->SetColor(RouteSegment::kColourNormal);
  Route.ShowNoSectionSelected();  // every one is: only the notes of those shown selected go
  CurrentSection = -1;
  RepaintPreview();
  EnableControl(*this, kApplyToPath, false);
}

void CQorRouteV::SetRectangularPosition(std::int32_t position) {
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    RouteSegment& segment = *Route.Sections.GetAt(k);
    if (segment.Dimensions->PipeType == RouteDimensions::kRectangular) {
      segment.SetPosition(position, &Route.ObjectLists.Objects, kSelectedGuard);
    }
  }
  RepaintPreview();
}

void CQorRouteV::OnPosition0() { SetRectangularPosition(0); }

void CQorRouteV::OnPosition2() { SetRectangularPosition(2); }

void CQorRouteV::OnPosition1() {
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    Route.Sections.GetAt(k)->SetPosition(1, &Route.ObjectLists.Objects, kSelectedGuard);
  }
  RepaintPreview();
}

void CQorRouteV::OnReverseSelected() {
  for (std::int32_t index : SelectedSections) {
    if (RouteSegment* segment = Route.Sections.GetAt(index)) segment->Reverse();
  }
  RepaintPreview();
}

namespace {

bool TakeSwitch(CWnd& dialog, int id, const char* key) {
  const bool on = dialog.IsDlgButtonChecked(id) == BST_CHECKED;
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(WriteRouteSetting(key, on ? "1" : "0"));
  return on;
}

}  // namespace

void CQorRouteV::OnDrawDim() { Route.DrawDim = TakeSwitch(*this, kDrawDim, "DRAW_DIM"); }

void CQorRouteV::OnBaseColor() {
  Route.BaseColor = TakeSwitch(*this, kBaseColor, "BASE_COLOR");
  RecolourSourceEntities();
}

void CQorRouteV::OnDeletePline() { Route.DeletePline = TakeSwitch(*this, kDeletePline, "DELETE_PLINE"); }

LRESULT CQorRouteV::OnQuery7101(WPARAM, LPARAM) { return 1; }

void CQorRouteV::SavePlacement() { SaveRoutePlacement(*this, kPlacementKey); }

void CQorRouteV::SaveRestoreLayout(bool save) { SaveRestoreRouteLayout(*this, Layout, save); }

// ---- The design's window side -----------------------------------------------------------------------------------

void CQorRouteV::ShowMessage(std::uint32_t id, std::uint32_t type, const char* argument) {
  HWND owner = m_hWnd;
  if (owner == nullptr && CRouteModuleApp::Current() != nullptr) owner = CRouteModuleApp::Current()->HostWindow;
  ShowResMessage(owner, id, type, argument);
}

RoutePreviewEntity* CQorRouteV::AddPositionMarker(const Point3D& point) {
  if (Preview.m_hWnd == nullptr) return nullptr;
  // The position being made takes the next object key: the marker carries it, so a click on it picks the position.
  GLSelectPoint* marker =
      Preview.AddSelectPoint(point, kMarkerColour, kMarkerSize, Route.ObjectKeyCounter, kMarkerKind, false);
  return Preview.RouteEntity(marker);
}

void CQorRouteV::FittingPositionsMade() {
  if (PageDim && PageDim->m_hWnd != nullptr) EnableControl(*PageDim, CTabDim::kFittingPositions, false);
  UpdateDuctNote();
  if (Preview.m_hWnd != nullptr) Preview.Invalidate();
}

// The route editor's construction, start-up, messages, Cancel and tear-down.
#include "route/route_edit_dlg.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "host_api/host_binding.h"
#include "mfc/data_exchange.h"
#include "mfc/message_map.h"
#include "route/route_dialog_values.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_settings.h"
#include "route/route_window_position.h"
#include "route/stored_numbers.h"
#include "settings/settings_store_ini.h"
#include "win/control_combobox.h"
#include "win/help.h"
#include "win/input.h"
#include "win/profile.h"
#include "win/resource.h"

namespace {

constexpr char kSection[] = "ROUTEV";
constexpr char kLayoutName[] = "windowPosition";
constexpr char kPlacementKey[] = "Software\\Norvel\\VELMOR LT\\RouteVEdit";
constexpr char kHelpTopic[] = "::/zdroje/vzt-trasa_editace.htm";
constexpr UINT_PTR kTimer = 1;
constexpr UINT kTimerPeriod = 200;
constexpr int kMinimumWidth = 450;
constexpr int kMinimumHeight = 340;
constexpr int kPanCursor = 1026;
constexpr int kZoomCursor = 1025;

// The size combos and their history: key, maximum count, last-value key.
struct ComboHistory {
  // A pointer to member, so one constant table serves every dialog instance; OnInitDialog resolves
  // it against its own object with this->*h.combo.
  RouteNumberCombo CRouteEditDlg::*combo;
  const char* history;
  int count;
  const char* last;
};
// Each row is one pass of the loop in OnInitDialog: the history list is attached under the row's
// first key, up to its count, and then the value under its last key is selected. A combo without a
// row here gets neither.
constexpr ComboHistory kHistories[] = {
    {&CRouteEditDlg::divisionCombo, "HIST_DIVIDE", 6, "LAST_DIVIDE"},
    {&CRouteEditDlg::diameterCombo, "HIST_DIAM", 16, "LAST_DIAM"},
    {&CRouteEditDlg::widthCombo, "HIST_WIDTH", 28, "LAST_WIDTH"},
    {&CRouteEditDlg::heightCombo, "HIST_HEIGHT", 28, "LAST_HEIGHT"},
};

}  // namespace

IMPLEMENT_DYNAMIC(CRouteEditDlg, CDialog)

BEGIN_MESSAGE_MAP(CRouteEditDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_CONTROL_RANGE(CBN_SELCHANGE, CRouteEditDlg::kDiameterCombo, CRouteEditDlg::kHeightCombo,
                   &CRouteEditDlg::OnSizeComboChange)
  ON_CONTROL_RANGE(CBN_SETFOCUS, CRouteEditDlg::kDiameterCombo, CRouteEditDlg::kHeightCombo,
                   &CRouteEditDlg::OnComboSetFocus)
  ON_CONTROL_RANGE(CBN_SETFOCUS, CRouteEditDlg::kDivisionCombo, CRouteEditDlg::kDivisionCombo,
                   &CRouteEditDlg::OnComboSetFocus)
  ON_CBN_SELCHANGE(CRouteEditDlg::kDivisionCombo, &CRouteEditDlg::OnDivisionChange)
  ON_CBN_SELCHANGE(CRouteEditDlg::kLayerCombo, &CRouteEditDlg::OnLayerChange)
  ON_BN_CLICKED(CRouteEditDlg::kDrawDim, &CRouteEditDlg::OnDrawDim)
  ON_BN_CLICKED(IDHELP, &CRouteEditDlg::OnHelp)
  ON_BN_CLICKED(CRouteEditDlg::kBasisColour, &CRouteEditDlg::OnBasisColor)
  ON_BN_CLICKED(CRouteEditDlg::kUndo, &CRouteEditDlg::OnUndo)
  ON_BN_CLICKED(CRouteEditDlg::kSelectAll, &CRouteEditDlg::OnSelectAll)
  ON_BN_CLICKED(CRouteEditDlg::kSelectNone, &CRouteEditDlg::OnSelectNone)
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &CRouteEditDlg::OnQuery7101)
END_MESSAGE_MAP()

CRouteEditDlg::CRouteEditDlg(CWnd* parent, ItemRecordset* recordset, double unitsPerMetre, double drawingScale)
    : CDialog(kTemplateId, parent),
      divisionCombo(6, 0),
      widthCombo(1, 0),
      heightCombo(2, 0),
      diameterCombo(0, 0),
      layerCombo(20, 374, 99),
      pickedSample(RGB(0, 255, 255)),
      freeSample(RGB(255, 255, 255)),
      staysSample(RGB(255, 0, 255)),
      parentWnd(parent),
      recordset(recordset),
      drawingScale(drawingScale),
      unitsPerMetre(unitsPerMetre),
      host(GetHostExports()),
      context(RouteContext::ForEditor(unitsPerMetre, GetSettingsPath())),
      Route(unitsPerMetre, &context) {
  icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconId));
  for (RouteNumberCombo* combo : {&diameterCombo, &widthCombo, &heightCombo}) combo->EditorMode = 1;
  // The route holds plain pointers to this dialog and to the context member, so it must not be
  // used after the dialog is gone.
  Route.Hooks = this;
  Route.Host = host;
  // The host can be absent or lack this function. The route then keeps the layer name it was
  // constructed with.
  if (host != nullptr && host->GetVarText != nullptr) {
    if (const char* layer = host->GetVarText("CLAYER")) Route.LayerName = layer;
  }
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &Route.CreationStamp);
}

CRouteEditDlg::~CRouteEditDlg() = default;

void CRouteEditDlg::DoDataExchange(CDataExchange* pDX) {
  // Runs in both directions of UpdateData. The first pass, made by the base OnInitDialog, also
  // attaches the control members to their windows, so those members have no window before it.
  // kUndoCount is bound twice: as a control to hide it, and as text to fill it.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSelectAll, selectAllButton);
  DDX_Control(pDX, kSelectNone, selectNoneButton);
  DDX_Control(pDX, kUndo, undoButton);
  DDX_Control(pDX, kDivisionCombo, divisionCombo);
  DDX_Control(pDX, kWidthCombo, widthCombo);
  DDX_Control(pDX, kHeightCombo, heightCombo);
  DDX_Control(pDX, kDiameterCombo, diameterCombo);
  DDX_Control(pDX, kLayerCombo, layerCombo);
  DDX_Control(pDX, kPickedSample, pickedSample);
  DDX_Control(pDX, kFreeSample, freeSample);
  DDX_Control(pDX, kStaysSample, staysSample);
  DDX_Control(pDX, kUndoCount, undoCountStatic);
  DDX_Control(pDX, kPreview, preview);
  DDX_Check(pDX, kDrawDim, drawDim);
  DDX_Check(pDX, kBasisColour, basisColour);
  DDX_Text(pDX, kUndoCount, undoText);
}

int CRouteEditDlg::OnCreate(LPCREATESTRUCT create) {
  // Returning -1 makes Windows abandon the creation, so the timer is started only once the base
  // has succeeded.
  if (CDialog::OnCreate(create) == -1) return -1;
  SetTimer(kTimer, kTimerPeriod);
  return 0;
}

void CRouteEditDlg::OnDestroy() {
  // The timer belongs to the window, so it is stopped while the handle is still valid.
  KillTimer(kTimer);
  CDialog::OnDestroy();
}

BOOL CRouteEditDlg::OnInitDialog() {
  // Must come first: it attaches the control members that everything below uses.
  CDialog::OnInitDialog();
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);

  layout.CaptureInitialSize(this);
  layout.AddItem(&preview, anchorTop | anchorLeft | anchorBottom | anchorRight, false);
  CWnd* anchor = GetDlgItem(kLayoutAnchor);
  if (anchor != nullptr) layout.AddItem(anchor, anchorLeft | anchorBottom | anchorRight, false);
  CWnd* next = anchor;
  // Takes up to 25 windows that follow the anchor in z-order, which for a dialog starts as the
  // order of its template. The first six (i from 0 to 5) keep to the bottom left, the later ones
  // to the top right. Reordering or inserting controls in the template therefore changes how they
  // move on resizing. Without an anchor the loop does not run.
  for (int i = 0; i < 25 && next != nullptr; ++i) {
    next = next->GetWindow(GW_HWNDNEXT);
    if (next != nullptr) layout.AddItem(next, i < 6 ? anchorLeft | anchorBottom : anchorTop | anchorRight, false);
  }
  for (int id : {IDOK, IDCANCEL, IDHELP}) {
    if (CWnd* button = GetDlgItem(id)) layout.AddItem(button, anchorBottom | anchorRight, true);
  }
  const std::string settings = GetSettingsPath();
  settingsStoreIni store;
  // The saved size is restored after the items are registered, so that the layout already knows
  // them when the window changes size. The store stays open for the layer history below.
  if (!settings.empty() && store.Open(settings.c_str(), kSection)) layout.RestoreWindowSize(this, store, kLayoutName);

  for (const ComboHistory& h : kHistories) {
    RouteNumberCombo& combo = this->*h.combo;
    if (!settings.empty()) combo.AttachHistory(settings.c_str(), MakeRouteIniKey(h.history).c_str(), h.count);
    SelectIniValueInCombo(h.last, combo);  // the kind's own key is made by the reading
  }
  // The Division box shows the division the route was written with (empty: not divided), not the one remembered:
  // left as it shows, it changes nothing.
  const int division =
      Route.DivisionText.empty() ? CB_ERR : divisionCombo.FindStringExact(-1, Route.DivisionText.c_str());
  // CB_ERR is -1, and SetCurSel(-1) clears both the selection and the edit text, so the text has
  // to be set after it. A division of "7" that is not in the list gives -1, is cleared here, and
  // is then shown by the next line as typed text.
  divisionCombo.SetCurSel(division);
  if (division == CB_ERR) divisionCombo.SetWindowText(Route.DivisionText.c_str());
  EnableSizeCombos();
  // The switches it remembers are 0 or 1, and the labels and bends are drawn with the numbers of [DESC]: those
  // that cannot be taken are told as it opens.
  std::vector<std::string> notes = std::move(Route.UnusableValues);
  // A moved-from vector has no guaranteed content; clearing it makes sure that the same notes are
  // not told twice.
  Route.UnusableValues.clear();
  // A missing or unusable value gives 0. A stored 2, for example, lies outside 0 to 1, so it adds
  // a note and the box starts unchecked.
  basisColour = ReadRememberedChoice("BASIS_COLOR", 0, 1, &notes);
  if (!notes.empty()) {
    std::string text;
    for (const std::string& note : notes) text += "\n" + note;
    ShowResMessage(m_hWnd, kStoredValuesUnusable, MB_ICONWARNING, text.c_str());
  }

  BuildPreview();

  if (store.IsOpen()) {
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    // Without an application object the V kind's history is taken.
    layerCombo.LoadHistory(store, app == nullptr || app->KindIsV ? "LAYERV" : "LAYERT", true);
    // The layers of the route's parts, in the drawing's order; the last one shown.
    std::string last;
    for (int i = 0; i < routeEntities.GetSize(); ++i) {
      // Cleared for each part, so that after the loop it holds the layer of the final part alone.
      // If that part names no layer, the first entry of the list is selected below, even when
      // earlier parts had one.
      last.clear();
      for (const resbuf_16* node = routeEntities.GetAt(i)->GetChain(); node != nullptr && node->code != 1001;
           node = node->next) {
        // Group code 8 carries an entity's layer name, and 1001 opens its extended data, where the
        // walk stops so that nothing in there is taken for the layer.
        if (node->code == 8 && node->value.text != nullptr) last = node->value.text;
      }
      layerCombo.AddToHistory(last.c_str(), false);
    }
    if (!last.empty()) {
      layerCombo.SetValue(last.c_str(), false);
    } else {
      layerCombo.SetCurSel(0);
    }
  }
  // Comes after the histories and the layer list are loaded, so what the selection puts in the
  // combos is not overwritten by the remembered values.
  FillCombosFromSelection();
  EnableSizeCombos();
  // The size texts are written when the route had them, as it was written.
  drawDim = hadSizeTexts ? 1 : 0;
  preview.SetPanCursors(kPanCursor, kPanCursor);
  preview.SetZoomCursors(kZoomCursor, kZoomCursor);
  preview.EnableMouseNavigation(true);

  // Undo starts from here: steps recorded while the dialog was being set up are not offered to the
  // user.
  undoSteps.clear();
  undoButton.EnableWindow(FALSE);
  undoText = "Steps for Undo: 0";
  undoCountStatic.ShowWindow(SW_HIDE);
  // Carries drawDim, basisColour and undoText, set above as plain members, to their controls. A
  // member changed after this line would not show until the next UpdateData(FALSE).
  UpdateData(FALSE);
  return TRUE;
}

BOOL CRouteEditDlg::PreTranslateMessage(MSG* pMsg) {
  // Key messages go to the focused control, so Ctrl is caught here, before dispatch, whichever
  // control has the focus. Auto-repeat only sets ctrlHeld to 1 again. Returning TRUE keeps the key
  // itself from the controls.
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_CONTROL) {
    ctrlHeld = pMsg->message == WM_KEYDOWN ? 1 : 0;
    return TRUE;
  }
  // Only messages taken from the queue pass through here, so a pick has to be posted; one
  // delivered with SendMessage would not reach PickByKey.
  if (pMsg->message == WM_PREVIEW_PICK) PickByKey(static_cast<int>(pMsg->lParam));
  return CDialog::PreTranslateMessage(pMsg);
}

void CRouteEditDlg::OnCancel() {
  // The placement is read while the window still stands. EndDialog only marks the modal loop to
  // end, so WriteBackRoute still runs with the window present, and it runs on Cancel too.
  SavePlacement();
  EndDialog(IDCANCEL);
  WriteBackRoute();
}

void CRouteEditDlg::SavePlacement() { SaveRoutePlacement(*this, kPlacementKey); }

BOOL CRouteEditDlg::DestroyWindow() {
  undoSteps.clear();
  underlayEntities.reset();
  const std::string settings = GetSettingsPath();
  settingsStoreIni store;
  // The size can be read only while the window exists, so it is saved before the base call
  // destroys it. The section and layout name are the ones OnInitDialog restores from.
  if (m_hWnd != nullptr && !settings.empty() && store.Open(settings.c_str(), kSection)) {
    layout.SaveWindowSize(this, store, kLayoutName);
  }
  return CDialog::DestroyWindow();
}

void CRouteEditDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout.Resize(this, cx, cy, true, nullptr);
}

void CRouteEditDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  layout.OnGetMinMaxInfo(info);
  // Raises the layout's own minimum but never lowers it: 300 becomes 450, while 500 stays 500.
  info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, kMinimumWidth);
  info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, kMinimumHeight);
}

void CRouteEditDlg::OnHelp() {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  // The topic begins with "::/", the separator between a compiled help file and a page inside it,
  // so HelpPath has to name the file itself.
  const std::string topic = (app != nullptr ? app->HelpPath : std::string()) + kHelpTopic;
  HtmlHelpA(m_hWnd, topic.c_str(), HH_DISPLAY_TOPIC, 0);
}

void CRouteEditDlg::OnDrawDim() {
  // Copies the check box into drawDim first; without it the previous state would be stored.
  UpdateData(TRUE);
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(WriteRouteSetting("DRAW_DIM", std::to_string(drawDim).c_str()));
}

void CRouteEditDlg::OnBasisColor() {
  UpdateData(TRUE);
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(WriteRouteSetting("BASIS_COLOR", std::to_string(basisColour).c_str()));
  // underlayGL and underlayColours run in parallel: entry i of the second is the colour that
  // entity i gets back when the box is unchecked. Both must be filled in the same order and to the
  // same length.
  for (std::size_t i = 0; i < underlayGL.size(); ++i) {
    preview.RouteEntity(underlayGL[i])->SetColor(basisColour != 0 ? kBasis : underlayColours[i]);
  }
  preview.Invalidate();
}

void CRouteEditDlg::OnComboSetFocus(UINT id) {
  RouteNumberCombo* combo = id == kDiameterCombo ? &diameterCombo
                            : id == kWidthCombo  ? &widthCombo
                            : id == kHeightCombo ? &heightCombo
                                                 : &divisionCombo;
  // The same numbers the constructor gives these combos and the change handlers pass to ApplyEdit:
  // 0 diameter, 1 width, 2 height, 6 division. They have to be changed together.
  combo->ValueKind = id == kDiameterCombo ? 0 : id == kWidthCombo ? 1 : id == kHeightCombo ? 2 : 6;
  combo->EditorMode = 1;
}

void CRouteEditDlg::OnSizeComboChange(UINT id) {
  // Set before ApplyEdit runs; the division and layer handlers call it without touching this flag.
  addStep = 1;
  ApplyEdit(id == kDiameterCombo ? 0 : id == kWidthCombo ? 1 : 2, nullptr);
}

void CRouteEditDlg::OnDivisionChange() { ApplyEdit(6, nullptr); }

// Kind 7 stands for the layer in ApplyEdit, next to the numbers used for the size and division
// combos.
void CRouteEditDlg::OnLayerChange() { ApplyEdit(7, nullptr); }

void CRouteEditDlg::OnUndo() { Undo(); }

LRESULT CRouteEditDlg::OnQuery7101(WPARAM, LPARAM) { return 1; }


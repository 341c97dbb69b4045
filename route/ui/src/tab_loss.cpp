/*
 * Runs the page for air temperature, density, wall roughness and five extra losses. OnInitDialog
 * restores the stored last values, and each showing of the page reloads the selection from the
 * dialog. Temperature and density changes go to the dialog's apply-to-all calls, while roughness
 * and the extra losses are reported as value codes. The page also hands out ValueDisplay objects,
 * through which other code can write text to its controls by id.
 */
#include "route/tab_loss.h"

#include "controls/combo_list.h"
#include "controls/edit_list_messages.h"
#include "mfc/data_exchange.h"
#include "page_controls.h"
#include "route/route_dialog.h"
#include "route/route_module_app.h"
#include "route/route_segment.h"
#include "route/route_settings.h"
#include "win/control_static.h"
#include "win/help.h"

// A control of the page as the design's value display: the text goes straight into the control.
class CTabLoss::Display final : public ValueDisplay {
 public:
  // Keeps a reference to the page, so a display must not outlive it; the page owns its displays in
  // displays_.
  Display(CWnd& page, int id) : page_(page), id_(id) {}
  void SetText(const std::string& text) override { qor::route::SetItemText(page_, id_, text.c_str()); }

 private:
  CWnd& page_;
  int id_;
};

IMPLEMENT_DYNCREATE(CTabLoss, RouteScrolledPage)

BEGIN_MESSAGE_MAP(CTabLoss, RouteScrolledPage)
  ON_WM_SHOWWINDOW()
  ON_CBN_SELCHANGE(CTabLoss::kTemperatureCombo, &CTabLoss::OnSelChangeT)
  ON_CBN_SELCHANGE(CTabLoss::kDensityCombo, &CTabLoss::OnSelChangeRo)
  ON_CBN_SELCHANGE(CTabLoss::kRoughnessCombo, &CTabLoss::OnSelChangeRough)
  ON_EN_KILLFOCUS(RouteLossPage::kExtraLoss1, &CTabLoss::OnExtraLoss1)
  ON_EN_KILLFOCUS(RouteLossPage::kExtraLoss1 + 1, &CTabLoss::OnExtraLoss2)
  ON_EN_KILLFOCUS(RouteLossPage::kExtraLoss1 + 2, &CTabLoss::OnExtraLoss3)
  ON_EN_KILLFOCUS(RouteLossPage::kExtraLoss1 + 3, &CTabLoss::OnExtraLoss4)
  ON_EN_KILLFOCUS(RouteLossPage::kExtraLoss1 + 4, &CTabLoss::OnExtraLoss5)
  ON_BN_CLICKED(CTabLoss::kHelpLosses, &CTabLoss::OnHelpLosses)
  ON_BN_CLICKED(CTabLoss::kHelpRoughness, &CTabLoss::OnHelpRoughness)
END_MESSAGE_MAP()

namespace {

constexpr int kAirHistory = 5;
constexpr int kRoughnessHistory = 10;
// The extra-loss edits' value codes: 18 to 22.
constexpr int kFirstLossCode = 18;

void ShowHelp(const CWnd& owner, const char* topic) {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr) return;
  HtmlHelpA(owner.m_hWnd, (app->HelpPath + topic).c_str(), HH_DISPLAY_TOPIC, 0);
}

}  // namespace

CTabLoss::CTabLoss() : RouteScrolledPage(kTemplateId) {}

// Defined here, where Display is a complete type, because destroying the unique_ptr entries of
// displays_ requires that.
CTabLoss::~CTabLoss() = default;

void CTabLoss::DoDataExchange(CDataExchange* pDX) {
  RouteScrolledPage::DoDataExchange(pDX);
  DDX_Control(pDX, kTemperatureCombo, TemperatureCombo);
  DDX_Control(pDX, kDensityCombo, DensityCombo);
  DDX_Control(pDX, kRoughnessCombo, RoughnessCombo);
  // The five extra-loss boxes must have consecutive control ids starting at kExtraLoss1.
  for (int k = 0; k < 5; ++k) DDX_Control(pDX, kExtraLoss1 + k, ExtraLossEdits[k]);
  DDX_Control(pDX, kHelpLosses, LossesHelp);
  DDX_Control(pDX, kHelpRoughness, RoughnessHelp);
}

BOOL CTabLoss::OnInitDialog() {
  CRect rect;
  GetWindowRect(&rect);
  Scroller.SetFullSize(rect.Width(), rect.Height());
  RouteScrolledPage::OnInitDialog();
  if (Dialog == nullptr) return FALSE;
  const std::string settings = GetSettingsPath();
  struct History {
    RouteNumberCombo& combo;
    const char* history;
    int count;
    const char* last;
  };
  const History histories[] = {{TemperatureCombo, "HIST_T", kAirHistory, "LAST_T"},
                               {DensityCombo, "HIST_RO", kAirHistory, "LAST_RO"},
                               {RoughnessCombo, "HIST_ROUGH", kRoughnessHistory, "LAST_ROUGH"}};
  // Runs parallel to histories, so the order must match. The null entry marks the roughness, whose
  // text is kept on the page in RoughText and not on the route.
  std::string* targets[] = {&Dialog->Route.LastT, &Dialog->Route.LastRo, nullptr};
  for (int k = 0; k < 3; ++k) {
    const History& history = histories[k];
    history.combo.AttachHistory(settings.c_str(), MakeRouteIniKey(history.history).c_str(), history.count);
    const int found = SelectIniValueInCombo(history.last, history.combo);
    // No usable last value: the target keeps what it had.
    if (found < 0) continue;
    CString text;
    history.combo.GetLBText(found, text);
    if (targets[k] != nullptr) {
      *targets[k] = static_cast<LPCSTR>(text);
    } else {
      RoughText = text;
    }
  }
  const char* helpText = LoadResString(kHelpLossesText);
  // If the string resource is missing or empty, the link keeps the question mark its constructor
  // gave it.
  if (helpText != nullptr && *helpText != '\0') LossesHelp.LinkText = helpText;
  LossesHelp.ModifyStyle(0, SS_OWNERDRAW);
  RoughnessHelp.ModifyStyle(0, SS_OWNERDRAW);
  UpdateData(FALSE);
  return TRUE;
}

void CTabLoss::OnShowWindow(BOOL bShow, UINT nStatus) {
  RouteScrolledPage::OnShowWindow(bShow, nStatus);
  if (!bShow || Dialog == nullptr) return;
  TemperatureCombo.SetFocus();
  Dialog->SectionsToPages();
  Dialog->SelectionToPageLoss();
  UpdateData(FALSE);
}

// Applies the page's values to one section. SkipAirState leaves temperature and density out, so
// that the roughness can be applied alone.
void CTabLoss::ApplyToSection(RouteSegment& section) {
  if (Dialog == nullptr) return;
  if (!SkipAirState) {
    Dialog->ApplyComboValue(TemperatureCombo, &section, "LAST_T", nullptr);
    Dialog->ApplyComboValue(DensityCombo, &section, "LAST_RO", nullptr);
  }
  Dialog->ApplyComboValue(RoughnessCombo, &section, "LAST_ROUGH", nullptr);
}

void CTabLoss::ShowSection(RouteSegment& section) {
  if (Dialog == nullptr) return;
  const std::string& roughness = section.GetRoughness();
  if (RoughnessCombo.GetCount() > 0 && !roughness.empty()) {
    // A roughness that is not in the list is not added; the combo then keeps its selection, and
    // RoughText is taken from the combo in either case.
    const int found = qor::controls::FindEntryExact(RoughnessCombo, roughness.c_str());
    if (found >= 0) RoughnessCombo.SetCurSel(found);
  }
  Dialog->TakeComboSelection(RoughnessCombo, RoughText);
}

bool CTabLoss::IsCurrentTab() const { return Dialog != nullptr && Dialog->CurrentTab == CQorRouteV::kPageLoss; }

// Returns the display for a control, made on first request and reused afterwards, so repeated
// calls with one id give the same pointer. The page keeps ownership; the result is null while the
// page has no window or the id is not on it.
ValueDisplay* CTabLoss::Control(int id) {
  if (m_hWnd == nullptr || GetDlgItem(id) == nullptr) return nullptr;
  std::unique_ptr<Display>& display = displays_[id];
  if (!display) display = std::make_unique<Display>(*this, id);
  return display.get();
}

void CTabLoss::UpdateControls() {
  // UpdateData needs a window, and this may be called before the page has been created.
  if (m_hWnd != nullptr) UpdateData(FALSE);
}

void CTabLoss::OnSelChangeT() {
  if (Dialog != nullptr) Dialog->ApplyTemperatureToAll(nullptr);
}

void CTabLoss::OnSelChangeRo() {
  if (Dialog != nullptr) Dialog->ApplyDensityToAll(nullptr);
}

void CTabLoss::OnSelChangeRough() {
  if (Dialog == nullptr) return;
  // 17 is the roughness value code, just below the extra losses, which start at 18.
  Dialog->OnValueChanged(17, nullptr);
  Dialog->TakeComboSelection(RoughnessCombo, RoughText);
}

void CTabLoss::OnExtraLoss(int index) {
  // The index counts from 0, so the third box, index 2, is reported as code 20.
  if (Dialog != nullptr) Dialog->OnEditKillFocus(kFirstLossCode + index);
}

void CTabLoss::OnExtraLoss1() { OnExtraLoss(0); }
void CTabLoss::OnExtraLoss2() { OnExtraLoss(1); }
void CTabLoss::OnExtraLoss3() { OnExtraLoss(2); }
void CTabLoss::OnExtraLoss4() { OnExtraLoss(3); }
void CTabLoss::OnExtraLoss5() { OnExtraLoss(4); }

BOOL CTabLoss::PreTranslateMessage(MSG* pMsg) {
  // Enter in a child control skips the base class's translation and is left unconsumed for the
  // control itself.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd != m_hWnd) return FALSE;
  // Losing the focus inside the in-place edit is treated like Enter: both apply the loss and
  // select the whole text again.
  if (pMsg->message == kInPlaceEnter || pMsg->message == kInPlaceFocusLost) {
    for (int k = 0; k < 5; ++k) {
      CInPlaceEdit& edit = ExtraLossEdits[k];
      // Messages from other windows fall through to the base class; a match ends with TRUE, so the
      // message is not dispatched further.
      if (edit.m_hWnd == nullptr || pMsg->hwnd != edit.m_hWnd) continue;
      OnExtraLoss(k);
      edit.SetSel(0, -1);
      return TRUE;
    }
  }
  return RouteScrolledPage::PreTranslateMessage(pMsg);
}

void CTabLoss::OnHelpLosses() { ShowHelp(*this, kLossesTopic); }

void CTabLoss::OnHelpRoughness() { ShowHelp(*this, kRoughnessTopic); }

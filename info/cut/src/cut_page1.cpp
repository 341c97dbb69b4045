/*
 * Shows a preview of the cut as a plan or a profile and lets the user set the reference level used
 * for the profile. Each button handler has the window rebuild the preview and then marks the
 * selected item again through Highlight. TakeRuler takes a typed level when the box loses the
 * focus or on WM_CTRL_ENTER, and stores it in the window before the rebuild. Picks in the preview
 * come back as posted messages caught in PreTranslateMessage. Without a window attached, the
 * handlers still update the controls.
 */
#include <optional>
#include <string>
#include <vector>

#include "cut/context_help.h"
#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "cut/settings_file.h"
#include "cut/settings_history.h"
#include "cut/settings_numbers.h"
#include "info/item_data.h"

namespace {

constexpr const char* kRulerHistory = "ComboRuler";
constexpr int kHistoryEntries = 4;
// The control that moves with the lower right corner like the two view buttons; its help is that
// of the view chosen.
constexpr int kAnchoredRight = 3004;
// The reference level is a level: "%.3f", as the levels of the options page.
constexpr NumberForm kRulerForm{3, 63};

// The window that had the focus before the mouse came over the preview; one for the module.
HWND focusBeforePreview = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CPage1, CPropertyPage)
  ON_BN_CLICKED(CPage1::kPlan, &CPage1::OnPlan)
  ON_BN_CLICKED(CPage1::kProfile, &CPage1::OnProfile)
  ON_BN_CLICKED(CPage1::kRulerShown, &CPage1::OnRulerShown)
  ON_CBN_SETFOCUS(CPage1::kRuler, &CPage1::OnRulerSetFocus)
  ON_CBN_KILLFOCUS(CPage1::kRuler, &CPage1::OnRulerKillFocus)
  ON_WM_SIZE()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPage1::CPage1()
    : CPropertyPage(kTemplate), preview_(0, true, 0, 0), ruler_(0, RegHistoryCombo::inputSignedDecimal) {}

CPage1::~CPage1() = default;

BOOL CPage1::OnInitDialog() {
  preview_.SubclassDlgItem(kPreview, this);
  ruler_.SubclassDlgItem(kRuler, this);
  planButton_.SubclassDlgItem(kPlan, this);
  profileButton_.SubclassDlgItem(kProfile, this);
  CPropertyPage::OnInitDialog();
  layout_.AddItem(&preview_, anchorTop | anchorLeft | anchorBottom | anchorRight, false);
  layout_.AddItem(GetDlgItem(kRulerShown), anchorLeft | anchorBottom, false);
  layout_.AddItem(&ruler_, anchorLeft | anchorBottom, false);
  for (int id : {kPlan, kProfile, kAnchoredRight}) layout_.AddItem(GetDlgItem(id), anchorBottom | anchorRight, false);
  layout_.CaptureInitialSize(this);
  LoadSettingsHistories({{&ruler_, kRulerHistory}}, kCutHistoryKey);
  // Set after the histories are loaded, so the box shows the window's level; without a window it
  // shows 0.000.
  SetDlgItemText(kRuler, FormattedNumber("%.3f", window_ != nullptr ? window_->rulerLevel : 0.0).c_str());
  CheckRadioButton(kPlan, kProfile, kProfile);
  return TRUE;
}

void CPage1::Highlight() {
  // The preview counts names from 1 and selectedItem counts from 0, so item 2 is name 3, and a
  // selection of -1 becomes name 0.
  if (window_ != nullptr) preview_.HighlightName(window_->selectedItem + 1, true);
}

void CPage1::OnPlan() {
  CheckRadioButton(kPlan, kProfile, kPlan);
  // The first argument is the view, 0 for the plan and 1 for the profile. The second is 1 on a
  // change of view and 0 when the profile is rebuilt for its ruler.
  if (window_ != nullptr) window_->BuildPreview(0, 1);
  GetDlgItem(kRuler)->ShowWindow(SW_HIDE);
  GetDlgItem(kRulerShown)->ShowWindow(SW_HIDE);
  Highlight();
}

void CPage1::OnProfile() {
  CheckRadioButton(kPlan, kProfile, kProfile);
  if (window_ != nullptr) window_->BuildPreview(1, 1);
  GetDlgItem(kRuler)->ShowWindow(SW_SHOW);
  GetDlgItem(kRulerShown)->ShowWindow(SW_SHOW);
  Highlight();
}

void CPage1::OnRulerShown() {
  if (window_ != nullptr) window_->BuildPreview(1, 0);
  Highlight();
}

void CPage1::OnRulerSetFocus() {
  CString text;
  GetDlgItemText(kRuler, text);
  focusText_ = static_cast<const char*>(text);
}

void CPage1::OnRulerKillFocus() { TakeRuler(); }

void CPage1::TakeRuler() {
  CString text;
  GetDlgItemText(kRuler, text);
  // An emptied box holds 0; a text no drawing can use is refused and the level stays: the box gets back its text
  // from before the edit (the level's own when that was no number either).
  const std::optional<std::string> shown = IsBlankNumber(static_cast<const char*>(text))
                                               ? WrittenNumber("0", kRulerForm, nullptr)
                                               : TakeNumber(m_hWnd, ruler_.m_hWnd, kRulerForm, false);
  if (!shown) {
    const std::string level = FormattedNumber("%.3f", window_ != nullptr ? window_->rulerLevel : 0.0);
    SetDlgItemText(kRuler, NumberOrDefault(focusText_, kRulerForm, level.c_str()).c_str());
    return;
  }
  SetDlgItemText(kRuler, shown->c_str());
  ruler_.InsertFirst(shown->c_str(), 0);
  if (window_ != nullptr) {
    // Read back from the text now shown, not from what was typed, so the level and the box agree.
    window_->rulerLevel = ParseNumber(shown->c_str());
    window_->BuildPreview(1, 0);
  }
  SaveSettingsHistories({{&ruler_, kRulerHistory}}, kHistoryEntries, kCutHistoryKey);
}

void CPage1::OnSize(UINT type, int cx, int cy) {
  CPropertyPage::OnSize(type, cx, cy);
  layout_.Resize(this, cx, cy, true, nullptr);
}

BOOL CPage1::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_PREVIEW_PICK && pMsg->hwnd == preview_.m_hWnd) {
    // The reverse of the step in Highlight: name 3 selects item 2.
    if (window_ != nullptr) window_->selectedItem = static_cast<int>(pMsg->lParam) - 1;
    return TRUE;
  }
  if (pMsg->message == WM_MOUSEMOVE) {
    if (pMsg->hwnd == preview_.m_hWnd) {
      // The focus is remembered on entry only: once the preview has it, further moves must not
      // replace the remembered window with the preview itself.
      if (HWND focus = ::GetFocus(); focus != preview_.m_hWnd) {
        focusBeforePreview = focus;
        preview_.SetFocus();
      }
    } else if (focusBeforePreview != nullptr) {
      // The remembered window may have been destroyed in the meantime, hence the test before it
      // gets the focus back.
      if (::IsWindow(focusBeforePreview)) ::SetFocus(focusBeforePreview);
      focusBeforePreview = nullptr;
    }
  }
  if (pMsg->message == WM_CTRL_ENTER && pMsg->hwnd == ruler_.m_hWnd) {
    TakeRuler();
    // With TRUE the message names the control that gets the focus. That is the ruler itself, so
    // the focus does not move on to the next control.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ruler_.m_hWnd), TRUE);
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CPage1::OnHelpInfo(HELPINFO* info) {
  const DWORD view = IsDlgButtonChecked(kPlan) == BST_CHECKED ? 71 : 72;
  const std::vector<HelpContextRange> help = {
      {kPlan, kPlan, 71}, {kProfile, kProfile, 72}, {kPreview, kPreview, view}, {kAnchoredRight, kAnchoredRight, view},
      {kRulerShown, kRulerShown, 70}, {kRuler, kRuler, 70},
  };
  return ShowContextHelp(info, help, HelpPoint::kRequest, true) ? TRUE : CPropertyPage::OnHelpInfo(info);
}

/*
 * Runs the page where a section's width, height or diameter is chosen, either directly or from a
 * velocity. OnInitDialog fills the combos from the stored history and last values, and each later
 * showing of the page lays out the controls and reloads the selection. Changes go to the dialog as
 * value codes, 0 for diameter, 1 for width and 2 for height; ApplyToSection writes the page's
 * values to a section and ShowSection brings a section's values back. FixedSide, the side that is
 * given, is shared by nearly all of this and decides which controls are shown.
 */
#include "route/tab_dim.h"

#include "controls/edit_list_messages.h"
#include "mfc/data_exchange.h"
#include "page_controls.h"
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

IMPLEMENT_DYNCREATE(CTabDim, RouteScrolledPage)

BEGIN_MESSAGE_MAP(CTabDim, RouteScrolledPage)
  ON_WM_SHOWWINDOW()
  ON_CBN_SELCHANGE(CTabDim::kSideCombo, &CTabDim::OnPipeTypeChange)
  ON_CBN_SELCHANGE(CTabDim::kVelocityCombo, &CTabDim::OnSelChange1108)
  ON_CBN_SELCHANGE(CTabDim::kWidthCombo, &CTabDim::OnSelChange1110)
  ON_EN_KILLFOCUS(CTabDim::kStdWidth, &CTabDim::OnKillFocusWidth)
  ON_CBN_SELCHANGE(CTabDim::kHeightCombo, &CTabDim::OnSelChange1053)
  ON_EN_KILLFOCUS(CTabDim::kStdHeight, &CTabDim::OnKillFocusHeight)
  ON_EN_KILLFOCUS(CTabDim::kStdDiameter, &CTabDim::OnKillFocusDiameter)
  ON_CBN_SELCHANGE(CTabDim::kDiameterCombo, &CTabDim::OnSelChange1156)
  ON_BN_CLICKED(CTabDim::kFittingPositions, &CTabDim::OnFittingPositions)
  ON_BN_CLICKED(CTabDim::kHelpVelocities, &CTabDim::OnHelpVelocities)
END_MESSAGE_MAP()

namespace {

constexpr int kVelocityHistory = 5;
constexpr int kSizeHistory = 28;

}  // namespace

CTabDim::CTabDim() : RouteScrolledPage(kTemplateId) {}

// The members are attached to their controls here on the first exchange, which the base
// OnInitDialog sets off; before that they have no window.
void CTabDim::DoDataExchange(CDataExchange* pDX) {
  RouteScrolledPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSideCombo, SideCombo);
  DDX_Control(pDX, kVelocityCombo, VelocityCombo);
  DDX_Control(pDX, kWidthCombo, WidthCombo);
  DDX_Control(pDX, kHeightCombo, HeightCombo);
  DDX_Control(pDX, kDiameterCombo, DiameterCombo);
  DDX_Control(pDX, kStdWidth, StdWidthEdit);
  DDX_Control(pDX, kStdHeight, StdHeightEdit);
  DDX_Control(pDX, kStdDiameter, StdDiameterEdit);
  DDX_Control(pDX, kHelpVelocities, VelocityHelp);
}

// Turns the side index into the bit ShowSideControls tests: 0 gives 1, 1 gives 2 and 2 gives 4. An
// unknown side gives 0, so no bit is set.
int CTabDim::SideFlags() const {
  switch (FixedSide) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case kMixedSides: return 8;
    default: return 0;
  }
}

BOOL CTabDim::OnInitDialog() {
  CRect rect;
  GetWindowRect(&rect);
  // The full size is measured before the base class initialises the page, and the scroller gets it
  // first.
  Scroller.SetFullSize(rect.Width(), rect.Height());
  RouteScrolledPage::OnInitDialog();
  // Without its dialog the page has no route to read from, so the combos are left unfilled.
  if (Dialog == nullptr) return FALSE;
  // The side given last is the width or the height; another is told as the dialog opens (by the dialog's own
  // reading of it, when it sizes on a velocity).
  FixedSide = ReadRememberedChoice("LAST_AORB", FixedSide, 1,
                                   Dialog->Route.DimensionsOnly ? &Dialog->Route.UnusableValues : nullptr);
  SideCombo.SetCurSel(FixedSide);
  const std::string settings = GetSettingsPath();
  struct History {
    RouteNumberCombo& combo;
    const char* history;
    int count;
    const char* last;
    CString* text;
  };
  const bool dimensionsOnly = Dialog->Route.DimensionsOnly;
  CString velocity;
  const History histories[] = {{VelocityCombo, "HIST_W", kVelocityHistory, "LAST_W", &velocity},
                               {WidthCombo, "HIST_WIDTH", kSizeHistory, "LAST_WIDTH", &WidthText},
                               {HeightCombo, "HIST_HEIGHT", kSizeHistory, "LAST_HEIGHT", &HeightText},
                               {DiameterCombo, "HIST_DIAM", kSizeHistory, "LAST_DIAM", &DiamText}};
  for (const History& history : histories) {
    // The diameter can be picked from a list just in dimensions-only mode; otherwise that combo
    // gets no history and DiamText is left as it is.
    if (&history.combo == &DiameterCombo && !dimensionsOnly) continue;
    // The history has to be attached before the last value is selected, because the selection
    // looks for the value among the entries and inserts it at the top when it is not there.
    history.combo.AttachHistory(settings.c_str(), MakeRouteIniKey(history.history).c_str(), history.count);
    // A result of -1 means there is no usable last value; the text then stays unchanged.
    const int found = SelectIniValueInCombo(history.last, history.combo);
    if (found >= 0) history.combo.GetLBText(found, *history.text);
  }
  if (!velocity.IsEmpty()) Dialog->Route.LastW = static_cast<LPCSTR>(velocity);
  if (!Dialog->EditMode) {
    // While this flag is set, ApplyToSection also recalculates the section and puts back sizes the
    // user gave. It is cleared straight afterwards so that ordinary changes skip that work.
    ApplyingDefaults = true;
    Dialog->ApplyPageDefaults();
    ApplyingDefaults = false;
  }
  EnableItem(*this, kFittingPositions, true);
  // Owner draw makes Windows ask for the control to be painted through WM_DRAWITEM instead of
  // drawing plain static text.
  VelocityHelp.ModifyStyle(0, SS_OWNERDRAW);
  UpdateData(FALSE);
  return TRUE;
}

void CTabDim::OnShowWindow(BOOL bShow, UINT nStatus) {
  RouteScrolledPage::OnShowWindow(bShow, nStatus);
  if (!bShow || Dialog == nullptr) return;
  // The layout comes first, then the sections and the selection are loaded into the controls, and
  // UpdateData shows the result.
  ArrangeForMode(Dialog->Route.DimensionsOnly);
  if (CWnd* button = GetDlgItem(kFittingPositions)) button->SetFocus();
  Dialog->SectionsToPages();
  Dialog->SelectionToPageDim();
  UpdateData(FALSE);
}

// Switches the page between sizing on a velocity and giving the dimensions directly. It walks the
// sibling windows from kFirstSizingControl on, so the order of the controls in the dialog template
// matters: the first six visited supply the grid that the dimension controls are placed on.
void CTabDim::ArrangeForMode(bool dimensionsOnly) {
  CWnd* child = GetDlgItem(kFirstSizingControl);
  CPoint corners[6];
  int recorded = 0;
  int buttonLeft = 0;
  for (; child != nullptr; child = child->GetNextWindow()) {
    child->ShowWindow(dimensionsOnly ? SW_HIDE : SW_SHOW);
    CRect rect;
    child->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The corners are in client coordinates, as SetWindowPos expects for a child window.
    if (recorded < 6) corners[recorded++] = rect.TopLeft();
    if (child->GetDlgCtrlID() == kFittingPositions) buttonLeft = rect.left;
  }
  // With fewer than six corners there is no complete grid, so nothing is moved.
  if (dimensionsOnly && recorded == 6) {
    const CPoint* p = corners;
    // One row step below p[3]: with p[1].y = 40 and p[3].y = 65 the height row is at 90. The
    // button goes a further step down plus 5, at 2 * 90 - 65 + 5 = 120.
    const int heightRow = 2 * p[3].y - p[1].y;
    const struct {
      int id;
      CPoint at;
    } moves[] = {{kDiameterLabel, p[0]},
                 {kDiameterCombo, CPoint(p[3].x, p[1].y)},
                 {kWidthLabel, CPoint(p[0].x, p[2].y)},
                 {kWidthCombo, p[3]},
                 {kHeightLabel, CPoint(p[0].x, p[5].y)},
                 {kHeightCombo, CPoint(p[3].x, heightRow)},
                 {kUnitLabels[0], CPoint(p[4].x, p[2].y)},
                 {kUnitLabels[1], CPoint(p[4].x, p[5].y)},
                 {kUnitLabels[2], CPoint(p[4].x, p[0].y)},
                 {kFittingPositions, CPoint(buttonLeft, 2 * heightRow - p[3].y + 5)}};
    for (const auto& move : moves) {
      if (CWnd* control = GetDlgItem(move.id)) {
        // SWP_NOSIZE makes the two zero sizes ignored, so each control keeps its own size.
        control->SetWindowPos(nullptr, move.at.x, move.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // The walk above may have hidden this control along with the sizing ones, so it is shown
        // again in its new place.
        control->ShowWindow(SW_SHOW);
      }
    }
  }
  if (!dimensionsOnly) {
    // These labels belong to the dimensions-only layout and are hidden after the walk, which shows
    // whatever it passes in this mode.
    for (int id : {kDiameterLabel, kWidthLabel, kHeightLabel}) ShowItem(*this, id, false);
  }
  ShowItem(*this, kDiameterCombo, dimensionsOnly);
}

// Enables and shows the size controls that suit the given side. The flags are the bits from
// SideFlags, and their meaning depends on the mode: with dimensions only they choose what can be
// edited, otherwise they choose which controls are visible.
void CTabDim::ShowSideControls(bool dimensionsOnly, int flags) {
  if (dimensionsOnly) {
    // Here bit 2 enables the diameter and bit 1 enables width and height together, so a single bit
    // leaves either the round or the rectangular size open.
    EnableItem(*this, kDiameterCombo, (flags & 2) != 0);
    EnableItem(*this, kWidthCombo, (flags & 1) != 0);
    EnableItem(*this, kHeightCombo, (flags & 1) != 0);
    return;
  }
  for (int id : {kSideCombo, kVelocityCombo, kVelocity}) EnableItem(*this, id, true);
  // Each size control is shown or hidden once, as it ends: one hidden on the way and shown again would drop the focus
  // a person is giving it (the velocity box left for a size box lays the page out again).
  const bool mixed = flags == 3;
  const bool widthGiven = !mixed && (flags & 1) != 0;
  const bool heightGiven = !mixed && (flags & 2) != 0;
  if (mixed) {
    const char* none = Dialog != nullptr ? Dialog->NoChoiceText.c_str() : "";
    for (int id : {kComputedHeight, kComputedWidth, kVelocity, kHydraulicDiameter}) SetItemText(*this, id, none);
  }
  // Giving one side shows its combo together with the computed and standard boxes of the other.
  // With flags = 1 the width combo, the computed height and the standard height are shown, and the
  // other three are hidden.
  const struct {
    int id;
    bool shown;
  } sizes[] = {{kWidthCombo, widthGiven},
               {kComputedHeight, mixed || widthGiven},
               {kStdHeight, widthGiven},
               {kHeightCombo, heightGiven},
               {kComputedWidth, mixed || heightGiven},
               {kStdWidth, heightGiven}};
  for (const auto& size : sizes) ShowItem(*this, size.id, size.shown);
  // Bit 4 is the round case: neither the width nor the height is given, and both diameter boxes
  // appear.
  const bool round = (flags & 4) != 0;
  for (int id : {kComputedDiameter, kStdDiameter}) {
    EnableItem(*this, id, round);
    ShowItem(*this, id, round);
  }
  EnableItem(*this, kHydraulicDiameter, true);
}

// Brings page and section to the same side. A section with no side yet takes the page's; otherwise
// the page follows the section.
void CTabDim::SyncSectionSide(RouteSegment& section) {
  if (section.Dimensions->FixedSide == RouteDimensions::kNoSizedSide) {
    section.Dimensions->FixedSide = FixedSide;
  } else {
    FixedSide = section.Dimensions->FixedSide;
  }
  // Setting the selection from code sends no CBN_SELCHANGE, so OnPipeTypeChange does not run again
  // from here.
  SideCombo.SetCurSel(FixedSide);
}

void CTabDim::OnPipeTypeChange() {
  if (Dialog == nullptr) return;
  const int selected = SideCombo.GetCurSel();
  const int old = FixedSide;
  if (selected == old) return;
  // The mixed entry describes a selection whose sections differ and cannot be chosen as a side, so
  // the combo goes back to the earlier one.
  if (selected == kMixedSides) {
    SideCombo.SetCurSel(old);
    return;
  }
  if (old == kMixedSides) {
    // The text is not used afterwards; the call is made for the combo's sake.
    CString text;
    Dialog->TakeComboSelection(SideCombo, text);
  }
  // FixedSide is set before the dialog is told, since ApplyToSection and SideFlags both read it.
  FixedSide = selected;
  Dialog->ApplyFixedSide(selected);
  ShowSideControls(Dialog->Route.DimensionsOnly, SideFlags());
}

void CTabDim::OnSelChange1108() {
  if (Dialog != nullptr) Dialog->ApplyVelocityToAll(nullptr);
}

void CTabDim::OnSelChange1110() {
  if (Dialog == nullptr) return;
  // The dialog handles the change first; WidthText is brought up to date by the call after it. The
  // height and diameter handlers keep the same order.
  Dialog->OnValueChanged(1, nullptr);
  Dialog->TakeComboSelection(WidthCombo, WidthText);
}

void CTabDim::OnSelChange1053() {
  if (Dialog == nullptr) return;
  Dialog->OnValueChanged(2, nullptr);
  Dialog->TakeComboSelection(HeightCombo, HeightText);
}

void CTabDim::OnSelChange1156() {
  if (Dialog == nullptr) return;
  Dialog->OnValueChanged(0, nullptr);
  Dialog->TakeComboSelection(DiameterCombo, DiamText);
}

// Runs when the box loses the focus and also on Enter, through PreTranslateMessage; the two other
// size boxes work the same way.
void CTabDim::OnKillFocusWidth() {
  if (Dialog != nullptr) Dialog->OnEditKillFocus(1);
}

void CTabDim::OnKillFocusHeight() {
  if (Dialog != nullptr) Dialog->OnEditKillFocus(2);
}

void CTabDim::OnKillFocusDiameter() {
  if (Dialog != nullptr) Dialog->OnEditKillFocus(0);
}

BOOL CTabDim::PreTranslateMessage(MSG* pMsg) {
  // Enter pressed in a child control skips the base class's translation. FALSE leaves the message
  // unconsumed, so it can still reach the control.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd != m_hWnd) return FALSE;
  // PreTranslateMessage sees posted messages and not sent ones, so an edit has to post this one
  // for it to be noticed here.
  if (pMsg->message == kInPlaceEnter) {
    const struct {
      CInPlaceEdit& edit;
      void (CTabDim::*handler)();
    } edits[] = {{StdWidthEdit, &CTabDim::OnKillFocusWidth},
                 {StdHeightEdit, &CTabDim::OnKillFocusHeight},
                 {StdDiameterEdit, &CTabDim::OnKillFocusDiameter}};
    for (const auto& entry : edits) {
      // An edit without a window is passed over, so a null handle is not taken for a match.
      if (entry.edit.m_hWnd == nullptr || pMsg->hwnd != entry.edit.m_hWnd) continue;
      (this->*entry.handler)();
      // The whole text is selected after the value is taken, so that typing again replaces it.
      entry.edit.SetSel(0, -1);
      return TRUE;
    }
  }
  return RouteScrolledPage::PreTranslateMessage(pMsg);
}

// Writes the page's values to one section. With dimensions only, all three combos are applied;
// otherwise just the given side's combo is, and the other side comes out of the recalculation.
void CTabDim::ApplyToSection(RouteSegment& section) {
  if (Dialog == nullptr) return;
  if (Dialog->Route.DimensionsOnly) {
    Dialog->ApplyComboValue(DiameterCombo, &section, "LAST_DIAM", nullptr);
    Dialog->ApplyComboValue(WidthCombo, &section, "LAST_WIDTH", nullptr);
    Dialog->ApplyComboValue(HeightCombo, &section, "LAST_HEIGHT", nullptr);
    return;
  }
  // A section that has no side yet gets the page's here, before any value is applied.
  if (section.Dimensions->FixedSide == RouteDimensions::kNoSizedSide) section.Dimensions->FixedSide = FixedSide;
  switch (FixedSide) {
    case 0:
      Dialog->ApplyComboValue(WidthCombo, &section, "LAST_WIDTH", nullptr);
      if (ApplyingDefaults) {
        // The recalculation comes first and the user's own height is applied after it, so the
        // computed height does not replace the one the user gave.
        Dialog->RecalcSection(section, true);
        if (section.HeightByUser) Dialog->ApplyEditValue(StdHeightEdit, section, "LAST_HEIGHT");
      }
      break;
    case 1:
      Dialog->ApplyComboValue(HeightCombo, &section, "LAST_HEIGHT", nullptr);
      if (ApplyingDefaults) {
        Dialog->RecalcSection(section, true);
        if (section.WidthByUser) Dialog->ApplyEditValue(StdWidthEdit, section, "LAST_WIDTH");
      }
      break;
    // Reached for the round and the mixed side, where no combo value is applied. An unset side was
    // filled in above, so SyncSectionSide here makes the page follow the section.
    default:
      SyncSectionSide(section);
      if (ApplyingDefaults) {
        Dialog->RecalcSection(section, true);
        if (section.DiameterByUser) Dialog->ApplyEditValue(StdDiameterEdit, section, "LAST_DIAM");
      }
      break;
  }
}

// Loads a section's sizes into the combos, adding a size to the list if it is missing, and then
// updates which controls are shown.
void CTabDim::ShowSection(RouteSegment& section) {
  if (Dialog == nullptr) return;
  // A section with no side yet has no sizes of its own to show, so the flow is reversed: it takes
  // the page's side and values.
  if (section.Dimensions->FixedSide == RouteDimensions::kNoSizedSide) {
    section.Dimensions->FixedSide = FixedSide;
    ApplyToSection(section);
    return;
  }
  if (Dialog->Route.DimensionsOnly) {
    // All three chosen sizes are loaded in this mode; otherwise just the given side's effective
    // size is, along with its text member.
    SelectOrInsert(WidthCombo, section.GetWidth(RouteDimensions::kChosen));
    SelectOrInsert(HeightCombo, section.GetHeight(RouteDimensions::kChosen));
    SelectOrInsert(DiameterCombo, section.GetDiameter(RouteDimensions::kChosen));
  } else if (section.Dimensions->FixedSide == RouteDimensions::kWidthGiven) {
    SelectOrInsert(WidthCombo, section.GetWidth(RouteSegment::kEffective));
    Dialog->TakeComboSelection(WidthCombo, WidthText);
  } else if (section.Dimensions->FixedSide == RouteDimensions::kHeightGiven) {
    SelectOrInsert(HeightCombo, section.GetHeight(RouteSegment::kEffective));
    Dialog->TakeComboSelection(HeightCombo, HeightText);
  }
  ShowSideControls(Dialog->Route.DimensionsOnly, SideFlags());
}

void CTabDim::OnFittingPositions() {
  if (Dialog == nullptr) return;
  Dialog->Route.CreateFittingPositions();
}

void CTabDim::OnHelpVelocities() {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr) return;
  HtmlHelpA(m_hWnd, (app->HelpPath + kHelpTopic).c_str(), HH_DISPLAY_TOPIC, 0);
}

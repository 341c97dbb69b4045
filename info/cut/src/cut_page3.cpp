/*
 * Holds the options of the cut drawing: title, colour, layer, table, station and orientation
 * settings, fixed ends and number boxes. The table kNumberBoxes drives the number boxes:
 * OnSetFocus keeps the text found on entry, LeaveBox takes or refuses the new one, and Number and
 * DrawnNumber read the boxes for use. Handlers whose change needs a new drawing set bits in the
 * window's dirty flags and draw nothing themselves. The boxes for the fixed ends mirror marks on
 * the item list, and a change may start on either page.
 */
#include <optional>
#include <span>

#include "cut/context_help.h"
#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "cut/qor_ini_keys.h"
#include "cut/settings_file.h"
#include "cut/settings_history.h"
#include "cut/settings_lists.h"
#include "cut/settings_numbers.h"
#include "host_api/outside_value.h"
#include "info/item_data.h"
#include "info/item_number.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/setting_number.h"
#include "info/texts.h"
#include "mfc/module_state.h"
#include "settings/settings_store_ini.h"
#include "win/control_button.h"
#include "win/resource.h"

namespace {

constexpr int kLayerString = 97;
constexpr int kIcons[] = {5004, 5005};
constexpr int kHistoryEntries = 4;
constexpr int kSpaceListEntries = 256;
constexpr int kSpaceBuffer = 250;
// Used when no entry of the decimals list is selected; the same count as the default of the
// setting below.
constexpr int kDefaultDecimals = 3;
// The count of decimals is also the index in the list: OnInitDialog selects the entry by it and
// SaveTableSettings writes the selected index back.
constexpr qor::OutsideValue kTablePrecisionSetting =
    qor::Setting("CUT", "TAB_CUT_PRECISION").Whole().Within(qor::Between(0, 6)).ToldOr("3").Longest(119);
constexpr UINT kBeyondDrawing = 114;

// The number boxes: the setting each shows (its default stands in for a text no drawing can use), how it writes its
// number ("%.3f" for the levels and the depth, "%.1f" for the table spacing, each within what the setting's reader
// takes), and the registry history saved when it is left (none for the table spacing, listed from "QOR_SET.DAT").
struct NumberBox {
  int id;
  const IniKey* key;
  NumberForm form;
  const char* history;
};
constexpr NumberForm kLevelForm{3, 63};
constexpr NumberBox kNumberBoxes[] = {
    {CPage3::kTableSpace, &kCutTableSpace, {1, 249}, nullptr},
    {CPage3::kHeight1, &kCutHeight1, kLevelForm, "ComboHeight1"},
    {CPage3::kHeight2, &kCutHeight2, kLevelForm, "ComboHeight2"},
    {CPage3::kBedding, &kCutBeddingDepth, kLevelForm, "HloubkaPodsypu"},
    {CPage3::kAbsoluteLevel, &kCutAbsoluteLevel, kLevelForm, "AbsolutniVyska"},
};
// The table spacing must stay first in kNumberBoxes, with the four level boxes after it: this
// reference and the span below go by position, and OnInitDialog takes the histories by index in
// the span.
constexpr const NumberBox& kTableSpaceBox = kNumberBoxes[0];
// The levels and the depth, shown from section CUT by the window.
constexpr std::span<const NumberBox> kLevelBoxes{kNumberBoxes + 1, 4};

// Returns null for a control that is not a number box; the focus handlers rely on this to pass
// over other controls in their id range.
const NumberBox* FindNumberBox(int id) {
  for (const NumberBox& box : kNumberBoxes) {
    if (box.id == id) return &box;
  }
  return nullptr;
}
// Paired by index with enterMovesOn_, which needs room for each entry here.
constexpr int kEnterMovesOn[] = {CPage3::kTitleOn,    CPage3::kTable,     CPage3::kTableMaterial,
                                 CPage3::kTableLength, CPage3::kTableSlope, CPage3::kSigns,
                                 CPage3::kAltitude,   CPage3::kStartFixed, CPage3::kEndFixed};
// The controls that are usable only while the table is on. kStation is among them and has
// dependents of its own, see UpdateStationControls.
constexpr int kTableRows[] = {CPage3::kTableMaterial, CPage3::kTableLength, CPage3::kTableSlope,
                              CPage3::kStation,       CPage3::kLegend,      CPage3::kExcavation,
                              CPage3::kPipeInvert,    CPage3::kTerrain};

// An entry is the first id, the last id and the help topic: 1001 and 1002 share topic 81.
constexpr HelpContextRange kHelp[] = {
    {1001, 1002, 81}, {3004, 3004, 81}, {1011, 1011, 86}, {1012, 1012, 90}, {3011, 3011, 90},
    {1014, 1014, 89}, {3010, 3010, 89}, {5023, 5023, 89}, {3007, 3007, 80}, {5009, 5009, 80},
    {3009, 3009, 88}, {5021, 5021, 88}, {3021, 3021, 82}, {5010, 5010, 82}, {5014, 5014, 83},
    {5015, 5015, 84}, {5016, 5016, 85}, {5022, 5022, 87},
};

// The box's setting as stored, or its default when the box would not take it ("inf" left by an older window).
std::string StoredNumber(const NumberBox& box) {
  return NumberOrDefault(ReadKey(*box.key), box.form, box.key->defaultText);
}

}  // namespace

// The focus handlers cover the run of ids from kTableSpace to kBedding. A box given an id outside
// that run would no longer be taken when it is left.
BEGIN_MESSAGE_MAP(CPage3, CPropertyPage)
  ON_BN_CLICKED(CPage3::kTitleOn, &CPage3::OnTitleOn)
  ON_BN_CLICKED(CPage3::kTable, &CPage3::OnTable)
  ON_BN_CLICKED(CPage3::kStation, &CPage3::OnStation)
  ON_CONTROL_RANGE(BN_CLICKED, CPage3::kOrientation0, CPage3::kOrientation1, &CPage3::OnOrientation)
  ON_BN_CLICKED(CPage3::kSigns, &CPage3::OnOptionChanged)
  ON_BN_CLICKED(CPage3::kStationAll, &CPage3::OnOptionChanged)
  ON_CBN_SELENDOK(CPage3::kTableSpace, &CPage3::OnOptionChanged)
  ON_CBN_SELENDOK(CPage3::kTablePrecision, &CPage3::OnOptionChanged)
  ON_CBN_SELCHANGE(CPage3::kStationSample, &CPage3::OnOptionChanged)
  ON_CBN_SELCHANGE(CPage3::kColour, &CPage3::OnColourChanged)
  ON_BN_CLICKED(CPage3::kStartFixed, &CPage3::OnStartFixed)
  ON_BN_CLICKED(CPage3::kEndFixed, &CPage3::OnEndFixed)
  ON_CONTROL_RANGE(CBN_SETFOCUS, CPage3::kTableSpace, CPage3::kBedding, &CPage3::OnSetFocus)
  ON_CONTROL_RANGE(CBN_KILLFOCUS, CPage3::kTableSpace, CPage3::kBedding, &CPage3::OnKillFocus)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPage3::CPage3()
    : CPropertyPage(kTemplate),
      tableSpace_(0, RegHistoryCombo::inputSignedDecimal),
      tablePrecision_(0, RegHistoryCombo::inputAny),
      height1_(0, RegHistoryCombo::inputSignedDecimal),
      height2_(0, RegHistoryCombo::inputSignedDecimal),
      bedding_(0, RegHistoryCombo::inputSignedDecimal),
      absoluteLevel_(0, RegHistoryCombo::inputSignedDecimal),
      layer_(comboLayerKeys::kDialogMaxCount, comboHistory::kDialogFlags, comboLayerKeys::kDialogLayerFlags) {
  // The window saves the title's history on OK only.
  title_.saveOnDestroy = false;
  const HINSTANCE resources = AfxGetResourceHandle();
  // Icons from LoadIcon are shared resources, so the page does not destroy them.
  for (int i = 0; i < 2; ++i) orientationIcons_[i] = LoadIconA(resources, MAKEINTRESOURCEA(kIcons[i]));
}

CPage3::~CPage3() = default;

// An id other than the first three falls to absoluteLevel_, so callers pass level boxes only.
// LeaveBox makes sure of it by returning early for the table spacing, which has no history.
RegHistoryCombo& CPage3::heightBox(int id) {
  switch (id) {
    case kHeight1: return height1_;
    case kHeight2: return height2_;
    case kBedding: return bedding_;
    default: return absoluteLevel_;
  }
}

std::string CPage3::Text(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return static_cast<const char*>(text);
}

BOOL CPage3::OnInitDialog() {
  title_.SubclassDlgItem(kTitle, this);
  colour_.SubclassDlgItem(kColour, this);
  tableSpace_.SubclassDlgItem(kTableSpace, this);
  tablePrecision_.SubclassDlgItem(kTablePrecision, this);
  for (const NumberBox& box : kLevelBoxes) heightBox(box.id).SubclassDlgItem(box.id, this);
  layer_.SubclassDlgItem(kLayer, this);
  for (std::size_t i = 0; i < std::size(kEnterMovesOn); ++i) enterMovesOn_[i].SubclassDlgItem(kEnterMovesOn[i], this);
  CPropertyPage::OnInitDialog();

  SendDlgItemMessage(kOrientation0, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(orientationIcons_[0]));
  SendDlgItemMessage(kOrientation1, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(orientationIcons_[1]));
  ApplyEnableRules();
  LoadSettingsHistories({{&height1_, kLevelBoxes[0].history},
                         {&height2_, kLevelBoxes[1].history},
                         {&bedding_, kLevelBoxes[2].history},
                         {&absoluteLevel_, kLevelBoxes[3].history}},
                        kCutHistoryKey);
  // Shows the first history entry; ShowStoredLevels replaces it with the stored setting when it is
  // called.
  for (const NumberBox& box : kLevelBoxes) heightBox(box.id).SetCurSel(0);
  SendDlgItemMessage(kStationSample, CB_SETCURSEL, 0, 0);

  SetDlgItemText(kTableSpace, StoredNumber(kTableSpaceBox).c_str());
  // The table's decimals are an entry of the list (0 to 6): a stored count outside it is told and the default taken,
  // not left to a selection that fails.
  tablePrecision_.SetCurSel(static_cast<int>(DeclaredSetting(kTablePrecisionSetting, theModuleContext.iniPath)));
  layerText_ = static_cast<const char*>(ModuleString(kLayerString));
  // The default layer name is entered before the stored history is loaded, so the list has an
  // entry even without a settings file.
  layer_.AddToHistory(layerText_.c_str(), true);
  if (!theModuleContext.iniPath.empty()) {
    settingsStoreIni store;
    if (store.Open(theModuleContext.iniPath.c_str(), "CUT")) layer_.LoadHistory(store, nullptr, true);
    // The shown layer is the one drawn on.
    TakeLayer();
  }
  const SettingsFile set = QorSetDat();
  for (int i = 0; i < kSpaceListEntries; ++i) {
    const std::string space = set.Text("TAB_CUT_SPACE", std::to_string(i).c_str(), "", kSpaceBuffer);
    // The entries are numbered from 0 without gaps: if "0", "1" and "3" exist, the list ends after
    // "1".
    if (space.empty()) break;
    tableSpace_.AddString(space.c_str());
  }
  return TRUE;
}

// Bits are added to those already set, so an earlier request is not lost.
void CPage3::MarkDirty(int bits) {
  if (window_ != nullptr) window_->dirty |= bits;
}

void CPage3::ApplyEnableRules() {
  GetDlgItem(kTitle)->EnableWindow(Checked(kTitleOn));
  const bool table = Checked(kTable);
  for (int id : kTableRows) GetDlgItem(id)->EnableWindow(table);
  UpdateStationControls();
  // Settles on exactly one button: with neither checked, the second is chosen.
  CheckRadioButton(kOrientation0, kOrientation1, Checked(kOrientation0) ? kOrientation0 : kOrientation1);
}

// Asks whether kStation is enabled as well as checked, so callers must enable or disable the
// table's controls first. With the table off, the three controls are disabled even though kStation
// keeps its check.
void CPage3::UpdateStationControls() {
  const bool on = Checked(kStation) && GetDlgItem(kStation)->IsWindowEnabled();
  for (int id : {kStationAll, kStationSpin, kStationSample}) GetDlgItem(id)->EnableWindow(on);
}

void CPage3::SelectStationFormat(const char* text) {
  int entry = static_cast<int>(SendDlgItemMessage(kStationSample, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(text)));
  // The search ignores case; a sample is matched as it is written.
  if (entry >= 0) {
    char found[1024] = {};
    SendDlgItemMessage(kStationSample, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(found));
    if (std::string(found) != text) entry = -1;
  }
  if (entry < 0) {
    // The add returns the index where the list put the text, which may not be the end if the list
    // is sorted; that index is then selected.
    entry = static_cast<int>(SendDlgItemMessage(kStationSample, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }
  SendDlgItemMessage(kStationSample, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void CPage3::TakeColour() {
  const int entry = colour_.GetCurSel();
  // The colour is the entry's item data, not its index. With nothing selected the window keeps its
  // colour.
  if (window_ != nullptr && entry >= 0) window_->descriptionColour = static_cast<int>(colour_.GetItemData(entry));
  MarkDirty(CQorCutDlg::kRebuild);
}

// An unusable text counts as the setting's default, so the caller gets a number in any case; an id
// without a number box gives 0.
double CPage3::Number(int id) const {
  const NumberBox* box = FindNumberBox(id);
  if (box == nullptr) return 0.0;
  return ParseNumber(NumberOrDefault(Text(id), box->form, box->key->defaultText).c_str());
}

// Like Number, but also checks the size in metres: 5000 at 0.001 metres per unit is tested as 5. A
// value beyond the extent is told to the user as the setting's line, and the default is returned;
// the text in the box is left alone.
double CPage3::DrawnNumber(int id, double metresPerUnit) {
  const double value = Number(id);
  const NumberBox* box = FindNumberBox(id);
  if (box == nullptr || WithinDrawnExtent(value * metresPerUnit)) return value;
  const std::string setting =
      std::string(box->key->key) + "=" + Text(id) + " [" + box->key->section + "] QOR.INI";
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(kBeyondDrawing)), setting.c_str(), 1023);
  ShowMessage(m_hWnd, text.c_str(), nullptr, 1);
  return ParseNumber(box->key->defaultText);
}

// Gives 0 as long as the control has no window.
double CPage3::GetTableSpace() const { return tableSpace_.m_hWnd == nullptr ? 0.0 : Number(kTableSpace); }

void CPage3::ShowStoredLevels() {
  for (const NumberBox& box : kLevelBoxes) SetDlgItemText(box.id, StoredNumber(box).c_str());
}

// Checks the number boxes in table order and stops at the first that fails, so one call refuses at
// most one box. With refuse false it answers without involving the user.
bool CPage3::TakeNumbers(bool refuse) {
  for (const NumberBox& box : kNumberBoxes) {
    const std::string text = Text(box.id);
    // An emptied box is written empty, and its readers take their defaults.
    if (IsBlankNumber(text) || WrittenNumber(text, box.form, nullptr)) continue;
    if (refuse) TakeNumber(m_hWnd, GetDlgItem(box.id)->m_hWnd, box.form, true);
    return false;
  }
  return true;
}

// Works before the page has a window too: the format then keeps its own initial values. With
// nothing selected in the decimals list the count is 3, and the count used is kept in
// decimalsIndex_.
std::string CPage3::FormatNumber(double value, int kind) {
  CutNumberFormat format;
  if (m_hWnd != nullptr && GetDlgItem(kStationSample) != nullptr) format.stationSample = Text(kStationSample);
  if (tablePrecision_.m_hWnd != nullptr) {
    const int selected = tablePrecision_.GetCurSel();
    decimalsIndex_ = selected >= 0 ? selected : kDefaultDecimals;
    format.decimalsIndex = decimalsIndex_;
  }
  return FormatCutNumber(value, kind, format);
}

void CPage3::SaveTableSettings() {
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutTableSpace, Text(kTableSpace)));
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutTablePrecision, std::to_string(tablePrecision_.GetCurSel())));
  // The two keys above are written in any case; the layer history needs the path of the settings
  // file.
  if (theModuleContext.iniPath.empty()) return;
  settingsStoreIni store;
  // A history list is a convenience: one not kept loses no result.
  if (store.Open(theModuleContext.iniPath.c_str(), "CUT")) static_cast<void>(layer_.SaveHistory(store, nullptr, true));
}

// The box is set before the list is told, because SetFixed compares the two and would call back
// here if they differed. Without a window on the item list only the box changes.
void CPage3::SetStartFixed(int value) {
  Check(kStartFixed, value != 0);
  if (window_ != nullptr && window_->page2() != nullptr && window_->page2()->m_hWnd != nullptr) {
    window_->page2()->SetFixed(0, CPage2::kStart, value);
  }
}

void CPage3::SetEndFixed(int value) {
  Check(kEndFixed, value != 0);
  if (window_ != nullptr && window_->page2() != nullptr && window_->page2()->m_hWnd != nullptr) {
    // The last row has the index of the last item. With no items this is -1, which SetFixed
    // ignores.
    window_->page2()->SetFixed(window_->items.Count() - 1, CPage2::kEnd, value);
  }
}

void CPage3::Refresh() {
  if (m_hWnd == nullptr || window_ == nullptr) return;
  const CutItemArray& items = window_->items;
  const CutItem* first = items.At(0);
  const CutItem* last = items.At(items.Count() - 1);
  // Sets the boxes straight from the items' flags and not through SetStartFixed, so the marks in
  // the list are not touched. Where there is no item the box is cleared.
  Check(kStartFixed, first != nullptr && first->fixedLow);
  Check(kEndFixed, last != nullptr && last->fixedHigh);
  Invalidate();
}

void CPage3::OnTitleOn() {
  GetDlgItem(kTitle)->EnableWindow(Checked(kTitleOn));
  MarkDirty(CQorCutDlg::kRebuild);
}

void CPage3::OnTable() {
  const bool table = Checked(kTable);
  for (int id : kTableRows) GetDlgItem(id)->EnableWindow(table);
  UpdateStationControls();
}

void CPage3::OnStation() {
  MarkDirty(CQorCutDlg::kRebuild);
  UpdateStationControls();
}

void CPage3::OnOrientation(UINT id) {
  CheckRadioButton(kOrientation0, kOrientation1, static_cast<int>(id));
  // Two bits are set, so the window can tell a change of orientation from an ordinary rebuild.
  MarkDirty(CQorCutDlg::kRebuild | CQorCutDlg::kOrientationChanged);
}

void CPage3::OnOptionChanged() { MarkDirty(CQorCutDlg::kRebuild); }

void CPage3::OnColourChanged() { TakeColour(); }

void CPage3::OnStartFixed() {
  // The box already shows the new state here, so the list takes it over without calling back. The
  // window's end flags are updated after both pages agree.
  SetStartFixed(Checked(kStartFixed) ? 1 : 0);
  if (window_ != nullptr) window_->UpdateEndFlags();
}

void CPage3::OnEndFixed() {
  SetEndFixed(Checked(kEndFixed) ? 1 : 0);
  if (window_ != nullptr) window_->UpdateEndFlags();
}

void CPage3::TakeLayer() {
  CString value;
  WORD code = 0;
  // For the current-layer code the name comes from the window, not from the box. An empty value
  // under another code keeps the previous name, and when no value can be had the box gets the
  // previous name back.
  if (layer_.GetValue(&value, &code)) {
    if (code == comboLayerKeys::kCurrentLayerCode && window_ != nullptr) {
      layerText_ = window_->layerName;
    } else if (!value.IsEmpty()) {
      layerText_ = static_cast<const char*>(value);
    }
    return;
  }
  SetDlgItemText(kLayer, layerText_.c_str());
}

// Runs when a box loses the focus and on WM_CTRL_ENTER. A control that is neither the layer nor a
// number box is ignored.
void CPage3::LeaveBox(int id) {
  if (id == kLayer) {
    TakeLayer();
    return;
  }
  const NumberBox* box = FindNumberBox(id);
  if (box == nullptr) return;
  // An emptied box holds 0; a text no drawing can use is refused, and the box gets back its text from before the
  // edit (the setting's default when that was no number either).
  const std::optional<std::string> shown = IsBlankNumber(Text(id))
                                               ? WrittenNumber("0", box->form, nullptr)
                                               : TakeNumber(m_hWnd, GetDlgItem(id)->m_hWnd, box->form, false);
  if (!shown) {
    SetDlgItemText(id, NumberOrDefault(focusText_, box->form, box->key->defaultText).c_str());
    return;
  }
  SetDlgItemText(id, shown->c_str());
  // The table spacing is the box without a history: it asks for a rebuild instead. The level boxes
  // save their history and set no dirty bit here.
  if (box->history == nullptr) {
    MarkDirty(CQorCutDlg::kRebuild);
    return;
  }
  heightBox(id).InsertFirst(shown->c_str(), 0);
  SaveSettingsHistories({{&heightBox(id), box->history}}, kHistoryEntries, kCutHistoryKey);
}

void CPage3::OnSetFocus(UINT id) {
  // Kept so that LeaveBox can put this text back when the new one is refused.
  if (FindNumberBox(static_cast<int>(id)) != nullptr) focusText_ = Text(static_cast<int>(id));
}

void CPage3::OnKillFocus(UINT id) { LeaveBox(static_cast<int>(id)); }

BOOL CPage3::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_CTRL_ENTER) {
    const int id = ::GetDlgCtrlID(pMsg->hwnd);
    if (id == kTableSpace) {
      LeaveBox(id);
      // The focus stays in the box with its whole text selected, so the next number typed replaces
      // it.
      tableSpace_.SetEditSel(0, -1);
      return TRUE;
    }
    for (const NumberBox& box : kLevelBoxes) {
      if (box.id != id) continue;
      LeaveBox(id);
      // With TRUE the handle names the control to get the focus, which is the same box again.
      // Returning TRUE keeps the message from being dispatched further.
      SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pMsg->hwnd), TRUE);
      return TRUE;
    }
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CPage3::OnHelpInfo(HELPINFO* info) {
  return ShowContextHelp(info, kHelp, HelpPoint::kRequest, true) ? TRUE : CPropertyPage::OnHelpInfo(info);
}

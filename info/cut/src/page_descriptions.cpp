/*
 * Drives the settings page for the drawing's descriptions. OnInitDialog fills the combos from the
 * lists in QorSetDat and shows the stored keys; while the user edits, focusText_ keeps a box's
 * text from before the edit, so that Normalise can bring it back when the new one is refused.
 * TakeNumbers checks the number boxes, and Save writes the texts just as they stand, so the check
 * has to come first. The mask combo holds plain pointers to strings owned by masks_, which must
 * outlive its entries.
 */
#include "cut/page_descriptions.h"

#include <algorithm>
#include <array>

#include "controls/edit_list_messages.h"
#include "cut/color_number_dlg.h"
#include "cut/context_help.h"
#include "cut/qor_ini_keys.h"
#include "cut/settings_file.h"
#include "cut/settings_history.h"
#include "cut/settings_lists.h"
#include "cut/settings_numbers.h"
#include "host_api/number_text.h"
#include "host_api/outside_value.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "info/token_array.h"
#include "info/unusable_input.h"
#include "mfc/data_exchange.h"
#include "win/codepage.h"
#include "win/control_button.h"
#include "win/control_combobox.h"
#include "win/control_edit.h"

namespace {

// Combos with a history (id, input kind: 0 any text, 2 digits and '.', 4 digits, '.' and '-').
constexpr std::array<std::pair<int, int>, 15> kHistoryBoxes = {{{3002, 4}, {3005, 4}, {3008, 4}, {3011, 4},
                                                                {1036, 2}, {1034, 2}, {1039, 2}, {1040, 2},
                                                                {1026, 2}, {1030, 4}, {3003, 0}, {3006, 0},
                                                                {3009, 0}, {3012, 0}, {3015, 0}}};
// These combos are all offered the TEXT_HEIGHTS list, but the rule that a value must be above 0 is
// applied only to the ones in kHeightBoxes, not to 1036, 1039 and 1034.
constexpr int kTextHeightBoxes[] = {3002, 3005, 3008, 3011, 1036, 1039, 1034};
constexpr int kHeightBoxes[] = {3002, 3005, 3008, 3011};
// A text height typed into one of them, in millimetres on the sheet: above 0 (an emptied box is the default).
constexpr qor::OutsideValue kTextHeightBox = qor::Box({}, "text height").Within(qor::Above(0)).EmptyIsAbsent();
constexpr int kLayerBoxes[] = {3003, 3006, 3009, 3012, 3015};
constexpr int kNumberBoxes[] = {1030, 1036, 1034, 1039};
// A number accepted in one of these two boxes also goes to the front of the combo's list.
constexpr int kHistoryNumberBoxes[] = {1040, 1026};
// Every number box writes "%.1f" of its number, which the settings' readers take whole in 119 characters.
constexpr NumberForm kOneDecimal{1, 119};
constexpr const char* kDefaultHeight = "2.5";
constexpr int kMaskBox = 3001;
constexpr int kColourBox = 1033;
constexpr int kNumberPrefix = 2005;
constexpr int kFirstNumber = 2006;
constexpr int kEnterMovesOn[] = {1001, 1002, 5009, 5010, 5014};
constexpr int kColourEntryText = 57;
constexpr int kOtherColourImage = 8;
// The combos that show a key's text.
constexpr std::pair<int, const IniKey*> kNumberTexts[] = {
    {3002, &kDescHeight},     {3005, &kDescHeightTitle}, {3008, &kDescHeightPos},   {3011, &kDescHeightBranch},
    {1036, &kDescTextBound},  {1034, &kPositionOffset},  {1040, &kDescFlangeDist},  {1026, &kDescFixedLine},
};
constexpr std::pair<int, const IniKey*> kLayerTexts[] = {
    {3003, &kDescLayer}, {3006, &kDescLayerTitle}, {3009, &kDescLayerPos}, {3012, &kDescLayerBranch},
    {3015, &kDescLayerPosLine},
};

constexpr HelpContextRange kHelp[] = {
    {1001, 1002, 21}, {1014, 1014, 21}, {1009, 1009, 20}, {3001, 3004, 20}, {3014, 3014, 20}, {3021, 3021, 20},
    {5009, 5010, 20}, {1011, 1011, 23}, {1016, 1016, 23}, {3005, 3007, 23}, {1012, 1012, 25}, {1018, 1018, 25},
    {3008, 3010, 25}, {3015, 3016, 25}, {1013, 1013, 26}, {1019, 1019, 26}, {3011, 3013, 26}, {1015, 1015, 22},
    {1020, 1021, 22}, {2005, 2006, 22}, {5014, 5014, 22}, {1017, 1017, 24}, {5011, 5012, 24},
};

template <std::size_t N>
bool IsOneOf(int id, const int (&ids)[N]) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

const char* Flag(bool on) { return on ? "1" : "0"; }

// A number box by the key it is written to, as a message names it ("QOR_SET [DESC] HEIGHT").
std::string BoxName(int id) {
  for (const auto& [box, key] : kNumberTexts) {
    if (box == id) return std::string("QOR_SET [") + key->section + "] " + key->key;
  }
  // A box that is not in kNumberTexts is named by its number, so 1030 gives "QOR_SET box 1030".
  return "QOR_SET box " + std::to_string(id);
}

}  // namespace

// The ranges from 1026 to 3015 also catch the focus messages of combos that need no treatment,
// such as the mask combo 3001; OnComboSetFocus and Normalise sort them out by number.
BEGIN_MESSAGE_MAP(CPage01, CPropertyPage)
  ON_CONTROL_RANGE(CBN_SETFOCUS, 1026, 3015, &CPage01::OnComboSetFocus)
  ON_CONTROL_RANGE(CBN_KILLFOCUS, 1026, 3015, &CPage01::OnComboKillFocus)
  ON_CONTROL_RANGE(BN_CLICKED, 1001, 1002, &CPage01::OnRake)
  ON_BN_CLICKED(1037, &CPage01::OnBubble)
  ON_BN_CLICKED(1029, &CPage01::OnBranchBubble)
  ON_BN_CLICKED(1041, &CPage01::OnFixedLine)
  ON_BN_CLICKED(5011, &CPage01::OnHeightAtStart)
  ON_BN_CLICKED(5012, &CPage01::OnHeightAtEnd)
  ON_CBN_SELENDOK(kColourBox, &CPage01::OnColourChosen)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPage01::CPage01() : CPropertyPage(103) {
  // The combos are made here without windows; OnInitDialog ties them to the dialog's controls, so
  // no entries may be added to them before that.
  for (const auto& [id, kind] : kHistoryBoxes) boxes_.push_back({id, kind, std::make_unique<RegHistoryCombo>(0, kind)});
  mask_.saveOnDestroy = false;
}

CPage01::~CPage01() { FreeMaskData(); }

// The result of the search is used unchecked, so id must be one of those in kHistoryBoxes.
RegHistoryCombo& CPage01::Box(int id) {
  return *std::find_if(boxes_.begin(), boxes_.end(), [id](const HistoryBox& b) { return b.id == id; })->box;
}

std::string CPage01::TextOf(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return static_cast<const char*>(text);
}

void CPage01::FillLists() {
  const SettingsFile set = QorSetDat();
  // A missing number reads as "0" and is skipped, so the list in the file may have gaps; all 20
  // keys are tried.
  for (int i = 0; i < 20; ++i) {
    const std::string height = set.Text("TEXT_HEIGHTS", std::to_string(i).c_str(), "0");
    if (ParseNumber(height.c_str()) <= 0) continue;
    for (int id : kTextHeightBoxes) Box(id).AddString(height.c_str());
  }
  auto fillLayers = [&](const char* section, std::initializer_list<int> ids) {
    for (int i = 0; i < 30; ++i) {
      const std::string layer = set.Text(section, std::to_string(i).c_str(), "0");
      if (qor::win::EqualNoCase(layer, "0")) continue;
      for (int id : ids) Box(id).AddString(layer.c_str());
    }
  };
  fillLayers("DESC_LAYERS", {3003, 3006, 3009, 3012});
  fillLayers("LINE_LAYERS", {3015});
  // A mask line holds the name to show and the mask itself, parted by ";": "A;B" lists A and keeps
  // B. The entry points at a string owned by masks_; each string has its own allocation, so the
  // pointers stay valid when the vector grows.
  for (int i = 0; i < 100; ++i) {
    const std::string line = set.Text("DESC", ("MASK" + std::to_string(i)).c_str(), "0");
    if (qor::win::EqualNoCase(line, "0")) continue;
    CTokenArray parts;
    if (parts.Split(line.c_str(), ";") < 2) continue;  // a line without ";" is no mask
    const int entry = mask_.AddString(parts[0]);
    if (entry < 0) continue;
    masks_.push_back(std::make_unique<std::string>(static_cast<const char*>(parts[1])));
    mask_.SetItemDataPtr(entry, masks_.back().get());
  }
  // Unlike the heights, the diameters end at the first missing or empty key: with 0, 1 and 3
  // stored, 3 is not listed.
  for (int i = 0; i < 20; ++i) {
    const std::string diameter = set.Text("BUBBLE_DIAMETER", std::to_string(i).c_str(), "");
    if (diameter.empty()) break;
    Box(1030).AddString(diameter.c_str());
  }
}

BOOL CPage01::OnInitDialog() {
  // The controls are subclassed before FillLists runs, since AddString needs the combos' windows.
  for (HistoryBox& b : boxes_) b.box->SubclassDlgItem(b.id, this);
  mask_.SubclassDlgItem(kMaskBox, this);
  colour_.SubclassDlgItem(kColourBox, this);
  numberPrefix_.SubclassDlgItem(kNumberPrefix, this);
  firstNumber_.SubclassDlgItem(kFirstNumber, this);
  for (std::size_t i = 0; i < std::size(kEnterMovesOn); ++i) enterMovesOn_[i].SubclassDlgItem(kEnterMovesOn[i], this);
  CPropertyPage::OnInitDialog();

  FillLists();
  for (const auto& [id, key] : kNumberTexts) SetDlgItemText(id, StoredNumber(*key).c_str());
  CheckDlgButton(1041, ReadKeyInt(kDescUseFixedLine) != 0 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(1026)->EnableWindow(Checked(1041));
  LoadSettingsHistories({{&Box(1040), "P1ComboDist"}, {&Box(1026), "P1ComboLength"}});
  bubble_ = ReadKeyInt(kDescNumBubble) != 0;
  CheckDlgButton(1037, bubble_ ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(1039, StoredNumber(kDescNumBubbleDia).c_str());

  for (const auto& [id, key] : kLayerTexts) SetDlgItemText(id, ReadKey(*key).c_str());

  SetDlgItemText(1030, StoredNumber(kDescBubbleDiameter).c_str());
  branchBubble_ = ReadKeyInt(kDescBubbleBranch) != 0;
  CheckDlgButton(1029, branchBubble_ ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(1031)->EnableWindow(branchBubble_);
  GetDlgItem(1030)->EnableWindow(branchBubble_);

  mask_.AttachHistory(theModuleContext.iniPath.c_str(), "SET_POPIS", "HIST3_", 0);

  CheckDlgButton(5010, ReadKeyInt(kDescCentred) != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(5009, ReadKeyInt(kDescDialog) != 0 ? BST_CHECKED : BST_UNCHECKED);
  // A 0 ticks 1001 and a 1 ticks 1002; box 1036 can be edited only with 1001, a rule that OnRake
  // keeps up on later clicks.
  const int rake = ReadKeyInt(kDescRake);
  CheckDlgButton(1001, rake == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1002, rake == 1 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(1036)->EnableWindow(Checked(1001));
  CheckDlgButton(5014, ReadKeyInt(kDescNumVert) != 0 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kNumberPrefix, ReadKey(kDescNumText).c_str());
  SetDlgItemText(kFirstNumber, ReadKey(kDescNum).c_str());

  if (CInfoModuleApp* app = CInfoModuleApp::Current()) colour_.SetImageList(&app->m_colourImages);
  FillColorList(colour_, 2);
  int colour = ReadKeyInt(kDescColorPos);
  // A stored -1 is shown as colour 4, which is also what Save writes when nothing is selected.
  ShowColour(colour == -1 ? 4 : colour);

  // Bit 1 is the tick of 5011 and bit 2 that of 5012, so 3 ticks both; Save puts the number
  // together in the same way.
  const int heights = ReadKeyInt(kDescZLevel);
  CheckDlgButton(5011, (heights & 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(5012, (heights & 2) != 0 ? BST_CHECKED : BST_UNCHECKED);
  if (!bubble_) GetDlgItem(1039)->EnableWindow(FALSE);
  CheckDlgButton(5016, ReadKeyInt(kPositionOval) != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Colours 1 to 6 are entries 0 to 5 of the list, and higher numbers get an entry of their own. For
// 0 or below the selection stays as it is. colourIndex_ then records the entry to go back to if
// the colour dialog is cancelled.
void CPage01::ShowColour(int colour) {
  if (colour >= 1 && colour <= 6) {
    colour_.SetCurSel(colour - 1);
  } else if (colour >= 7) {
    InsertColourNumber(colour);
  }
  colourIndex_ = colour_.GetCurSel();
}

// The list holds at most one entry for a typed number, at index 7, with the entry that opens the
// dialog behind it. Nine entries mean that a number is already there: after 30, choosing 40
// deletes 30 and the count stays 9. OnColourChosen relies on these counts.
void CPage01::InsertColourNumber(int colour) {
  if (colour_.GetCount() == 9) colour_.DeleteItem(7);
  const CString text = ModuleString(kColourEntryText) + CString(std::to_string(colour).c_str());
  const int entry = InsertImageEntry(colour_, 7, text, kOtherColourImage, static_cast<DWORD_PTR>(colour));
  colour_.SetCurSel(entry);
}

// The entries' pointers are cleared before the strings go, so that the combo is not left pointing
// at freed memory; without a window there are no entries to clear.
void CPage01::FreeMaskData() {
  if (mask_.m_hWnd != nullptr) {
    for (int i = 0; i < mask_.GetCount(); ++i) mask_.SetItemDataPtr(i, nullptr);
  }
  masks_.clear();
}

std::string CPage01::StoredNumber(const IniKey& key) {
  return NumberOrDefault(ReadKey(key), kOneDecimal, key.defaultText);
}

bool CPage01::IsNumberBox(int id) {
  return IsOneOf(id, kHeightBoxes) || IsOneOf(id, kNumberBoxes) || IsOneOf(id, kHistoryNumberBoxes);
}

// focusText_ is a single field, which is enough because one box has the focus at a time. Other
// combos in the message range leave it alone.
void CPage01::OnComboSetFocus(UINT id) {
  if (IsNumberBox(static_cast<int>(id)) || IsOneOf(static_cast<int>(id), kLayerBoxes)) {
    focusText_ = TextOf(static_cast<int>(id));
  }
}

void CPage01::OnComboKillFocus(UINT id) { Normalise(static_cast<int>(id)); }

void CPage01::Normalise(int id) {
  const std::string text = TextOf(id);
  // An emptied layer box gets back the name it held when it took the focus, or "0" if it held
  // none; any other text is left as typed.
  if (IsOneOf(id, kLayerBoxes)) {
    if (text.empty()) SetDlgItemText(id, focusText_.empty() ? "0" : focusText_.c_str());
    return;
  }
  if (!IsNumberBox(id)) return;
  const bool height = IsOneOf(id, kHeightBoxes);
  // An emptied box holds 0.
  const std::optional<std::string> number =
      IsBlankNumber(text) ? std::optional<std::string>("0.0")
                          : TakeNumber(m_hWnd, GetDlgItem(id)->m_hWnd, kOneDecimal, false);
  // A text height of 0 or below draws nothing, or upside down: it is refused, naming the box and the value.
  if (height && number && !IsBlankNumber(text) && !qor::ReadOutside(kTextHeightBox, *number).taken()) {
    TellRefusedValue(m_hWnd, kSettingValueRefused,
                     qor::ReadOutsideNamed(kTextHeightBox, BoxName(id), text).Message());
  }
  // An emptied height box arrives here as "0.0": no message was shown for it, and a 3.5 from
  // before the edit returns silently. A typed -1 takes the same path after its message. An emptied
  // number box of another kind passes on and shows 0.0.
  if (height && (!number || !qor::ReadOutside(kTextHeightBox, *number).taken())) {
    // A height refused or of 0 draws nothing: the text before the edit comes back, or the default when that is no
    // height either.
    const std::optional<std::string> before = WrittenNumber(focusText_, kOneDecimal, nullptr);
    SetDlgItemText(id, before && AtofNumber(*before) != 0 ? focusText_.c_str() : kDefaultHeight);
  } else if (!number) {
    SetDlgItemText(id, focusText_.c_str());  // refused: the stored setting stays
  } else {
    SetDlgItemText(id, number->c_str());
    if (IsOneOf(id, kHistoryNumberBoxes)) Box(id).InsertFirst(number->c_str(), 0);
  }
}

// Checks the number boxes that Save writes, in the order of kWritten, and stops at the first one
// that fails. With refuse false it only answers; with refuse true it also deals with the user
// about the refused value.
bool CPage01::TakeNumbers(bool refuse) {
  static constexpr int kWritten[] = {3002, 3005, 3008, 3011, 1030, 1036, 1040, 1026, 1034, 1039};
  for (int id : kWritten) {
    if (id == 1039 && !Checked(1037)) continue;  // the bubble's diameter is written only with the bubble
    // An emptied box is written empty, and its readers take their defaults.
    if (IsBlankNumber(TextOf(id))) continue;
    const std::optional<std::string> written = WrittenNumber(TextOf(id), kOneDecimal, nullptr);
    if (written && IsOneOf(id, kHeightBoxes) && !qor::ReadOutside(kTextHeightBox, *written).taken()) {
      if (refuse) {
        TellRefusedValue(m_hWnd, kSettingValueRefused,
                         qor::ReadOutsideNamed(kTextHeightBox, BoxName(id), TextOf(id)).Message());
        GetDlgItem(id)->SetFocus();
      }
      return false;
    }
    if (written) continue;
    // WrittenNumber has already refused the text, so the result of TakeNumber is not used: the
    // answer is false either way.
    if (refuse) TakeNumber(m_hWnd, GetDlgItem(id)->m_hWnd, kOneDecimal, true);
    return false;
  }
  return true;
}

BOOL CPage01::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_CTRL_ENTER) {
    const int id = ::GetDlgCtrlID(pMsg->hwnd);
    static constexpr int kNormalised[] = {3002, 3005, 3008, 3011, 1036, 1040, 1034, 1039, 1030};
    static constexpr int kSelected[] = {3002, 3005, 3008, 3011, 1036, 1040, 1034, 1039, 1030,
                                        3003, 3006, 3009, 3012, 3015, 1026};
    // Normalise runs before SetEditSel, so the selection covers the text it may have put in. 1026
    // and the layer boxes are only selected here and are normalised when they lose the focus. TRUE
    // ends the handling, whichever control the message was for.
    if (IsOneOf(id, kNormalised)) Normalise(id);
    if (IsOneOf(id, kSelected)) Box(id).SetEditSel(0, -1);
    return TRUE;
  }
  if (pMsg->message == kInPlaceEnter &&
      (pMsg->hwnd == numberPrefix_.m_hWnd || pMsg->hwnd == firstNumber_.m_hWnd)) {
    ::SendMessageA(pMsg->hwnd, EM_SETSEL, 0, -1);
    ::SendMessageA(pMsg->hwnd, EM_SCROLLCARET, 0, 0);
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}

void CPage01::OnRake(UINT id) {
  CheckRadioButton(1001, 1002, static_cast<int>(id));
  GetDlgItem(1036)->EnableWindow(id == 1001);
}

void CPage01::OnBubble() {
  bubble_ = Checked(1037);
  GetDlgItem(1039)->EnableWindow(bubble_);
}

void CPage01::OnBranchBubble() {
  const bool on = Checked(1029);
  GetDlgItem(1031)->EnableWindow(on);
  GetDlgItem(1030)->EnableWindow(on);
}

void CPage01::OnFixedLine() { GetDlgItem(1026)->EnableWindow(Checked(1041)); }

// At least one of the two height marks stays ticked.
void CPage01::OnHeightAtStart() {
  // When this click cleared the last tick, the other box is ticked: clearing 5011 while 5012 is
  // clear ticks 5012.
  if (!Checked(5011) && !Checked(5012)) CheckDlgButton(5012, BST_CHECKED);
}

void CPage01::OnHeightAtEnd() {
  if (!Checked(5011) && !Checked(5012)) CheckDlgButton(5011, BST_CHECKED);
}

void CPage01::OnColourChosen() {
  const int selected = colour_.GetCurSel();
  const int count = colour_.GetCount();
  // The entry that asks for a number is the last one: index 7 of 8, or 8 of 9 once
  // InsertColourNumber has put a number before it. With another count, -1 makes each choice a
  // plain one.
  const int other = count == 8 ? 7 : count == 9 ? 8 : -1;
  if (other < 0 || selected != other) {
    colourIndex_ = selected;
    return;
  }
  CColorNumberDlg dialog(this);
  if (dialog.DoModal() == IDOK) {
    InsertColourNumber(qor::TextToInt(static_cast<const char*>(dialog.m_text)));
    colourIndex_ = colour_.GetCurSel();
  } else {
    // On cancel the combo still shows the entry that opened the dialog, so the earlier choice is
    // put back.
    colour_.SetCurSel(colourIndex_);
  }
}

BOOL CPage01::OnHelpInfo(HELPINFO* info) {
  return ShowContextHelp(info, kHelp, HelpPoint::kCursor, true) ? TRUE : CPropertyPage::OnHelpInfo(info);
}

// The operator &= evaluates its right side even when written is already false, so one failed write
// does not stop the later ones; the result is true only if all the writes counted in it succeeded.
bool CPage01::Save() {
  bool written = true;
  written &= WriteKey(kDescDialog, Flag(Checked(5009)));
  written &= WriteKey(kDescCentred, Flag(Checked(5010)));
  written &= WriteKey(kDescZLevel, std::to_string((Checked(5011) ? 1 : 0) + (Checked(5012) ? 2 : 0)));
  static constexpr std::pair<const IniKey*, int> kTexts[] = {
      {&kDescLayer, 3003},       {&kDescLayerTitle, 3006},  {&kDescLayerPos, 3009},    {&kDescLayerPosLine, 3015},
      {&kDescLayerBranch, 3012}, {&kDescHeight, 3002},      {&kDescHeightTitle, 3005}, {&kDescHeightPos, 3008},
      {&kDescHeightBranch, 3011},
  };
  for (const auto& [key, id] : kTexts) written &= WriteKey(*key, TextOf(id));
  // With no mask selected, or an entry without a mask string, the stored mask is left as it is.
  if (const int entry = mask_.GetCurSel(); entry >= 0) {
    if (const auto* mask = static_cast<const std::string*>(mask_.GetItemDataPtr(entry))) {
      written &= WriteKey(kDescMask, *mask);
    }
  }
  written &= WriteKey(kDescRake, Checked(1001) ? "0" : "1");
  written &= WriteKey(kDescNumVert, Flag(Checked(5014)));
  // Quoted, so that blanks around the prefix survive the reader, which takes the quotes off.
  written &= WriteKey(kDescNumText, "\"" + TextOf(kNumberPrefix) + "\"");
  written &= WriteKey(kDescNum, TextOf(kFirstNumber));
  const int entry = colour_.GetCurSel();
  const int colour = entry >= 0 ? static_cast<int>(colour_.GetItemData(entry)) : kNoColourNumber;
  written &= WriteKey(kDescColorPos, colour == kNoColourNumber ? "4" : std::to_string(colour));
  written &= mask_.SaveHistory();
  written &= WriteKey(kDescBubbleBranch, Flag(Checked(1029)));
  written &= WriteKey(kDescBubbleDiameter, TextOf(1030));
  written &= WriteKey(kDescTextBound, TextOf(1036));
  written &= WriteKey(kDescFlangeDist, TextOf(1040));
  written &= WriteKey(kDescFixedLine, TextOf(1026));
  written &= WriteKey(kDescUseFixedLine, Flag(Checked(1041)));
  SaveSettingsHistories({{&Box(1040), "P1ComboDist"}, {&Box(1026), "P1ComboLength"}}, 6);
  written &= WriteKey(kPositionOffset, TextOf(1034));
  // Without the bubble only its switch is written, so the stored diameter stays for the next time
  // it is ticked. TakeNumbers skips box 1039 on the same condition.
  if (Checked(1037)) {
    written &= WriteKey(kDescNumBubble, "1");
    written &= WriteKey(kDescNumBubbleDia, TextOf(1039));
  } else {
    written &= WriteKey(kDescNumBubble, "0");
  }
  written &= WriteKey(kPositionOval, Flag(Checked(5016)));
  return written;
}

/*
 * Runs the settings page for oblique length, offset, colour and the numbering choice. OnInitDialog
 * fills the controls from three sources: the ini keys, the host's environment and "QOR_SET.DAT".
 * The focus handlers then guard the two number boxes, restoring focusText_ when an entry is
 * refused. Edits live only in the controls until Save sends them back to the same three places.
 * Save writes both number texts without checking them, so TakeNumbers has to succeed first.
 */
#include "cut/page_lines.h"

#include "cut/context_help.h"
#include "cut/qor_ini_keys.h"
#include "cut/settings_file.h"
#include "cut/settings_lists.h"
#include "cut/settings_numbers.h"
#include "info/info_module_app.h"
#include "info/module_context.h"
#include "win/control_button.h"
#include "win/control_combobox.h"

namespace {

constexpr int kObliqueLength = 1026;
constexpr int kOffset = 3001;
constexpr int kColour = 1012;
constexpr int kEmptyItemData = 5009;
constexpr int kSpin = 1008;
constexpr int kOnlyNumber[] = {1050, 1051, 1052, 1503};  // ONLY_NUMBER 0 to 3
constexpr const char* kOffsetName = "QOR_OFFSET";
constexpr int kOffsetBuffer = 42;
// Both numbers are written as typed: the offset into the host's environment (41 characters at most), the oblique
// length into "QOR_SET.DAT" (249, as this page reads it back).
constexpr NumberForm kOffsetForm{NumberForm::kAsTyped, kOffsetBuffer - 1};
constexpr NumberForm kObliqueForm{NumberForm::kAsTyped, 249};
constexpr const char* kOffsetDefault = "1.0";

constexpr HelpContextRange kHelp[] = {{1008, 1008, 40}, {5009, 5009, 40}, {1012, 1012, 42}, {3007, 3007, 42},
                                      {3009, 3009, 42}, {1023, 1023, 43}, {1050, 1052, 43}, {1503, 1503, 43},
                                      {3001, 3001, 41}, {3006, 3006, 41}, {3008, 3008, 41}};

}  // namespace

BEGIN_MESSAGE_MAP(CPage3Set, CPropertyPage)
  ON_BN_CLICKED(kEmptyItemData, &CPage3Set::OnEmptyItemData)
  ON_CBN_SETFOCUS(kOffset, &CPage3Set::OnOffsetSetFocus)
  ON_CBN_KILLFOCUS(kOffset, &CPage3Set::OnOffsetKillFocus)
  ON_CBN_SETFOCUS(kObliqueLength, &CPage3Set::OnObliqueSetFocus)
  ON_CBN_KILLFOCUS(kObliqueLength, &CPage3Set::OnObliqueKillFocus)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

BOOL CPage3Set::OnInitDialog() {
  // The members must be attached to their controls before the calls below, such as SetImageList,
  // AddString and SetCurSel, which go through their window handles.
  obliqueLength_.SubclassDlgItem(kObliqueLength, this);
  offset_.SubclassDlgItem(kOffset, this);
  colour_.SubclassDlgItem(kColour, this);
  emptyItemDataBox_.SubclassDlgItem(kEmptyItemData, this);
  CPropertyPage::OnInitDialog();

  emptyItemData_ = ReadKeyInt(k2LinEmptyXData) != 0;
  CheckDlgButton(kEmptyItemData, emptyItemData_ ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kSpin)->EnableWindow(emptyItemData_);
  onlyNumber_ = ReadKeyInt(kDescOnlyNumber);
  // The button's index is the stored number, so 2 checks id 1052. A number outside 0 to 3 leaves
  // all four unchecked.
  for (int i = 0; i < 4; ++i) CheckDlgButton(kOnlyNumber[i], i == onlyNumber_ ? BST_CHECKED : BST_UNCHECKED);

  // The host copies at most 41 characters and a zero; a host without the function leaves "1.0".
  char offset[kOffsetBuffer] = "1.0";
  if (theModuleContext.GetAcadEnvStr != nullptr) theModuleContext.GetAcadEnvStr(kOffsetName, offset);
  SetDlgItemText(kOffset, NumberOrDefault(offset, kOffsetForm, kOffsetDefault).c_str());

  // The image list stays the property of the application object; the combo box only refers to it.
  // Without an application object the entries are still filled in, just without images.
  if (CInfoModuleApp* app = CInfoModuleApp::Current()) colour_.SetImageList(&app->m_colourImages);
  FillColorList(colour_, 0);

  const SettingsFile set = QorSetDat();
  // The suggestions are stored under the keys "0", "1", "2" and so on, and the first missing or
  // empty one ends the list: with keys 0, 1 and 3 only two entries appear. The size 250 is the 249
  // characters of kObliqueForm plus the closing zero.
  for (int i = 0; i <= 255; ++i) {
    const std::string length = set.Text("OBLIQUE_LENGTH", std::to_string(i).c_str(), "", 250);
    if (length.empty()) break;
    obliqueLength_.AddString(length.c_str());
  }
  // An empty length is kept: the description commands read it as their default.
  const std::string oblique = set.Text("DEFAULTS", "OBLIQUE_LENGTH", "", 250);
  SetDlgItemText(kObliqueLength, IsBlankNumber(oblique) ? oblique.c_str()
                                                        : NumberOrDefault(oblique, kObliqueForm, "").c_str());

  const int colour = ReadKeyInt(kDescLineColorLinDesc);
  // The stored number serves directly as the entry index, so 3 selects entry 3, while the by-layer
  // number maps to entry 0. Save goes the other way through the item data, so the order in which
  // FillColorList adds entries must keep matching the numbers.
  colour_.SetCurSel(colour == kColourByLayer ? 0 : colour);
  return TRUE;
}

void CPage3Set::OnEmptyItemData() {
  emptyItemData_ = IsDlgButtonChecked(kEmptyItemData) == BST_CHECKED;
  GetDlgItem(kSpin)->EnableWindow(emptyItemData_);
}

std::string CPage3Set::TextOf(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return static_cast<const char*>(text);
}

// One focusText_ serves both boxes, because only one of them can have the focus and the old box
// loses it before the next one gains it.
void CPage3Set::OnOffsetSetFocus() { focusText_ = TextOf(kOffset); }

// A text that is no number, or one too long, is refused; a 0 quietly: either way the text before the edit comes back.
void CPage3Set::OnOffsetKillFocus() {
  const std::string text = TextOf(kOffset);
  if (IsBlankNumber(text) || !TakeNumber(m_hWnd, offset_.m_hWnd, kOffsetForm, false) || AtofNumber(text) == 0) {
    SetDlgItemText(kOffset, focusText_.c_str());
  }
}

void CPage3Set::OnObliqueSetFocus() { focusText_ = TextOf(kObliqueLength); }

void CPage3Set::OnObliqueKillFocus() {
  // Unlike the offset, an oblique length may be blank, so a cleared box is left alone instead of
  // getting its earlier text back.
  if (IsBlankNumber(TextOf(kObliqueLength))) return;
  if (!TakeNumber(m_hWnd, obliqueLength_.m_hWnd, kObliqueForm, false)) {
    SetDlgItemText(kObliqueLength, focusText_.c_str());
  }
}

// Checks both boxes and stops at the first bad one. With refuse false it only reports the result;
// with refuse true it also runs TakeNumber on that box with its last argument set. The dialog
// calls it quietly first and repeats it with true once this page is in view.
bool CPage3Set::TakeNumbers(bool refuse) {
  const std::pair<int, NumberForm> boxes[] = {{kObliqueLength, kObliqueForm}, {kOffset, kOffsetForm}};
  for (const auto& [id, form] : boxes) {
    const std::string text = TextOf(id);
    if ((id == kObliqueLength && IsBlankNumber(text)) || WrittenNumber(text, form, nullptr)) continue;
    if (refuse) TakeNumber(m_hWnd, GetDlgItem(id)->m_hWnd, form, true);
    return false;
  }
  return true;
}

BOOL CPage3Set::PreTranslateMessage(MSG* pMsg) {
  // The message is consumed only for the two number boxes, whose whole text is then selected (0 to
  // -1); for other windows it takes the usual path.
  if (pMsg->message == WM_CTRL_ENTER && (pMsg->hwnd == offset_.m_hWnd || pMsg->hwnd == obliqueLength_.m_hWnd)) {
    (pMsg->hwnd == offset_.m_hWnd ? offset_ : obliqueLength_).SetEditSel(0, -1);
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CPage3Set::OnHelpInfo(HELPINFO* info) {
  return ShowContextHelp(info, kHelp, HelpPoint::kCursor, true) ? TRUE : CPropertyPage::OnHelpInfo(info);
}

// Each result is joined with &=, which does not short-circuit, so one failed write does not keep
// the later settings from being written.
bool CPage3Set::Save() {
  bool written = true;
  // Stays -1 when no button is checked, and that is then the number written.
  onlyNumber_ = -1;
  for (int i = 0; i < 4; ++i) {
    if (IsDlgButtonChecked(kOnlyNumber[i]) == BST_CHECKED) onlyNumber_ = i;
  }
  emptyItemData_ = IsDlgButtonChecked(kEmptyItemData) == BST_CHECKED;
  written &= WriteKey(k2LinEmptyXData, std::to_string(emptyItemData_ ? 1 : 0));
  CString text;
  GetDlgItemText(kOffset, text);
  // This value goes to the host and not to a settings file, so it has no part in the returned
  // result. A host without the function is skipped.
  if (theModuleContext.WriteAcadEnvStr != nullptr) theModuleContext.WriteAcadEnvStr(kOffsetName, text);
  // With nothing selected GetCurSel gives -1, and the item data of entry 0 is written instead.
  const int entry = colour_.GetCurSel();
  written &= WriteKey(kDescLineColorLinDesc,
                      std::to_string(static_cast<int>(colour_.GetItemData(entry >= 0 ? entry : 0))));
  written &= WriteKey(kDescOnlyNumber, std::to_string(onlyNumber_));
  GetDlgItemText(kObliqueLength, text);
  written &= QorSetDat().Write("DEFAULTS", "OBLIQUE_LENGTH", static_cast<const char*>(text));
  return written;
}

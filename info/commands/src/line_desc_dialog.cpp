/*
 * Holds what the line description dialogs share: icons, settings, the history of underline texts,
 * help, and the removal of a description by double click. What differs between the dialogs comes
 * in through Kind. SetUpShared has to run once the controls exist and before SaveUnderlineHistory,
 * because it sets the file and section both of them use. The free functions below convert lengths
 * between the millimetres of the item data and the metres shown in a box, and refuse input that
 * cannot be stored.
 */
#include "info/line_desc_dialog.h"

#include "host_api/decimal_text.h"
#include "host_api/host_interface.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "info/question_dialog.h"
#include "info/texts.h"
#include "info/typed_number.h"
#include "mfc/message_map.h"
#include "win/help.h"

namespace {

constexpr const char* kUnderlineHistory = "UNDERLINE_DESC_SL";
constexpr UINT kQuestionCaption = 1;
constexpr UINT kRemoveQuestion = 30;

}  // namespace

IMPLEMENT_DYNAMIC(CLineDescDlg, CDialog)

// The dialogs add the messages of their help button and height box, whose identifiers differ.
BEGIN_MESSAGE_MAP(CLineDescDlg, CDialog)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_HELPINFO()
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &CLineDescDlg::OnKeepFocus)
END_MESSAGE_MAP()

CLineDescDlg::CLineDescDlg(const Kind& kind, CWnd* parent) : CDialog(kind.templateId, parent), kind_(kind) {
  m_descSettings.flags = profileSection::kTextMode;
  m_underlineBox.SetValueType(comboEditBox::kindText);
  m_underlineBox.SetLengthLimits(0, kind.underlineLength);
}

void CLineDescDlg::SetUpShared(char fallbackDiscipline) {
  const CInfoModuleApp* app = CInfoModuleApp::Current();
  if (app != nullptr) {
    SetIcon(app->m_moduleIcon, TRUE);
    SetIcon(app->m_moduleIcon, FALSE);
  }
  // File and section must be set before ReadStringArray, which takes the history from them. The
  // discipline is part of the section name, so each discipline has its own list of underline
  // texts.
  m_descSettings.file = theModuleContext.iniPath.c_str();
  const char discipline = app != nullptr ? app->m_discipline : fallbackDiscipline;
  m_descSettings.section = (std::string("DIM_DESC_") + discipline).c_str();
  CStringArray underlines;
  m_descSettings.ReadStringArray(kUnderlineHistory, underlines);
  m_underlineBox.SetHistory(underlines, true);
}

void CLineDescDlg::SaveUnderlineHistory() {
  CStringArray underlines;
  m_underlineBox.GetHistory(underlines);
  m_descSettings.WriteStringArray(kUnderlineHistory, underlines);
}

bool CLineDescDlg::OpenHistoryKey(RegKeyHelper& keys) const { return keys.Open(kind_.registryKey); }

void CLineDescDlg::OnLButtonDblClk(UINT, CPoint) {
  if (!AskRemoveDescription(m_hWnd)) return;
  // The dialog ends with IDOK and an empty chain, which is how a removal differs from Cancel. OnOK
  // is not run, so no new item data is built and the histories are not saved.
  if (m_itemData != nullptr) m_itemData->reset();
  EndDialog(IDOK);
}

void CLineDescDlg::OnHelpButton() {
  const std::string topic = theModuleContext.helpPath + kHelpTopic;
  HtmlHelpA(m_hWnd, topic.c_str(), HH_DISPLAY_TOPIC, 0);
}

BOOL CLineDescDlg::OnHelpInfo(HELPINFO* pHelpInfo) {
  // Only when the dialog has no help of its own to show does the request go on to the base class.
  if (ShowDialogHelp(m_hWnd, pHelpInfo, kind_.helpContexts, kind_.helpContextCount, kind_.dialogContext)) return TRUE;
  return CDialog::OnHelpInfo(pHelpInfo);
}

void CLineDescDlg::OnHeightKillFocus() { FormatLineHeight(m_heightBox); }

LRESULT CLineDescDlg::OnKeepFocus(WPARAM, LPARAM) { return 1; }

// Rewrites a typed height with three decimals and puts it at the head of the box's history. Text
// that is no usable number is neither changed nor added to the history.
void FormatLineHeight(RegHistoryCombo& box) {
  const std::optional<double> typed = ReadTypedNumber(ControlText(box));
  const std::optional<std::string> text = typed ? ItemDataNumber(*typed, 3) : std::nullopt;
  if (!text) return;  // left as typed, for OK to refuse
  box.SetWindowText(text->c_str());
  box.InsertFirst(text->c_str(), 0);
}

std::optional<std::string> LengthForItemData(CComboBox& box, const std::string& asRead, const std::string& shown,
                                             HWND refuseIn) {
  const std::string text = ControlText(box);
  // An untouched box gives back the stored text itself, because the display has lost digits:
  // 1234.4 mm is shown as 1.234, and converting that back would store 1234.
  if (!asRead.empty() && text == shown) return asRead;
  // An empty box gives no length: 0.
  const bool empty = text.find_first_not_of(" \t") == std::string::npos;
  bool tooLarge = false;
  const std::optional<double> typed = empty ? 0.0 : ReadTypedNumber(text, &tooLarge);
  // Whole millimetres of the metres the box shows with three decimals.
  const std::optional<std::string> metres = typed ? ItemDataNumber(*typed, 3) : std::nullopt;
  // The millimetres come from the rounded metres, not from the typed number, so box and item data
  // agree: 1.2346 becomes 1.235 and then 1235.
  const std::optional<std::string> millimetres =
      metres ? ItemDataNumber(ParseNumber(metres->c_str()) * 1000.0, 0) : std::nullopt;
  if (!millimetres) {
    // Without a window the refusal is silent. The last argument tells a number that is too large
    // to store from text that is no number at all.
    if (refuseIn != nullptr) RefuseTypedNumber(refuseIn, box.m_hWnd, text, typed.has_value() || tooLarge);
    return std::nullopt;
  }
  // The box now shows the value that was accepted, so an empty box turns into a zero length.
  box.SetWindowText(metres->c_str());
  return millimetres;
}

// A missing value is returned quietly, an unusable one after a message. Callers have to check
// usable() before they take the value.
ItemNumber StoredLength(const std::string& key, const ResbufChain* itemData, HWND dialog) {
  std::string text;
  const bool found = itemData != nullptr && *itemData && ItemDataGetValue(itemData->get(), key.c_str(), text) == 1;
  const ItemNumber length = ReadItemReal(found, text);
  if (length.state == ItemNumber::kUnusable) {
    TellUnusableValues(dialog, UnusableItemValue(itemData->get(), key, length.text));
  }
  return length;
}

bool AskRemoveDescription(HWND dialog) {
  const CString question = ResourceText(kRemoveQuestion);
  const CString caption = ResourceText(kQuestionCaption);
  return AskYesNo(dialog, question, caption, false) == IDYES;
}

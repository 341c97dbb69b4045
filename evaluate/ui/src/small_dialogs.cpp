/*
 * Implements three small dialogs: a wait box, one with a name and a note, and an input of a colour
 * number from 0 to 256. The colour dialog keeps its history and last value in the registry and
 * checks the number both on Enter in the box and on OK. AskOtherColour wraps it in a function that
 * takes a parent window and a colour to fill in.
 */
#include "evaluate/ui/small_dialogs.h"

#include <cctype>

#include "dialog_support.h"
#include "history_save.h"
#include "mfc/data_exchange.h"
#include "mfc/static.h"
#include "settings/reg_key_helper.h"
#include "win/resource.h"

namespace {

constexpr int kWaitPicture = 14070;
constexpr int kNameEdit = 14053;
constexpr int kNoteEdit = 14054;
constexpr int kColourBox = 2004;

constexpr const char* kColourSection = "COtherColorDlg";
constexpr const char* kColourHistory = "ComboIndex";
constexpr const char* kColourLastValue = "ComboIndex_LastVal";
constexpr DWORD kLastValueSize = 200;
constexpr UINT kStringColourRange = 7;
constexpr UINT kStringColourTitle = 8;
constexpr int kLastColour = 256;

}  // namespace

BOOL CDlgWait::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::evaluate::ui::SetLibraryIcon(*this);
  if (CWnd* picture = GetDlgItem(kWaitPicture); picture != nullptr) {
    // A null instance makes LoadIcon return a shared system icon, which must not be destroyed.
    picture->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconA(nullptr, IDI_INFORMATION)), 0);
  }
  return TRUE;
}

BOOL CSaveEvaluationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::evaluate::ui::SetLibraryIcon(*this);
  return TRUE;
}

void CSaveEvaluationDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kNameEdit, m_name);
  DDX_Text(pDX, kNoteEdit, m_note);
}

COtherColorDlg::COtherColorDlg(CQvDatItemsEvaluate* evaluate, CWnd* parent)
    : CDialog(IDD, parent), evaluate_(evaluate), box_(0, RegHistoryCombo::inputDigits, nullptr, 0) {}

// Works like atoi but within bounds: it skips leading spaces, takes one sign and stops at the
// first non-digit. "+12x" gives 12, "-5" gives -1, "300" gives 257, and null, empty or non-numeric
// text gives 0, which CheckRange accepts.
int COtherColorDlg::ColourNumber(const char* text) {
  if (text == nullptr) return 0;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int value = 0;
  // The cast matters, since isdigit is undefined for negative char values.
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    // Stops at the first value above 256, so value never exceeds 2569 and can't overflow.
    if (value > kLastColour) return kLastColour + 1;
  }
  return negative && value > 0 ? -1 : value;
}

void COtherColorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kColourBox, box_);
  qor::evaluate::ui::DDX_HistoryText(pDX, kColourBox, box_, m_colour);
}

BOOL COtherColorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::evaluate::ui::SetLibraryIcon(*this);
  if (evaluate_ != nullptr) {
    RegKeyHelper keys(evaluate_->m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
    if (keys.Open(kColourSection)) {
      box_.LoadHistory(keys, kColourHistory);
      std::string last;
      if (keys.ReadString(kColourLastValue, last, kLastValueSize)) m_colour = last.c_str();
    }
    keys.Close();
  }
  UpdateData(FALSE);
  return TRUE;
}

bool COtherColorDlg::CheckRange(const CString& text) {
  const int colour = ColourNumber(text);
  if (colour >= 0 && colour <= kLastColour) return true;
  CString message;
  CString title;
  message.LoadString(kStringColourRange);
  title.LoadString(kStringColourTitle);
  MessageBox(message, title, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

BOOL COtherColorDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_CTRL_ENTER && box_.m_hWnd != nullptr && pMsg->hwnd == box_.m_hWnd) {
    CString text;
    box_.GetWindowText(text);
    if (CheckRange(text)) {
      box_.AddText(text);
    } else if (const int entry = box_.FindExact(0, text); entry >= 0) {
      box_.DeleteString(entry);  // the box listed it on Enter; a refused number stays out of the history
      // Puts the refused text back so that the user can correct it.
      box_.SetWindowText(text);
    }
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void COtherColorDlg::OnOK() {
  UpdateData(TRUE);
  // An out-of-range number keeps the dialog open, with nothing stored.
  if (!CheckRange(m_colour)) return;
  box_.AddText(m_colour);
  if (evaluate_ != nullptr) {
    // The history and the last value not kept are told; the dialog's result stands.
    qor::evaluate::ui::SaveHistories(*this, evaluate_->m_messageTitle.c_str(), evaluate_->m_registryPath,
                                     kColourSection, {{&box_, kColourHistory}},
                                     {{kColourLastValue, m_colour.GetString()}});
  }
  EndDialog(IDOK);
}

namespace qor::evaluate::ui {

OtherColourAsk AskOtherColour(CQvDatItemsEvaluate* evaluate) {
  // Captures the pointer, so evaluate must outlive the returned function. The colour changes only
  // on OK, and is then within 0 to 256 because OnOK has checked it.
  return [evaluate](CWnd* parent, int& colour) {
    COtherColorDlg dialog(evaluate, parent);
    if (dialog.DoModal() != IDOK) return false;
    colour = COtherColorDlg::ColourNumber(dialog.m_colour);
    return true;
  };
}

}  // namespace qor::evaluate::ui

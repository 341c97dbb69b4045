// The other-colour dialog (see other_colour_dlg.h).
#include "other_colour_dlg.h"

#include <cctype>

#include "manager_app.h"
#include "manager_ids.h"
#include "mfc/data_exchange.h"
#include "settings_not_written.h"
#include "settings/reg_key_helper.h"

IMPLEMENT_DYNAMIC(COtherColorDlg, CDialog)

namespace {

constexpr UINT kTemplate = 2011;
constexpr int kNumberCombo = 2004;
constexpr UINT kStringOutOfRange = 15;
constexpr const char* kSubKey = "COtherColorDlg";
constexpr const char* kHistoryPrefix = "ComboIndex";
constexpr const char* kLastValue = "ComboIndex_LastVal";
constexpr DWORD kLastValueSize = 201;  // 200 characters and the NUL
constexpr int kLastColour = 256;

CString ManagerKeyPath() {
  CString path;
  path.LoadString(IDS_MANAGER_KEY);
  return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(COtherColorDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

COtherColorDlg::COtherColorDlg(CWnd* pParentWnd)
    : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd), m_history(0, RegHistoryCombo::inputDigits) {}

// Leading white space is skipped and reading stops at the first character that is no digit: " 12x"
// gives 12, while "-5", "x1" and an empty text give -1.
int COtherColorDlg::ColourNumber(const char* text) {
  if (text == nullptr) return -1;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (!std::isdigit(static_cast<unsigned char>(*text))) return -1;
  int value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    // Tested after each digit, so value is at most 256 before the next one and at most 2569 after
    // it; a long row of digits cannot overflow. "257" goes 2, 25, 257 and is refused.
    if (value > kLastColour) return -1;
  }
  return value;
}

bool COtherColorDlg::IsColourNumber(const char* text) { return ColourNumber(text) >= 0; }

bool COtherColorDlg::Refuse() {
  AfxMessageBox(kStringOutOfRange, MB_ICONEXCLAMATION);
  return false;
}

void COtherColorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kNumberCombo, m_number);
  DDX_Control(pDX, kNumberCombo, m_history);
}

BOOL COtherColorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RegKeyHelper keys(ManagerKeyPath(), HKEY_CURRENT_USER);
  if (keys.Open(kSubKey)) {
    m_history.LoadHistory(keys, kHistoryPrefix);
    char last[kLastValueSize] = {};
    if (keys.ReadString(kLastValue, last, sizeof last)) m_number = last;
    keys.Close();
  }
  // The base class call has already run one exchange, which attached m_history; this second one
  // shows the number read since then.
  UpdateData(FALSE);
  return TRUE;
}

BOOL COtherColorDlg::PreTranslateMessage(MSG* pMsg) {
  // A message posted to the thread itself has a null hwnd, which would equal the combo's handle
  // while no window is attached; hence the separate null test.
  if (pMsg->message == WM_CTRL_ENTER && m_history.GetSafeHwnd() != nullptr && pMsg->hwnd == m_history.GetSafeHwnd()) {
    CString text;
    m_history.GetWindowText(text);
    if (IsColourNumber(text)) {
      m_history.AddEntry(text);
    } else {
      Refuse();
    }
    // TRUE marks the message as handled, for a refused number too, so it is not dispatched any
    // further.
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void COtherColorDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!IsColourNumber(m_number)) {
    Refuse();
    return;
  }
  m_history.AddEntry(m_number);
  // The history and the last number are kept for the next time; one not kept is told, and the colour chosen counts.
  RegKeyHelper keys(ManagerKeyPath(), HKEY_CURRENT_USER);
  bool kept = keys.Open(kSubKey);
  if (kept) {
    kept = m_history.SaveHistory(keys, kHistoryPrefix, -1);
    // The write stands left of && so that the last number is written even when saving the history
    // failed.
    kept = keys.WriteString(kLastValue, m_number) && kept;
    keys.Close();
  }
  if (!kept) qor::manager::SettingNotWritten(*this);
  EndDialog(IDOK);
}

BOOL COtherColorDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

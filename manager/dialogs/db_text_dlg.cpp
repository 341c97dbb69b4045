#include "db_text_dlg.h"

#include "manager_app.h"
#include "manager_ids.h"
#include "mfc/data_exchange.h"
#include "refusal_words.h"
#include "waiting_database.h"

namespace {

constexpr UINT kTemplate = 190;
constexpr int kTextBox = 1106;

}  // namespace

IMPLEMENT_DYNAMIC(DbTextDlg, CDialog)

BEGIN_MESSAGE_MAP(DbTextDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

DbTextDlg::DbTextDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

void DbTextDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kTextBox, m_text);
}

void DbTextDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pDatabase != nullptr) {
    // A refused text is told and the dialog stays: the caller closes the database only for a stored one. It stays,
    // silently, for a user who stopped waiting for a file another program holds.
    if (const int result = m_pDatabase->SetDatabaseText(m_text); result != kItemDbOk) {
      if (!qor::manager::StoppedWaiting(result)) {
        qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, result, MB_ICONHAND);
      }
      return;
    }
    m_pDatabase = nullptr;
  }
  EndDialog(IDOK);
}

BOOL DbTextDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

// The database version dialog (see db_version_dlg.h).
#include "db_version_dlg.h"

#include "manager_app.h"
#include "manager_ids.h"
#include "mfc/data_exchange.h"
#include "refusal_words.h"
#include "waiting_database.h"

IMPLEMENT_DYNAMIC(DbVersionDlg, CDialog)

namespace {

constexpr UINT kTemplate = 189;
constexpr int kVersionEdit = 1106;
constexpr int kFirstVersion = 1;
constexpr int kLastVersion = 99;

}  // namespace

BEGIN_MESSAGE_MAP(DbVersionDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

DbVersionDlg::DbVersionDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

void DbVersionDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kVersionEdit, m_version);
  DDV_MinMaxInt(pDX, m_version, kFirstVersion, kLastVersion);
}

BOOL DbVersionDlg::OnInitDialog() {
  if (m_pDatabase != nullptr) m_pDatabase->GetVersion(&m_version);
  return CDialog::OnInitDialog();
}

void DbVersionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  int stored = 0;  // an unreadable version counts as changed
  if (m_pDatabase != nullptr) m_pDatabase->GetVersion(&stored);
  if (m_pDatabase != nullptr && stored != m_version) {
    // A refused version is told and the dialog stays; so it does, silently, for a user who stopped waiting for a
    // file another program holds.
    if (const int result = m_pDatabase->SetVersion(m_version); result != kItemDbOk) {
      if (!qor::manager::StoppedWaiting(result)) {
        qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, result, MB_ICONHAND);
      }
      return;
    }
    m_pDatabase = nullptr;
  }
  EndDialog(IDOK);
}

BOOL DbVersionDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

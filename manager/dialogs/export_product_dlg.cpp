/*
 * Lets the user pick one product code from a list filled out of the document's database. The base
 * OnInitDialog binds the combo box through DoDataExchange, so it must run before the codes are
 * enumerated into the box. OnOK copies the choice to m_productCode, where the caller can still
 * read it after the window is gone.
 */
#include "export_product_dlg.h"

#include "db_doc.h"
#include "dialog_icon.h"
#include "enter_id_dlg.h"
#include "manager_app.h"
#include "mfc/data_exchange.h"
#include "waiting_database.h"
#include "win/message_box.h"

namespace {

constexpr UINT kTemplate = 180;
constexpr int kCodeList = 1031;
constexpr UINT kExportCaption = 61258;
constexpr UINT kNoProductCodes = 61267;

}  // namespace

IMPLEMENT_DYNAMIC(ExportProductDlg, CDialog)

BEGIN_MESSAGE_MAP(ExportProductDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

ExportProductDlg::ExportProductDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

void ExportProductDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kCodeList, m_codeList);
}

BOOL ExportProductDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::manager::SetManagerDialogIcon(*this);
  // This answer stands when there is no document or database to enumerate.
  int listed = kItemDbNotFound;
  if (m_pDocument != nullptr && m_pDocument->m_pDatabase != nullptr) {
    listed = m_pDocument->m_pDatabase->EnumerateCodeList("PROD", &AddEntryToCombo, &m_codeList, 1);
  }
  // The count decides, not the result: codes already listed can be chosen even if the enumeration
  // reported a failure.
  if (m_codeList.GetCount() > 0) {
    m_codeList.SetCurSel(0);
    return TRUE;
  }
  // A user who stopped waiting for a file another program holds knows why there is no list (waiting_database.h).
  if (!qor::manager::StoppedWaiting(listed)) ShowManagerMessage(kExportCaption, kNoProductCodes, MB_ICONASTERISK);
  EndDialog(IDCANCEL);
  return TRUE;
}

void ExportProductDlg::OnOK() {
  CString code;
  m_codeList.GetWindowText(code);
  m_productCode = static_cast<LPCTSTR>(code);
  EndDialog(IDOK);
}

BOOL ExportProductDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

/*
 * Runs a transfer once per dialog: OnInitDialog sets a flag, the first WM_SHOWWINDOW uses it up
 * and posts the start message, and OnStart calls the derived class's RunTransfer.
 */
#include "transfer_progress_dlg.h"

#include "dialog_icon.h"
#include "manager_app.h"
#include "waiting_database.h"

using qor::manager::kStartTransfer;

IMPLEMENT_DYNAMIC(TransferProgressDlg, CDialog)

BEGIN_MESSAGE_MAP(TransferProgressDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(kStartTransfer, &TransferProgressDlg::OnStart)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

TransferProgressDlg::TransferProgressDlg(UINT templateId, CWnd* pParentWnd)
    : CDialog(MAKEINTRESOURCEA(templateId), pParentWnd) {}

BOOL TransferProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::manager::SetManagerDialogIcon(*this);
  m_startPending = 1;
  return TRUE;
}

void TransferProgressDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (m_startPending) {
    // Cleared before the post, so hiding and showing the window again starts no second transfer.
    m_startPending = 0;
    PostMessage(kStartTransfer);
  }
}

bool TransferProgressDlg::StoppedWaiting(int result) const {
  // The qualified name picks the free function; unqualified, the call would find this member.
  return qor::manager::StoppedWaiting(result) && m_notices == 0;
}

LRESULT TransferProgressDlg::OnStart(WPARAM, LPARAM) {
  RunTransfer();
  return 0;
}

BOOL TransferProgressDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

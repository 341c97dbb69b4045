// TransferProgressDlg: what the progress dialogs of the database transfers share. Initialised (the program's icon,
// start pending), the dialog posts itself the start message kStartTransfer once it is first shown, and makes its
// library call from it (RunTransfer), so the call runs inside the dialog's own modal loop; the library's callbacks
// keep the windows alive meanwhile (message_pump.h). Every one answers WM_HELP with the manager's help.
#pragma once

#include "mfc/afxwin.h"

namespace qor::manager {
// The message a progress dialog posts itself to start its call.
constexpr UINT kStartTransfer = WM_USER + 100;
}  // namespace qor::manager

class TransferProgressDlg : public CDialog {
  DECLARE_DYNAMIC(TransferProgressDlg)

 public:
  TransferProgressDlg(UINT templateId, CWnd* pParentWnd);

  int m_startPending = 0;

 protected:
  // The library call, and what the dialog does once it returned.
  virtual void RunTransfer() = 0;

  BOOL OnInitDialog() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnStart(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()
};

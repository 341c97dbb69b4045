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
  // How many times the library's callback was called: while none was, a kItemDbBusy answer of the call says that
  // the user stopped waiting for a file another program holds (waiting_database.h), nothing more to be told; after
  // one was, that another program took a file in the middle of the work.
  int m_notices = 0;
  bool StoppedWaiting(int result) const;

 protected:
  // The library call, and what the dialog does once it returned.
  virtual void RunTransfer() = 0;

  BOOL OnInitDialog() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnStart(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()
};

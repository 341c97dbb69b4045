// ConflictDlg: the question the copy between two databases asks about one conflict (template 170): the question
// in static 1004 beside the question icon (1085), Yes (6), No (7), Yes to all (1084) and No to all (1086), each
// ending the dialog with its own id. The close box is refused (Close greyed in the system menu); Esc ends it with
// IDCANCEL (2), which stops the copy.
#pragma once

#include <string>

#include "mfc/afxwin.h"

class ConflictDlg : public CDialog {
  DECLARE_DYNAMIC(ConflictDlg)

 public:
  explicit ConflictDlg(CWnd* pParentWnd = nullptr);

  std::string m_caption;  // empty: the application's name
  std::string m_question;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()
};

// The module's yes/no question (template 1011) and AskYesNo, which asks it.
#pragma once

#include "mfc/button.h"
#include "mfc/dialog.h"
#include "mfc/string.h"

class CQuestionDlg : public CDialog {
 public:
  explicit CQuestionDlg(CWnd* parent = nullptr) : CDialog(1011, parent) {}

  CString m_caption;
  CString m_question;
  // Whether the No button has the focus: given before the dialog, read back after it.
  BOOL m_focusNo = FALSE;
  CButton m_no;
  CButton m_yes;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnYes();
  afx_msg void OnNo();
  afx_msg void OnClose();

  DECLARE_MESSAGE_MAP()

 private:
  void ReadFocus();
};

// 6 (yes) or 7 (no): the answer whose button had the focus when the dialog closed. Escape keeps the answer that had
// the focus when it opened, so focusNo with Escape gives 7.
int AskYesNo(HWND owner, const char* question, const char* caption, bool focusNo);

// COtherColorDlg: any colour number 0..256, typed or taken from a history of the numbers accepted before; template
// 2011 with the history combo 2004 (digits only). The history and the last number accepted are kept under the
// manager's key, sub-key "COtherColorDlg": "ComboIndex" + "Count" and "ComboIndex" + n (the history's form, see
// controls/reg_history_combo.h) and "ComboIndex_LastVal" (REG_SZ).
//
// Enter in the combo adds an accepted number to the history; OK accepts, stores the history and ends. A number
// outside 0..256 (or no number) is refused with string 15 and the dialog stays.
#pragma once

#include "controls/reg_history_combo.h"
#include "mfc/afxwin.h"

class COtherColorDlg : public CDialog {
  DECLARE_DYNAMIC(COtherColorDlg)

 public:
  explicit COtherColorDlg(CWnd* pParentWnd = nullptr);

  // The number a text gives as a decimal integer; -1 for a text that holds none or one outside any colour's range.
  static int ColourNumber(const char* text);
  // Whether a text is a colour number 0..256.
  static bool IsColourNumber(const char* text);

  CString m_number;  // the result
  RegHistoryCombo m_history;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  // Shows the range message; false.
  static bool Refuse();
};

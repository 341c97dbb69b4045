// Dialog data exchange: moving values between a window's controls and the members of its object, with checks.
//
// A dialog class overrides DoDataExchange and lists, control by control, an exchange and its checks:
//
//   void CRouteDlg::DoDataExchange(CDataExchange* pDX) {
//     CDialog::DoDataExchange(pDX);
//     DDX_Control(pDX, IDC_KIND, m_kindCombo);
//     DDX_Text(pDX, IDC_NAME, m_name);
//     DDV_MaxChars(pDX, m_name, 31);
//     DDX_Text(pDX, IDC_COUNT, m_count);
//     DDV_MinMaxInt(pDX, m_count, 1, 99);
//     DDX_Check(pDX, IDC_REMEMBER, m_remember);
//   }
//
// UpdateData(FALSE) shows the members in the controls (CDialog::OnInitDialog does it), UpdateData(TRUE) reads them
// back and checks them (CDialog::OnOK does it). A text that is not a number of the member's kind, or a value a
// DDV_ check refuses, shows a message box (AfxMessageBox, MB_ICONEXCLAMATION) with one of these texts, gives the
// control the focus (an edit's text selected) and fails the exchange: UpdateData answers FALSE, and the members
// read before the failure keep their new values.
//   "Enter a whole number."                        int, long
//   "Enter a whole number of zero or more."        UINT (also DWORD, the same type here), unsigned long
//   "Enter a number."                              double, float
//   "Enter a whole number from <min> to <max>."    DDV_MinMaxInt, DDV_MinMaxUInt
//   "Enter a number from <min> to <max>."          DDV_MinMaxDouble, DDV_MinMaxFloat
//   "Enter no more than <n> characters."           DDV_MaxChars
// Numbers are read and written in the C locale: blanks around the number are allowed, nothing else; a value out
// of the member's range is refused. Doubles are written with 15 significant digits, floats with 6.
//
// The DDV_ checks must follow the DDX_ of their control: they check on reading only (DDV_MaxChars also limits the
// control's text when showing: EM_LIMITTEXT after DDX_Text, CB_LIMITTEXT after the combo box exchanges).
//
// The list and combo box exchanges send the controls' own messages (LB_ / CB_):
//   DDX_CBIndex / DDX_LBIndex      the selected index (-1: none)
//   DDX_CBString                   reading: an editable combo's text, a drop-down list's selected entry (empty when
//                                  none); showing: selects the first entry that begins with the text, ignoring
//                                  case; when none does, an editable combo gets the text itself
//   DDX_CBStringExact              the same, but showing selects only an entry equal to the text (ignoring case)
//   DDX_LBString / DDX_LBStringExact   the selected entry's text; showing a text no entry matches leaves no
//                                  selection
//   DDX_Check                      a check box's state (0, 1, 2)
//   DDX_Radio                      the index among the radio buttons of the group that starts at the control
//                                  (which must have WS_GROUP); -1 when none is checked
// DDX_Control binds a control object to the control the first time (SubclassDlgItem).
//
// A control identifier the window does not have is a programming error: the exchange fails with a
// CNotSupportedException, which UpdateData reports and answers FALSE.
#pragma once

#include "mfc/string.h"
#include "mfc/wnd.h"
#include "win/types.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  // The control, which becomes the one a failure returns the focus to; an edit also has its text selected then.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Gives the last control the focus (when reading) and fails the exchange (throws CUserException).
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;  // borrowed
  int m_idLastControl = 0;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

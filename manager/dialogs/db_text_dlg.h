// DbTextDlg: sets the database's own text, the tree root's caption (template 190): the edit 1106 starts empty; OK
// stores its text (an empty one too) with SetDatabaseText, clears m_pDatabase and ends with IDOK (a text the
// database refuses is told and the dialog stays, as it does for a user who stopped waiting for a file another
// program holds). Cancel keeps m_pDatabase, so the caller tells the two apart by it.
//
// Ownership: the database is borrowed (set by the caller).
#pragma once

#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"

class DbTextDlg : public CDialog {
  DECLARE_DYNAMIC(DbTextDlg)

 public:
  explicit DbTextDlg(CWnd* pParentWnd = nullptr);

  CString m_text;                        // exchanged with the edit 1106
  ItemRecordset* m_pDatabase = nullptr;  // borrowed; null after OK

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()
};

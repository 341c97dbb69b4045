// DisciplineDlg: sets the database's discipline (template 191): each letter button stores its letter and the
// first icon id of the discipline's icons with SetDiscipline and ends with IDOK: 1107 'Z' 5000, 1108 'T' 6000,
// 1109 'E' 8000, 1110 'V' 7000. A discipline the database refuses is told (61263 / 61235) and the dialog stays, as
// it does for a user who stopped waiting for a file another program holds (waiting_database.h).
//
// Ownership: the database is borrowed (set by the caller).
#pragma once

#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"

class DisciplineDlg : public CDialog {
  DECLARE_DYNAMIC(DisciplineDlg)

 public:
  explicit DisciplineDlg(CWnd* pParentWnd = nullptr);

  ItemRecordset* m_pDatabase = nullptr;  // borrowed

 protected:
  afx_msg void OnLetter(UINT id);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()
};

// DbVersionDlg: the database's version number 1..99 (template 189, edit 1106). It shows the stored version; OK
// with another version stores it and clears m_pDatabase, by which the caller knows that the database changed and
// must be closed. The same version ends the dialog without a call. A version the database refuses is told (caption
// 61263, text 61235) and the dialog stays.
#pragma once

#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"

class DbVersionDlg : public CDialog {
  DECLARE_DYNAMIC(DbVersionDlg)

 public:
  explicit DbVersionDlg(CWnd* pParentWnd = nullptr);

  int m_version = 0;
  ItemRecordset* m_pDatabase = nullptr;  // the caller's; cleared when the version was changed

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()
};

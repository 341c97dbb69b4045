// ExportProductDlg: chooses the product code whose items are exported (template 180): the "PROD" codes of the
// document's database in the list 1031, the first selected. Without any, it tells so (caption 61258, text 61267)
// and ends with IDCANCEL; OK takes the list's text into m_productCode and ends with IDOK.
//
// Ownership: the document is borrowed (set by the caller).
#pragma once

#include <string>

#include "mfc/afxwin.h"

class DbDoc;

class ExportProductDlg : public CDialog {
  DECLARE_DYNAMIC(ExportProductDlg)

 public:
  explicit ExportProductDlg(CWnd* pParentWnd = nullptr);

  std::string m_productCode;     // read after IDOK
  DbDoc* m_pDocument = nullptr;  // borrowed

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox m_codeList;
};

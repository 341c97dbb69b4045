// ImportMaskDlg: asks for the mask of the item IDs to import (template 183): the box 1030 starts with "*"; OK takes
// its text into m_mask and ends with IDOK.
#pragma once

#include <string>

#include "mfc/afxwin.h"

class ImportMaskDlg : public CDialog {
  DECLARE_DYNAMIC(ImportMaskDlg)

 public:
  explicit ImportMaskDlg(CWnd* pParentWnd = nullptr);

  std::string m_mask;  // read after IDOK

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  CEdit m_maskBox;
};

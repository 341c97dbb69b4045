// ExportProgressDlg: writes the items of one product code of the document's database into another file
// (template 181), through the database's ExportProduct, once shown (the start message). ExportProgressCallback
// lets the windows run, answers the stop queries (21: 1 goes on, 0 once Cancel or the close box set stop) and moves
// the progress bar 1097 (32: only when the position's half changes). Ends with IDOK when the export returned 0,
// else IDCANCEL, the call's answer in m_result; OK does nothing.
//
// Ownership: the document is borrowed (set by the caller).
#pragma once

#include <string>

#include "host_api/item_recordset.h"
#include "transfer_progress_dlg.h"

class DbDoc;

class ExportProgressDlg : public TransferProgressDlg {
  DECLARE_DYNAMIC(ExportProgressDlg)

 public:
  explicit ExportProgressDlg(CWnd* pParentWnd = nullptr);

  std::string m_productCode;
  std::string m_targetPath;
  DbDoc* m_pDocument = nullptr;  // borrowed
  int m_stop = 0;
  int m_result = 0;
  CProgressCtrl m_progress;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void RunTransfer() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};

// The callback ExportProduct gets (the context is the ExportProgressDlg).
int ExportProgressCallback(int code, LONG_PTR first, LONG_PTR position, void* dialog);

// ImportProgressDlg: imports the items of another file whose IDs match a mask into the document's database
// (template 184), through the database's ImportByMask, once shown (the start message). ImportProgressCallback lets
// the windows run, answers the stop queries (21), appends the library's messages (27-30: strings 61269-61272
// formatted with the item's text ID or the mask, then the record id) to the list 1102 and moves the progress bar
// 1097 (32: only when more than the lowest bit changes).
//
// When the call ends: a failed import is told (caption 61260, text 61235); one the user stopped is not a failure:
// the list's last line says how many items were copied before the stop (the count of notice 31), as it does for an
// import another program stopped by taking a file meanwhile (string 61310). Without messages the dialog ends with
// IDOK by itself, with messages it stays open for reading, the bar at 100 and Cancel retitled (string 61273). While
// the call runs, OK does nothing and Cancel and the close box ask the library to stop; after it, each ends the dialog
// with IDOK. A file another program holds at the start is waited for (waiting_database.h); the user who stops
// waiting ends the import with nothing copied and nothing more said.
//
// Ownership: the document is borrowed (set by the caller).
#pragma once

#include <string>

#include "host_api/item_recordset.h"
#include "transfer_progress_dlg.h"

class DbDoc;

class ImportProgressDlg : public TransferProgressDlg {
  DECLARE_DYNAMIC(ImportProgressDlg)

 public:
  explicit ImportProgressDlg(CWnd* pParentWnd = nullptr);

  std::string m_mask;
  std::string m_sourcePath;
  int m_running = 0;
  DbDoc* m_pDocument = nullptr;  // borrowed
  int m_stop = 0;
  int m_copiedCount = 0;  // the items copied, as the library's last notice (31) tells
  CListCtrl m_messages;
  CProgressCtrl m_progress;

  // Appends a line to the message list.
  void AddMessage(const char* text);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void RunTransfer() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};

// The callback ImportByMask gets (the context is the ImportProgressDlg).
int ImportProgressCallback(int code, LONG_PTR first, LONG_PTR second, void* dialog);

// FindItemDlg: the main frame's modeless find window (template 176). It searches the database from the current
// record, forward (1092) or backward (1094), by one of five kinds (1089): 0-2 a text in the ID, name or comment;
// 3 and 4 a text in the value of the "PROP" entry or the product-table column ("SQUE" entry) chosen in list 1093.
// The record found is selected in the tree; a search that finds nothing shows nothing. Closing only hides it.
#pragma once

#include "mfc/afxwin.h"

class DbDoc;

class FindItemDlg : public CDialog {
  DECLARE_DYNAMIC(FindItemDlg)

 public:
  enum { IDD = 176 };
  explicit FindItemDlg(CFrameWnd* mainFrame);

  // The window, a child-less pop-up owned by the main frame.
  BOOL Create();
  // After a database change: kind 0, the value list emptied and disabled.
  void Reset();
  void Find(int direction);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnKindChanged();
  afx_msg void OnFindNext() { Find(1); }
  afx_msg void OnFindPrevious() { Find(0); }
  afx_msg void OnClose();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  DbDoc* Document() const;

  CFrameWnd* m_pMainFrame;  // borrowed: the owner
  CComboBox m_kind;
  CComboBox m_values;
};

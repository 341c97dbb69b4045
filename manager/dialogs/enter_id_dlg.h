// EnterIDDlg: proposes the text ID of a new item of a group. The prefixes (first 3 characters) of the group's
// item IDs longer than 4 characters are collected in the order met; the database makes the next free ID of each
// (a prefix it makes none for is left out). A group without any gets one ID from the database's own code. One
// candidate is taken at once; among several the user picks one in the dialog (template 192, list 1005).
#pragma once

#include <string>
#include <vector>

#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"

class EnterIDDlg : public CDialog {
  DECLARE_DYNAMIC(EnterIDDlg)

 public:
  EnterIDDlg(ItemRecordset* database, int groupId, int idSeries, CWnd* pParentWnd = nullptr);

  // True when a prefix was chosen (m_prefix).
  bool Run();

  char m_prefix[4] = {};
  // The prefixes found, then the IDs proposed.
  std::vector<std::string> m_candidates;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  static int CollectPrefix(ItemRecordset* database, void* context);
  void TakePrefix(const std::string& candidate);

  ItemRecordset* m_pDatabase;  // borrowed
  int m_groupId;
  int m_idSeries;
  CComboBox m_idList;
};

// A code-list enumeration callback: adds the entry's code text to the combo box given as context; goes on.
int AddEntryToCombo(const ItemCodeEntry* entry, void* comboBox);

// CodeListDlg: edits one of the database's code lists at a time (template 147). The combo box 1067 names the lists
// (its entries come with the template); the grid shows the chosen list's entries: "Name" (an editable list of the
// names typed), "Status" (the number, digits only) and "Comment" (the second text). Choosing another list stores the
// rows of the one shown before (as OK does) and then shows the new one; when the user stopped waiting for the file
// the list shown stays chosen, with its rows. See list_editor_dlg.h.
#pragma once

#include <string>

#include "list_editor_dlg.h"

class CodeListDlg : public ListEditorDlg {
  DECLARE_DYNAMIC(CodeListDlg)

 public:
  explicit CodeListDlg(CWnd* pParentWnd = nullptr);

  // The list shown (at most 63 characters).
  const std::string& CurrentList() const { return m_listName; }

  // Enumeration callback: the entry as the grid's first row; 1 (go on).
  static int FillCodeListRow(const ItemCodeEntry* entry, void* grid);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnListChanged();
  DECLARE_MESSAGE_MAP()

  void InsertColumns() override;
  void PrepareRows() override;
  void LoadRows() override;
  int AddNewRecord() override;
  int GoToRecord(int recordId) override;
  int SetFields(int row) override;
  std::vector<NumberColumn> NumberColumns() const override;

 private:
  void ReadListName();

  CComboBox m_lists;
  std::string m_listName;
};

// RangeListDlg: edits the database's range list (template 150): "Title", "Lo" and "Hi" share one edit box and one
// list, so a title typed in one is offered in the others; then "Status" (digits only) and "Comment". Closing the
// window by its frame does nothing: only OK and Cancel end it. See list_editor_dlg.h.
#pragma once

#include "list_editor_dlg.h"

class RangeListDlg : public ListEditorDlg {
  DECLARE_DYNAMIC(RangeListDlg)

 public:
  explicit RangeListDlg(CWnd* pParentWnd = nullptr);

  // Enumeration callback: the entry as the grid's first row; 1 (go on).
  static int FillRangeRow(const ItemRangeEntry* entry, void* grid);

 protected:
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

  void InsertColumns() override;
  void LoadRows() override;
  int AddNewRecord() override;
  int GoToRecord(int recordId) override;
  int SetFields(int row) override;
  std::vector<NumberColumn> NumberColumns() const override;
};

// The sum-row dialog (template 14005) of one summed column: which other columns group the sum table's rows, which
// are added and which are shown (the sum-row list), and the label of the sum row, with its history in the registry
// (section "CSumRowDlg", name "ComboSumRow"). The dialog edits a working copy of the column; only OK writes it back.
#pragma once

#include <memory>

#include "evaluate/column.h"
#include "evaluate/table.h"
#include "evaluate/ui/reg_history_combo_ex.h"
#include "evaluate/ui/sum_row_list.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

class CSumRowDlg : public CDialog {
 public:
  static constexpr UINT IDD = 14005;

  explicit CSumRowDlg(CWnd* parent);
  ~CSumRowDlg() override;

  // Set by the caller before DoModal: the evaluation's registry path, the table and the column (both the caller's).
  CString m_registryPath;
  CQvDatTable* m_table = nullptr;
  CQvDatTableColumn* m_column = nullptr;

  BOOL OnInitDialog() override;

  CSumRowList m_list;
  RegHistoryComboEx m_labelBox;
  CString m_label;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CQvDatTableColumn> copy_;  // the working copy
};

}  // namespace qor::evaluate::ui

// The sort dialog of a table (template 14032): up to five sort levels, each a column of the table and a direction.
// OK replaces the table's sort levels by the filled rows, in row order (empty rows make no level).
#pragma once

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "mfc/combo_box.h"
#include "mfc/dialog.h"

namespace qor::evaluate::ui {

class CTableSortDlg : public CDialog {
 public:
  static constexpr UINT IDD = 14032;
  static constexpr int kRows = 5;
  // The item data of a row's empty entry.
  static constexpr DWORD_PTR kNoLevel = 65500;

  // The evaluation and the table are the caller's.
  CTableSortDlg(CQvDatItemsEvaluate* evaluate, CQvDatTable* table, CWnd* parent);

  BOOL OnInitDialog() override;

  CComboBox m_columnBoxes[kRows];
  int m_descending[kRows] = {};  // 0 ascending, 1 descending

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  CQvDatItemsEvaluate* evaluate_;
  CQvDatTable* table_;
};

}  // namespace qor::evaluate::ui

// The project-data dialog (template 14004): the evaluation's ten project data rows, five left and five right, each a
// name and a value, every box with its history in the registry (section "CCprojectDataDlg"). OK writes the rows.
#pragma once

#include <array>
#include <memory>

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/reg_history_combo_ex.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

class CCprojectDataDlg : public CDialog {
 public:
  static constexpr UINT IDD = 14004;
  // Boxes in the order left name, left value, right name, right value of row 1, then row 2 ...
  static constexpr int kBoxes = 4 * CQvDatItemsEvaluate::kProjectRows;

  explicit CCprojectDataDlg(CWnd* parent);
  ~CCprojectDataDlg() override;

  CQvDatItemsEvaluate* m_evaluate = nullptr;  // set by the caller before DoModal

  BOOL OnInitDialog() override;

  std::array<std::unique_ptr<RegHistoryComboEx>, kBoxes> m_boxes;
  std::array<CString, kBoxes> m_texts;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

  DECLARE_MESSAGE_MAP()
};

}  // namespace qor::evaluate::ui

// The table list page of the building-services evaluations (template 14001), the first tab of their main dialog:
// the table chooser and the column bar of the chosen table (a drop reorders its columns at once), the
// table-definition and project-data dialogs, the page header and footer texts with their switches, the additional
// length in percent and the switch that merges directly entered items. The texts and switches reach the evaluation
// in OnOK, with the histories of section "CEvaluateMainDlg"; the additional length is a number box
// (src/number_box.h: a decimal comma read, what is no number refused naming the field).
//
// It posts to its owner WM_EVAL_CHANGED (wParam 1 for a new column order or after the table-definition dialog, 0 for
// the other changes) and, through the table chooser, WM_EVAL_PREVIEW_REFRESH (page_messages.h).
#pragma once

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/column_order_bar.h"
#include "evaluate/ui/reg_history_combo_ex.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

class CPageForm : public CPropertyPage {
  DECLARE_DYNCREATE(CPageForm)

 public:
  static constexpr UINT IDD = 14001;

  CPageForm();
  ~CPageForm() override;

  CQvDatItemsEvaluate* m_evaluate = nullptr;  // borrowed
  CWnd* m_owner = nullptr;                    // borrowed: the main dialog

  void LoadFromEvaluation();
  // Header and footer for the targets other than the spreadsheets, the project data for all but those.
  void SetExportKind(QvDatTableType::QvTabExport kind);
  // The table chosen in the chooser, or null.
  CQvDatTable* ChosenTable() const;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Set by OnOK when it refused a number the user typed (the field keeps its value; evaluate/ui/src/number_box.h).
  bool m_numberRefused = false;

  RegHistoryComboEx m_tableBox;
  CColumnOrderBar m_bar;
  RegHistoryComboEx m_headerBox;
  RegHistoryComboEx m_footerBox;
  RegHistoryComboEx m_lengthBox;
  CString m_header;
  CString m_footer;
  CString m_length;
  int m_usePageHeader = 0;
  int m_usePageFooter = 0;
  int m_useFloorName = 0;
  int m_mergeDirectItems = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnTableChosen();
  afx_msg LRESULT OnOrderChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCheck();
  afx_msg void OnTableDefinition();
  afx_msg void OnProjectData();

  DECLARE_MESSAGE_MAP()

 private:
  bool historiesTold_ = false;  // histories not kept were told while the page is open
};

// The rule both table list pages follow for an export target: header and footer (boxes 14010, 14011, switches
// 14006, 14009) off for the spreadsheets and the text targets, the project data (button 14012, switch 14044) off for
// the spreadsheets only.
void EnableTableListPage(CWnd& page, QvDatTableType::QvTabExport kind);
// Runs the project-data dialog over the page; its OK is told to the owner (WM_EVAL_CHANGED, wParam 0).
void RunProjectDataDialog(CWnd& page, CQvDatItemsEvaluate* evaluate, CWnd* owner);

}  // namespace qor::evaluate::ui

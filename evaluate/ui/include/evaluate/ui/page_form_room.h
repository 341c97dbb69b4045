// The table list page of the room and building evaluations (template 14010), the first tab of their main dialog;
// the evaluation holds exactly one table. The column bar shows the table's enabled columns (only the leaders of
// merged groups when the table joins by leader) and reorders them at once; the page also edits the header and footer
// texts, the table name (or, in common-name mode, the common name of the joined evaluations), the floor name with
// the switch of the table's floor column, and opens the table-definition and project-data dialogs. Texts and
// switches reach the evaluation in OnOK, with the histories of section "CEvaluateRoomMainDlg"; OnOK writes the floor
// name into every floor cell of the table unless the items' floor texts vary.
//
// It posts WM_EVAL_CHANGED to its owner (wParam 1 for a new column order or a table-definition dialog that applied
// no template, 0 for the other changes).
#pragma once

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/column_order_bar.h"
#include "evaluate/ui/reg_history_combo_ex.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

class CPageFormRoom : public CPropertyPage {
  DECLARE_DYNCREATE(CPageFormRoom)

 public:
  static constexpr UINT IDD = 14010;

  CPageFormRoom();
  ~CPageFormRoom() override;

  CQvDatItemsEvaluate* m_evaluate = nullptr;  // borrowed
  CWnd* m_owner = nullptr;                    // borrowed: the main dialog
  CQvDatTable* m_table = nullptr;             // borrowed: the evaluation's only table, set by OnInitDialog
  CString m_tableName;                        // handed in and taken back by the main dialog
  CString m_commonName;                       // likewise
  bool m_commonNameMode = false;              // the name box edits the common name

  void LoadFromEvaluation();
  void SetExportKind(QvDatTableType::QvTabExport kind);
  void RefreshColumnBar();
  // Writes the floor text into the floor cell of every item of the table, sub-items included; nothing while the
  // text is the "varies" marker or without a floor column.
  void ApplyFloorName();

  BOOL OnInitDialog() override;
  void OnOK() override;

  CColumnOrderBar m_bar;
  RegHistoryComboEx m_headerBox;
  RegHistoryComboEx m_footerBox;
  RegHistoryComboEx m_nameBox;
  RegHistoryComboEx m_floorBox;
  CString m_header;
  CString m_footer;
  CString m_name;
  CString m_floor;
  int m_usePageHeader = 0;
  int m_usePageFooter = 0;
  int m_useFloorName = 0;
  int m_floorColumn = 0;  // the floor column's enabled flag

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg LRESULT OnOrderChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCheck();
  afx_msg void OnFloorColumn();
  afx_msg void OnTableDefinition();
  afx_msg void OnProjectData();

  DECLARE_MESSAGE_MAP()

 private:
  CQvDatTableColumn* FloorColumn() const;

  bool historiesTold_ = false;  // histories not kept were told while the page is open
};

}  // namespace qor::evaluate::ui

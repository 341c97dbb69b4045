// The table manager page (template 14011), the fourth tab of the main evaluation dialogs: a list of the running
// evaluation and the evaluations its collection loaded from "itab" files, one row each (the row's item data is the
// evaluation, owned by the collection or, for the running evaluation, by the caller). The user adds files, removes
// loaded evaluations, reloads the list kept in the registry, moves rows up and down, ticks the rows that take part in
// the merged evaluation, chooses whether the evaluations' tables are joined and whether items are sorted by the
// list's order first.
//
// Adding, removing and reloading change the collection at once; a tick reaches its evaluation at once; the order, the
// sort switch and the collection's name reach the evaluations in OnOK. The page posts to its owner WM_EVAL_CHANGED
// with wParam 1 after every change a user makes (filling the list while the page starts is none), and
// WM_EVAL_TABLES_CHANGED before it when evaluations were added or reloaded.
#pragma once

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/reg_history_combo_ex.h"
#include "mfc/list_ctrl.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

class CPageTabManagerRoom : public CPropertyPage {
  DECLARE_DYNCREATE(CPageTabManagerRoom)

 public:
  static constexpr UINT IDD = 14011;

  CPageTabManagerRoom();
  ~CPageTabManagerRoom() override;

  CQvDatItemsEvaluate* m_evaluate = nullptr;  // borrowed: the running evaluation
  CWnd* m_owner = nullptr;                    // borrowed: the main dialog

  // Name, sort switch, join choice and the rows of the evaluations not listed yet (the list is not emptied).
  void LoadFromEvaluation();
  // Column 1 of the running evaluation's row shows the text.
  void SetOwnerRowTitle(const char* text);

  BOOL OnInitDialog() override;
  // Stores the name history and hands the name (types 0 and 12), the sort switch, the join choice, and each row's
  // tick and position (sequence index 1 from the top) to the evaluations.
  void OnOK() override;

  CListCtrl m_list;
  RegHistoryComboEx m_nameBox;  // kept hidden: its text is the collection's name
  CString m_name;
  int m_join = -1;    // the collection's mode: 0 keeps the tables apart, 1 joins them
  int m_sortBySequence = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnJoin();
  afx_msg void OnSortSwitch();
  afx_msg void OnItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnReload();
  afx_msg void OnMoveUp();
  afx_msg void OnMoveDown();

  DECLARE_MESSAGE_MAP()

 private:
  // A row for an evaluation not listed yet, at `index`; the row, or -1 (a negative result of the list's insert).
  int AddEvaluationRow(CQvDatItemsEvaluate* evaluate, int index);
  CQvDatItemsEvaluate* RowEvaluation(int row) const;
  void UpdateModeControls();
  // Every row's tick and position into its evaluation.
  void StoreRowStates();
  // Exchanges the selected row with its neighbour `step` rows away, when there is one.
  void MoveSelected(int step);
  void PostChanged();

  bool ready_ = false;  // false while the page starts, so that filling the list is no change
  bool historiesTold_ = false;  // histories not kept were told while the page is open
};

}  // namespace qor::evaluate::ui

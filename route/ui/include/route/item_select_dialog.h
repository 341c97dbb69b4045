// CItemSelectDlg: the item picker (template 1039). A list of item-database records by name (list 1073), the drawing
// of the selected one (preview 1056), OK and the "no fitting" button 1057. It ends with 1000 + the chosen record id
// (OK or a double click on a record row), 1 (button 1057) or 2 (cancel).
//
// Rows: recordIds and names are parallel; an id of 0 is a separator row, which can be neither confirmed nor
// previewed. The database is borrowed and must outlive the dialog.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mfc/dialog.h"
#include "mfc/list_box.h"
#include "route/route_preview_wnd.h"

struct ItemRecordset;

class CItemSelectDlg : public CDialog {
  DECLARE_DYNAMIC(CItemSelectDlg)

 public:
  static constexpr UINT kTemplateId = 1039;
  static constexpr int kList = 1073;
  static constexpr int kPreview = 1056;
  static constexpr int kNoneButton = 1057;
  static constexpr int kDefinitionA = 1089;
  static constexpr int kDefinitionB = 1090;
  static constexpr int kDefinitionC = 1091;
  // The dialog's result for a chosen record: kChosen + its id.
  static constexpr int kChosen = 1000;
  // The result of button 1057.
  static constexpr int kNoFitting = 1;

  CItemSelectDlg(CWnd* owner, ItemRecordset* recordset, int selectionKind, bool showNoneButton);

  // Fills the rows with the candidate items of the selection kind (1 to 9) whose ID matches the pattern (LIKE
  // rules, "VPH*"); see the source for the queries and the rows left out. 1 when the dialog is to be shown; 0 when
  // the choice is made already (one candidate and no none button: `preselection` becomes kChosen + its id) or
  // nothing fits (message 8). `preselection`, when not 0, names the row selected first.
  int CollectFittingItems(const std::string& pattern, int& preselection, bool withBranch);
  // Shows the record's definition (definitionIndex: 0 A, 1 B, 2 C) in the preview, or the empty picture for 0.
  void ShowPreview(int recordId);

  int roundOnly = 0;
  int definitionIndex = 0;
  std::string title;
  int selectionKind;
  std::vector<int> recordIds;
  std::vector<std::string> names;
  int selectedId = 0;
  int showNoneButton;

  CListBox List;
  RoutePreviewPickWnd Preview;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnListSelChange();
  afx_msg void OnListDblClk();
  afx_msg void OnNoneButton();
  afx_msg void OnPreviewMode(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  // Appends the id of every record the filter finds.
  void AddFoundRecords(const std::string& filter);
  // The filter of the pattern and one type: ID LIKE "<pattern>" AND (Type=<type>).
  void AddType(const std::string& pattern, int type);
  // Whether a branch row stays: its "c" leaves square to (or along) its "A", or it has no "c".
  bool BranchFits(int recordId);
  void RemoveRow(std::size_t row);

  ItemRecordset* recordset_;  // borrowed
};

// The exports' common part: the dialog over the parent for the reachable records of `ids`; the chosen record id,
// or 0 when none was chosen (or none of the ids could be reached, and no dialog showed).
int SelectDatabaseItem(HWND parent, const char* title, ItemRecordset* recordset, const int* ids, int count);

// The same for item text IDs: the IDs the database knows are offered; the chosen record's text ID with its zero
// goes into `textId` (room for kItemIdSize bytes). False when no ID is known (no dialog), nothing was chosen, the
// chosen ID cannot be read or is longer than an item ID.
constexpr std::size_t kItemIdSize = 13;
bool SelectDatabaseItemId(HWND parent, const char* title, ItemRecordset* recordset, char* textId,
                          const char* const* textIds, unsigned count);

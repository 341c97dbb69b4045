// ListEditorDlg: what the code-list and range-list editors share: a grid (1069) of the list's entries, one row per
// entry with its record id as item data (0: not stored yet), the buttons New (1070) and Delete (1071), and the store
// pass that writes every row back through the database's edit protocol.
//
// The store pass runs over the rows from the last to the first: a stored row's record is made current and opened
// with Edit, a new row gets AddNew; the row's cells are set and Update stores it. The first failing call ends the
// pass. OK commits a cell still being edited, stores all rows in a transaction (a failure shows "Can`t store data"
// and rolls back) and closes with IDOK in either case. Before a store every cell of a number column is read whole
// (typed_number.h): a text that is no number of the column's kind (letters, a number followed by anything, an empty
// cell, a whole number beyond an int) is told, naming the entry, the column and the text, its row is focused and
// nothing is stored; the dialog stays, to be corrected. A new row shows 0 in its number columns, as it is stored.
// Cancel closes without storing; deletions are made at once and stay made. While another program holds the file,
// the store and a deletion wait for it (waiting_database.h; the store is then made again whole); a user who stops
// waiting keeps the dialog with the rows as they are (the store) or the row (the deletion), and the database as it
// was.
//
// Ownership: the document is borrowed (set by the caller); the two edit boxes handed to the grid are members.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grid_list_ctrl.h"
#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"

class DbDoc;

class ListEditorDlg : public CDialog {
  DECLARE_DYNAMIC(ListEditorDlg)

 public:
  DbDoc* m_pDocument = nullptr;  // borrowed

  // The text of a new row.
  static constexpr const char* kNewEntry = "New Entry";

  // The grid and its editors, for the owner's and the tests' reading.
  GridListCtrl& Grid() { return m_grid; }

  // New (1070): a row "New Entry" at the end, not stored yet. Delete (1071): the focused row; a stored entry is
  // deleted from the database at once ("Can`t delete that item" and the row kept when that fails). Both commit a
  // cell being edited first.
  afx_msg void OnNewEntry();
  afx_msg void OnDeleteEntry();

 protected:
  ListEditorDlg(UINT nIDTemplate, CWnd* pParentWnd, int tableCode);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

  ItemRecordset* Database() const;
  // Inserts a column of the grid; the editor (or none) is handed to it.
  void AddColumn(int index, const char* caption, int width, unsigned type, CWnd* editor);
  // Inserts an entry as the grid's first row (so rows stand in the reverse of the enumeration order).
  int AddRow(const char* text, int recordId);
  // Stores all rows inside a transaction; shows the failure and rolls back. 0 when stored, else the database's
  // code; nullopt when nothing was stored and the user knows why: a number cell held no number (told here), or the
  // user stopped waiting for the file.
  std::optional<int> StoreInTransaction();
  // A column whose cells are numbers: whole (an int) or decimal; its caption names it in the message.
  struct NumberColumn {
    int column;
    bool decimal;
    const char* caption;
  };
  virtual std::vector<NumberColumn> NumberColumns() const = 0;
  // The number a cell holds; none when its text is no number of that kind.
  std::optional<int> WholeIn(int row, int column);
  std::optional<double> DecimalIn(int row, int column);

  // The list's columns, what is chosen before the rows are read, and the rows.
  virtual void InsertColumns() = 0;
  virtual void PrepareRows() {}
  virtual void LoadRows() = 0;
  // A new record of this list (AddNew and what goes with it).
  virtual int AddNewRecord() = 0;
  virtual int GoToRecord(int recordId) = 0;
  // Sets the fields of the open record from the row's cells.
  virtual int SetFields(int row) = 0;

  GridListCtrl m_grid;
  CEdit m_numberBox;   // 1000: digits only
  CEdit m_commentBox;  // 1001: several lines
  int m_tableCode;

 private:
  // The store pass: 0, or the code of the first call that failed.
  int StoreRows();
  // Whether every number column of every row holds a number of its kind; the first cell that does not is told and
  // its row focused.
  bool CellsAreNumbers();
};

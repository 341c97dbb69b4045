// ProductDlg: edits one product record of an item (template 146): its "MQUE" entry (1073, first the none entry),
// a table whose columns are the "SQUE" entries (1074), an amount with at most two decimals (1064), a unit of the
// item's unit group (1061) and a date (1059). The window is sizable, never smaller than it started, and keeps its
// placement in the manager's registry value "ProductDlgPos" (44 bytes, written at every OK).
//
// OK refuses a date another record of the same product code and item has, and a missing unit, "MQUE" entry or
// date; it commits a cell still being edited, writes the table text (product_rules.h; an over-long table is stored
// with the rows that fit, after a notice) and stores the record, closing with IDOK only when that succeeded. While
// another program holds the file the check and the store wait for it (waiting_database.h); a user who stops
// waiting keeps the dialog as it is.
//
// Ownership: the document is borrowed (set by the caller), the controls are members.
#pragma once

#include "grid_list_ctrl.h"
#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"
#include "mfc/date_time_ctrl.h"
#include "numeric_edit.h"

class DbDoc;

class ProductDlg : public CDialog {
  DECLARE_DYNAMIC(ProductDlg)

 public:
  explicit ProductDlg(CWnd* pParentWnd = nullptr);

  int m_menuX = 0;
  int m_menuY = 0;
  int m_menuByKeyboard = 0;
  int m_productCode = 0;    // the "PROD" entry
  int m_item = 0;           // the item's record
  int m_productRecord = 0;  // the record edited; 0: a new one
  DbDoc* m_pDocument = nullptr;  // borrowed

  GridListCtrl& Table() { return m_table; }

  // Enumeration callbacks: an "MJ" entry of the unit group into the unit list, an "MQUE" entry into its list, a
  // "SQUE" entry as a table column. 0 stops the enumeration.
  static int AddUnitEntry(const ItemCodeEntry* entry, void* context);
  static int AddMqueEntry(const ItemCodeEntry* entry, void* combo);
  static int AddSqueColumn(const ItemCodeEntry* entry, void* context);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnInsertRow();
  afx_msg void OnDeleteRow();
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  bool LoadRecord(ItemRecordset* database);
  void LoadTable(const std::string& text);
  void RestorePlacement();
  void StorePlacement();
  void SelectByData(CComboBox& combo, int data);
  int WidthOf(int id) const;

  CComboBox m_mque;
  NumericEdit m_tablePrice;  // the editor of the table's third column; destroyed after the table
  GridListCtrl m_table;
  NumericEdit m_amount;
  CComboBox m_units;
  CDateTimeCtrl m_date;
  int m_lastWidth = 0;
  int m_lastHeight = 0;
  int m_minWidth = 0;
  int m_minHeight = 0;
  double m_widths[3] = {};  // 1064, 1061, 1059
};

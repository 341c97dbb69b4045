// CPPProds: the item property sheet's products page (template 133). The code list (1030) shows the "PROD" entries,
// all of them or only those the current item has product records for; the record list (1031) shows the item's
// records of the focused code: date, amount and unit. Codes and records are added, edited and deleted at once, each
// through its own dialog (ProductCodeDlg, ProductDlg), outside the sheet's store: the page never has anything to
// store and is never modified.
//
// Load(document, 1, force) fills the code list, or only remembers the document while the page is hidden (unless
// forced; OnSetActive then loads it). Load(document, 0, force) stores nothing and answers success.
//
// The context menu (menu 132) offers the code commands over the code list (pop-up 1: the view's radio marks, edit
// and delete greyed without a row concerned, new and delete greyed in a read-only document) and the record
// commands over the record list (pop-up 2: new greyed without a focused code, edit and delete without a row
// concerned, new and delete in a read-only document); the row concerned is the one under the mouse, or the focused
// row when the menu is asked for from the keyboard. A double click on a code, and a click or double click on a
// record, opens that code's or record's dialog. The menus' prompts show on the main window's status bar.
#pragma once

#include "db_doc.h"
#include "mfc/list_ctrl.h"
#include "mfc/property_page.h"

class CPPProds : public CPropertyPage {
  DECLARE_DYNAMIC(CPPProds)

 public:
  static constexpr UINT IDD = 133;
  static constexpr int kCodes = 1030;
  static constexpr int kRecords = 1031;

  CPPProds();

  BOOL Load(DbDoc* document, int load, int force);
  BOOL OnSetActive() override;

  // Fills the record list for the focused code row.
  void FillRecords();

  CListCtrl& Codes() { return m_codes; }
  CListCtrl& Records() { return m_records; }
  int m_loaded = 0;
  int m_showAll = 1;

  // The commands (also reached through the context menu's ids).
  afx_msg void OnShowAllProducts();
  afx_msg void OnShowItemProducts();
  afx_msg void OnNewProductCode();
  afx_msg void OnEditProductCode();
  afx_msg void OnDeleteProductCode();
  afx_msg void OnNewProductRecord();
  afx_msg void OnEditProductRecord();
  afx_msg void OnDeleteProductRecord();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCodeChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnCodeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnRecordClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnUpdateWritable(CCmdUI* pCmdUI);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  static int AddCodeRow(const ItemCodeEntry* entry, void* page);
  ItemRecordset* Database() const;
  int FocusedRow(CListCtrl& list) const;
  // The dialogs of a code or a record (by record id; 0 for a new one); true after their OK.
  bool EditCode(int entry);
  bool EditRecord(int record, int codeRow);
  // Where a list's pop-up opens and which row it concerns: the point and the row under it, or for a keyboard
  // request (-1, -1) the focused row at the given place of its label (`left`: that many pixels from the list's
  // left edge, else the label's middle), the list's top-left corner without one. The point is on the screen.
  int MenuRow(CListCtrl& list, CPoint& point, int left) const;
  // After a code dialog's OK: reloads and selects the row at the index that was selected.
  void ReloadAt(int row);
  void SelectRow(int row);

  DbDoc* m_pDocument = nullptr;  // borrowed
  CListCtrl m_codes;
  CListCtrl m_records;
};

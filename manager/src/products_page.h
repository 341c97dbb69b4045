// CPPProds: the item property sheet's products page (template 133). The code list (1030) shows the "PROD" entries,
// all of them or only those the current item has product records for; the record list (1031) shows the item's
// records of the focused code: date, amount and unit. Codes and records are added, edited and deleted at once, each
// through its own dialog (ProductCodeDlg, ProductDlg), outside the sheet's store: the page never has anything to
// store and is never modified.
//
// Load(document, 1, force) fills the code list, or only remembers the document while the page is hidden (unless
// forced; OnSetActive then loads it). Load(document, 0, force) stores nothing and answers success.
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
  afx_msg void OnUpdateWritable(CCmdUI* pCmdUI);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  static int AddCodeRow(const ItemCodeEntry* entry, void* page);
  ItemRecordset* Database() const;
  int FocusedRow(CListCtrl& list) const;
  // After a code dialog's OK: reloads and selects the row at the index that was selected.
  void ReloadAt(int row);
  void SelectRow(int row);

  DbDoc* m_pDocument = nullptr;  // borrowed
  CListCtrl m_codes;
  CListCtrl m_records;
};

// ProductCodeDlg: edits one entry of the code list "PROD" (template 143): its code (1030), number (1053, an integer
// box; negative numbers only for the user number 0) and name (1045). OK refuses a number that is no whole decimal
// number an int holds (the box lets a base prefix pass; typed_number.h), told, a negative number of a user other
// than 0, an empty code or number, and a code or number another "PROD" entry has already; it stores through the
// database's edit protocol and closes only when the store succeeded (a failed store is left to the database). While
// another program holds the file the check and the store wait for it (waiting_database.h); a user who stops waiting
// keeps the dialog as it is.
//
// Ownership: the document is borrowed (set by the caller).
#pragma once

#include <string>

#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"
#include "numeric_edit.h"

class DbDoc;

class ProductCodeDlg : public CDialog {
  DECLARE_DYNAMIC(ProductCodeDlg)

 public:
  explicit ProductCodeDlg(CWnd* pParentWnd = nullptr);

  std::string m_code;    // read at OK
  int m_number = 0;      // read at OK
  int m_entry = 0;       // the "PROD" entry edited; 0: a new one
  DbDoc* m_pDocument = nullptr;  // borrowed

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  // Enumeration callback: stops (0) at another entry with the same code or number.
  static int FindClash(const ItemCodeEntry* entry, void* self);
  // The entry stored through the edit protocol: 0, or the code of the first call that failed.
  int Store(const std::string& name);

  CEdit m_codeBox;
  NumericEdit m_numberBox;
  CEdit m_nameBox;
};

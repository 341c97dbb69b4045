// CPPProps: the item property sheet's properties page (template 134). One grid row per entry of the code list "PROP"
// with the item's value (property_text.h), edited in place; rows beyond the entries hold the extra lines of the
// text, labelled with string 61221, and are kept when stored.
//
// Load(document, 1, force) reads the current record's property text into the grid; Load(document, 0, force) writes
// the grid, when the user changed it, into the record the sheet has put into edit mode (values over 255 characters
// are cut; stored_fields.h: a text another program changed since the load fails the store). IsModified compares the
// grid, uncut, with the text last loaded. Stored() is called by the sheet once its transaction is committed: the
// text written becomes the loaded one, and a cut value is told then, once (a store tried again while another
// program held the file tells it no more often).
#pragma once

#include <string>
#include <vector>

#include "db_doc.h"
#include "grid_list_ctrl.h"
#include "mfc/property_page.h"
#include "stored_fields.h"

class CPPProps : public CPropertyPage {
  DECLARE_DYNAMIC(CPPProps)

 public:
  static constexpr UINT IDD = 134;
  static constexpr int kGrid = 1028;

  CPPProps();

  // Nonzero on success; a failing database call fails the load or the store.
  BOOL Load(DbDoc* document, int load, int force);
  // Hides the page's framework flag: whether the grid differs from the text last loaded.
  BOOL IsModified() const;
  void Stored();

  GridListCtrl& Grid() { return m_grid; }
  // What the last store found.
  const qor::manager::StoredFields& Fields() const { return m_storedFields; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  static int AddPropertyRow(const ItemCodeEntry* entry, void* page);
  std::vector<std::string> RowValues() const;

  std::string m_loadedText;
  std::string m_writtenText;  // written by the last store, loaded once the store is committed
  bool m_cutWritten = false;  // the last store cut a value
  GridListCtrl m_grid;
  DbDoc* m_pDocument = nullptr;  // borrowed
  qor::manager::StoredFields m_storedFields;
};

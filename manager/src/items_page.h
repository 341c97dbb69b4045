// CPPItems: the item property sheet's definitions page (template 104). The list 1012 has the entries "DxfA" ..
// "DxfD" (item data the definition commands 32772, 32773, 32774, 32785), each checked when the item has that
// definition; the grid 1026 edits the parameter table (parameter_table.h) of the definition shown, one row per part
// of it (the preview's part count).
//
// Load(document, 1, force) reads the parameter text and the item's definitions; the grid shows the table of the
// document's current definition. While no definition is shown (none current, or the item lacks the current one)
// the grid holds no table and none is written back. Load(document, 0, force) writes the four tables, when the user
// changed them, into the record the sheet has put into edit mode (stored_fields.h: tables another program changed
// since the load fail the store); IsModified compares them with the text loaded (a stored text not in normal
// form shows as a change and is rewritten); Stored() makes the text written the loaded one.
//
// Definition changes are written at once, each in its own transaction, which waits while another program holds the
// file (waiting_database.h; the user who stops waiting leaves the item as it was, the entry's check with it):
// checking an entry adds the definition from a DXF file, unchecking it removes it (after a question); the context
// menu copies a definition to the definition clipboard of every running manager (the window-message protocol) and
// pastes that clipboard into one.
#pragma once

#include <array>
#include <string>

#include "db_doc.h"
#include "grid_list_ctrl.h"
#include "mfc/check_list_box.h"
#include "mfc/image_list.h"
#include "mfc/property_page.h"
#include "parameter_table.h"
#include "stored_fields.h"

class CPPItems : public CPropertyPage {
  DECLARE_DYNAMIC(CPPItems)

 public:
  static constexpr UINT IDD = 104;
  static constexpr int kDefinitions = 1012;
  static constexpr int kGrid = 1026;

  // The table codec.
  using ParameterTable = qor::manager::ParameterTable;

  CPPItems();
  ~CPPItems() override;

  // Nonzero on success; a failing database call fails it. A null document: success, nothing done.
  BOOL Load(DbDoc* document, int load, int force = 0);
  BOOL IsModified();
  void Stored();

  // Makes definition `definition` (32772, 32773, 32774, 32785; anything else does nothing) the one shown: the grid's
  // table is kept, the list view shows the definition, and the grid takes its table.
  void ShowDefinition(int definition);
  // Selects, focuses and shows grid row part - 1.
  void SelectParameterRow(int part);

  // The table shown: 0 A .. 3 D, -1 none.
  int ShownTable() const { return m_shownTable; }
  // The four tables as the page holds them (the grid's edits go into the shown one when it is left or stored).
  const std::array<std::string, 4>& Tables() const { return m_tables; }

  GridListCtrl& Grid() { return m_grid; }
  // What the last store found.
  const qor::manager::StoredFields& Fields() const { return m_storedFields; }
  CCheckListBox& Definitions() { return m_definitions; }

  // Hands the selected entry's definition to the definition clipboard of every running manager, this one's too;
  // answers how many servers took it (nested servers are counted at every answer), 0 when nothing was sent.
  int CopyDefinition();

  // The handlers (also reached by the context menu's commands).
  void OnDefinitionCheck(int entry, int definition);
  afx_msg void OnCopyDefinition();
  afx_msg void OnPasteDefinition();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDefinitionSelChange();
  afx_msg void OnCheckChange();
  afx_msg void OnGridItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDestroy();
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  ItemRecordset* Database() const;
  // The table index of the current definition when the item has it, else -1.
  int TableShownFor(int definition) const;
  // The grid into the shown table; the table into the grid (its rows as many as the definition's parts).
  void GridToTable();
  void TableToGrid();
  std::string JoinedTables() const;
  // The entry whose item data is the definition, searched from the last; -1 when none.
  int EntryOf(int definition) const;
  CWnd* MainFrame() const;

  CImageList m_kindImages;
  std::array<std::string, 4> m_tables;
  std::string m_loadedText;
  std::string m_writtenText;
  int m_shownTable = -1;
  DbDoc* m_pDocument = nullptr;  // borrowed
  GridListCtrl m_grid;
  CCheckListBox m_definitions;
  qor::manager::StoredFields m_storedFields;
};

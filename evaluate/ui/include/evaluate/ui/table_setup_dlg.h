// The table-definition dialog (template 14003): the columns of one table shown and ordered (column grid and order
// bar), their formats, the table's sort levels, user columns, switches, filter (bubble and blocks tables), kind
// filter (lintel and ceiling tables) and the table template it comes from or is saved to.
//
// The dialog changes the table at once and keeps a backup copy: OK keeps the changes and stores the template list,
// the initial template and the filter history; Cancel copies the backup back. Every change marks the table's
// template modified and puts the marker entry first in the template list.
//
// Template-list entries carry texts the dialog owns as item data: a template's path, "..." for the browse entry, and
// "*" followed by the path for the modified marker.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "evaluate/ui/column_grid.h"
#include "evaluate/ui/column_order_bar.h"
#include "evaluate/ui/filter_combo.h"
#include "mfc/combo_box.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

// The filter list's select message.
constexpr UINT kFilterChosen = 0x880D;

class CTableSetupDlg : public CDialog {
 public:
  static constexpr UINT IDD = 14003;

  // The evaluation and the table are the caller's.
  CTableSetupDlg(CQvDatItemsEvaluate* evaluate, CQvDatTable* table, CWnd* parent);
  ~CTableSetupDlg() override;

  // Set by the caller before DoModal: the evaluation's registry path and template root (m_filePath).
  CString m_registryPath;
  CString m_filePath;
  // Set when a template was chosen or the setup saved as one; the caller reads it after the dialog.
  bool m_templateChanged = false;

  BOOL OnInitDialog() override;

  CColumnGrid m_grid;
  CColumnOrderBar m_bar;
  CFilterCombo m_templateBox;
  CString m_templateName;  // display name of the current template
  CComboBox m_kindBox;
  CString m_label;
  CString m_sortText;
  CFilterCombo m_filterBox;
  int m_optionFlag = 0;
  int m_filterMode = 0;
  int m_commaSeparator = 0;
  int m_joinBySpace = 0;
  int m_enableByContent = 0;
  int m_hideEmptyColumns = 0;
  int m_filterBlockAttrib = 0;
  int m_coordinateMultiply = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnSaveTemplate();
  afx_msg void OnAddUserColumn();
  afx_msg void OnSort();
  afx_msg void OnTemplateChosen();
  afx_msg void OnKindChosen();
  afx_msg void OnCheck(UINT id);
  afx_msg LRESULT OnButtonPressed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOrderChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCellChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeleteKey(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFilterChosen(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  bool IsType(std::initializer_list<int> types) const;
  void FillGrid();
  void FillOrderBar();
  void FillTemplateList();
  void FillKindList();
  void SelectKind();
  void FillFilterList();
  void ChecksFromTable();
  void MarkModified();
  void RemoveModifiedMarkers();
  void UpdateSeparatorEnable();
  void UpdateSortText();
  // False, with the table and the dialog as they were, for a template that cannot be used (told).
  [[nodiscard]] bool ApplyTemplate(const std::string& path);
  void Reapply();
  // The template folder of the table, created when missing; empty without a table.
  std::string TemplateFolder() const;
  // Asks for a template file; false when cancelled.
  bool AskTemplateFile(bool open, std::string& path);
  // Selects the entry of that path, or inserts one first; its index.
  int SelectOrInsertTemplate(const std::string& path);
  int InsertEntry(int index, const CString& text, const std::string& data);
  // Selects a template entry and remembers it as the one to go back to when browsing is cancelled.
  void SelectTemplate(int index);
  void DeleteEntry(int index);
  const std::string* EntryData(int index) const;

  CQvDatItemsEvaluate* evaluate_;
  CQvDatTable* table_;
  std::unique_ptr<CQvDatTable> backup_;
  std::vector<std::unique_ptr<std::string>> entryTexts_;  // the template entries' item data
  int templateSelection_ = -1;
};

}  // namespace qor::evaluate::ui

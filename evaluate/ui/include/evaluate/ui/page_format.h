// The export-format page (template 14002), the right half of the main dialogs' second tab: the fonts of the seven
// parts of an exported table (size, bold, italic), the decimal separator of number texts and the letter case of text
// cells. The fonts count only for the Excel, Word and OpenOffice.org targets; the page disables them for the others
// but keeps and writes their values. The evaluation changes only in OnOK; the sizes are number boxes
// (src/number_box.h: a decimal comma read, what is no number refused naming the field).
//
// It posts WM_EVAL_CHANGED (page_messages.h) to its owner when a size box reports a finished entry, a bold or italic
// box is clicked, or the separator or letter-case selection changes.
#pragma once

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/enter_combo.h"
#include "mfc/combo_box.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

class CPageFormat : public CPropertyPage {
  DECLARE_DYNCREATE(CPageFormat)

 public:
  static constexpr UINT IDD = 14002;
  static constexpr int kFontRows = 7;

  CPageFormat();
  ~CPageFormat() override;

  CQvDatItemsEvaluate* m_evaluate = nullptr;  // borrowed; set before the window is made
  CWnd* m_owner = nullptr;                    // borrowed: the main dialog

  // Reads the evaluation into the values and shows them.
  void LoadFromEvaluation();
  // Enables the font rows for the targets Excel, Word and OpenOffice.org, disables them for every other.
  void SetExportKind(QvDatTableType::QvTabExport kind);

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Set by OnOK when it refused a number the user typed (the field keeps its value; evaluate/ui/src/number_box.h).
  bool m_numberRefused = false;

  // The values of the controls, rows in the order page header, project data, title, content, total, page footer,
  // column names.
  CEnterCombo m_sizeBoxes[kFontRows];
  CString m_sizeTexts[kFontRows];
  int m_bold[kFontRows] = {};
  int m_italic[kFontRows] = {};
  CComboBox m_separatorBox;
  CString m_separator;
  CComboBox m_caseBox;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg LRESULT OnSizeEntered(WPARAM wParam, LPARAM lParam);
  afx_msg void OnStyleClicked(UINT id);
  afx_msg void OnSelectionChanged();

  DECLARE_MESSAGE_MAP()
};

}  // namespace qor::evaluate::ui

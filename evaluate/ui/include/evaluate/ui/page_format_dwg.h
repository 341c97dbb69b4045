// The drawing-format page (template 14013), the left half of the main dialogs' second tab: the text heights and
// colours of the six text parts of a drawn table (parts 0 to 5 of the drawing options), the width factor and the
// switch, and for the drawing-table-object target the CAD's table style with the button that asks for its dialog.
// Usable only for the drawing targets. The evaluation changes only in OnOK; the heights and the factor are number
// boxes (src/number_box.h: a decimal comma read, what is no number refused naming the field).
//
// It posts WM_EVAL_CHANGED to its owner when a height box reports a finished entry, a radio is clicked or a colour
// chosen, and WM_EVAL_TABLE_STYLE when the table-style button is pressed (page_messages.h); none of these reads the
// controls, OnOK does. The other-colour entry of a colour box asks with m_askOtherColour.
#pragma once

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/colour_box.h"
#include "evaluate/ui/enter_combo.h"
#include "evaluate/ui/enter_edit.h"
#include "mfc/combo_box_ex.h"
#include "mfc/image_list.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

class CPageFormatDwg : public CPropertyPage {
  DECLARE_DYNCREATE(CPageFormatDwg)

 public:
  static constexpr UINT IDD = 14013;
  static constexpr int kTextParts = 6;

  CPageFormatDwg();
  ~CPageFormatDwg() override;

  CQvDatItemsEvaluate* m_evaluate = nullptr;  // borrowed
  CWnd* m_owner = nullptr;                    // borrowed: the main dialog
  OtherColourAsk m_askOtherColour;            // without it, the other-colour entry counts as cancelled

  void LoadFromEvaluation();
  // Enables the heights, colours and factor for the drawing target; shows the switch there and the table-style
  // controls for the others (usable for the table-object target from CAD version 2005).
  void SetExportKind(QvDatTableType::QvTabExport kind);

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Set by OnOK when it refused a number the user typed (the field keeps its value; evaluate/ui/src/number_box.h).
  bool m_numberRefused = false;

  CEnterCombo m_heightBoxes[kTextParts];
  CString m_heightTexts[kTextParts];
  CComboBoxEx m_colourBoxes[kTextParts];
  int m_rememberedColour[kTextParts] = {};
  CEnterEdit m_factorEdit;
  CString m_factor;
  int m_switchChoice = -1;
  CString m_tableStyleName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg LRESULT OnHeightEntered(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSwitch();
  afx_msg void OnColourChanged(UINT id);
  afx_msg void OnTableStyle();

  DECLARE_MESSAGE_MAP()

 private:
  CImageList m_images;
};

}  // namespace qor::evaluate::ui

// The drawing-options page (template 14009), the third tab of the main dialogs: the five line parts of a drawn table
// (parts 6 to 10: drawn or not, colour, line weight), the sheet format, the switch with its three numbers, a second
// switch, the Word choice, and the numbers and switches that depend on the export target. Which controls are usable
// depends on the target the main dialog passes with SetExportKind (the main dialog exchanges the controls before and
// after that call). The evaluation changes only in OnOK. The numbers and the custom sheet size are number boxes
// (src/number_box.h: a decimal comma read, what is no number refused naming the field).
//
// The number 14078 shows the drawing value for the drawing targets and the spreadsheet value for Excel and
// OpenOffice.org; the page keeps both between the user's entries (reported with the edit's Enter or leaving it) and
// the next OnOK, so switching the target back and forth keeps them.
//
// It posts WM_EVAL_CHANGED to its owner after every user change, and WM_EVAL_TABLE_STYLE when the table-style button
// is pressed (page_messages.h). The other-colour entry of a colour box asks with m_askOtherColour.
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

// The commit message of the target-dependent number.
constexpr UINT kNumberEntered = 0x8048;

class CPageOptionDwg : public CPropertyPage {
  DECLARE_DYNCREATE(CPageOptionDwg)

 public:
  static constexpr UINT IDD = 14009;
  static constexpr int kLineParts = 5;      // parts 6 to 10 of the drawing options
  static constexpr int kFirstLinePart = 6;

  CPageOptionDwg();
  ~CPageOptionDwg() override;

  CQvDatItemsEvaluate* m_evaluate = nullptr;  // borrowed
  CWnd* m_owner = nullptr;                    // borrowed: the main dialog
  OtherColourAsk m_askOtherColour;            // without it, the other-colour entry counts as cancelled

  // Reads the evaluation into the values and shows them.
  void LoadFromEvaluation();
  // Keeps the target and enables the controls for it; the label and number of 14078 follow at the next exchange.
  void SetExportKind(QvDatTableType::QvTabExport kind);

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Set by OnOK when it refused a number the user typed (the field keeps its value; evaluate/ui/src/number_box.h).
  bool m_numberRefused = false;

  // The values of the controls (switches 0/1, choices -1 for none).
  int m_use[kLineParts] = {};
  CComboBoxEx m_colourBoxes[kLineParts];
  int m_rememberedColour[kLineParts] = {};
  CEnterCombo m_weightBoxes[kLineParts];
  int m_sheetChoice = -1;
  CEnterEdit m_sheetSizeEdit;
  CString m_sheetSize;
  double m_sheetWidth = 0.0;
  double m_sheetHeight = 0.0;
  int m_switchA = 0;
  // The number boxes' texts, read as numbers by OnOK (14078 when its entry is reported).
  CEnterEdit m_valueEdits[3];  // 14036, 14037, 14038: the values A, B and C
  CString m_valueTexts[3];
  int m_switchB = 0;
  int m_wordChoice = -1;
  CString m_numberLabel;
  CEnterEdit m_numberEdit;
  CString m_numberText;  // shown in 14078
  double m_drawingValue = 0.0;
  double m_spreadsheetValue = 0.0;
  int m_flag = 0;
  CEnterEdit m_numberCEdit;
  CString m_numberCText;
  CEnterEdit m_numberDEdit;
  CString m_numberDText;
  CString m_tableStyleName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnStandardSheet(UINT id);
  afx_msg void OnCustomSheet();
  afx_msg void OnSwitchA();
  afx_msg void OnLinePartUse();
  afx_msg void OnExchangeOnly();
  afx_msg void OnFlag();
  afx_msg void OnWordChoice();
  afx_msg LRESULT OnWeightEntered(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNumberEntered(WPARAM wParam, LPARAM lParam);
  afx_msg void OnColourChanged(UINT id);
  afx_msg void OnTableStyle();

  DECLARE_MESSAGE_MAP()

 private:
  void EnableValues(bool enable);
  void EnableLastPart(bool enable);
  bool AnyOfFirstPartsUsed() const;
  void SizeFromFormat(int format);
  // Reads the custom sheet size ("420x297", a decimal comma taken) into the width and height; false after refusing
  // a text that is not two numbers split by an x (the width and height stay).
  bool ReadSheetSize();
  void Changed();

  QvDatTableType::QvTabExport m_exportKind = QvDatTableType::exportDrawing;
  CImageList m_images;
};

}  // namespace qor::evaluate::ui

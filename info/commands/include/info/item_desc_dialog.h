// CItemDescDlg: the item description dialog (template 1004). The user confirms or edits an item's description text
// before it is written, chooses the description layer and the text height, and may take a mask preset of the part
// wizard library "Wizard.dll".
//
// The caller sets the text (variants separated by line feeds), either the record or both entity chains (for the
// preset's rebuilt text) and the discipline letter, runs the dialog modally, and on IDOK reads the text, the layer
// and the height (paper metres). The record and chains are borrowed and must outlive the dialog.
//
// Settings: QOR.INI section "DESC": "HEIGHT" (default "2.5"), "LAYER" (default "POP1") and "LAYERHISTORY" read
// when the dialog opens and written by OK, "DIALOG" = "0" written by OK when box 5009 is ticked; QOR_SET.DAT
// "TEXT_HEIGHTS" "0".."19" (the heights offered, only values above 0) and "DESC_LAYERS" "0" (the layer name that
// stands for the current layer), only read. A stored height that is no number a drawing can hold shows as 2.5; OK
// refuses a height box holding one, with a message, and the dialog stays open.
#pragma once

#include <string>

#include "controls/combo_layer_keys.h"
#include "controls/reg_history_combo.h"
#include "host_api/resbuf.h"
#include "info/desc_mask.h"
#include "mfc/button.h"
#include "mfc/combo_box.h"
#include "mfc/dialog.h"
#include "mfc/string.h"

class CItemDescDlg : public CDialog {
  DECLARE_DYNAMIC(CItemDescDlg)

 public:
  static constexpr UINT kTemplateId = 1004;
  static constexpr int kHelpButton = 1003;
  static constexpr int kHeightLabel = 1008;
  static constexpr int kPresetButton = 1068;
  static constexpr int kHeightBox = 3001;
  static constexpr int kLayerBox = 3002;
  static constexpr int kTextBox = 3003;
  static constexpr int kLayerLabel = 3004;
  static constexpr int kNoDialogCheck = 5009;
  // The help file's topic of the dialog and its contexts.
  static constexpr const char* kHelpTopic = "::/zdroje\\popis-prvku.htm";
  static constexpr DWORD kDialogContext = 310;

  explicit CItemDescDlg(CWnd* parent = nullptr);

  CString m_layer;                             // output
  CString m_text;                              // input and output
  double m_height = 0.0025;                    // output, paper metres
  const DescMaskRecord* m_record = nullptr;    // borrowed
  const resbuf_16* m_typeEntity = nullptr;     // borrowed
  const resbuf_16* m_valueEntity = nullptr;    // borrowed
  char m_letter = 0;

  CButton m_ok;
  CButton m_noDialog;
  CComboBox m_textBox;
  RegHistoryCombo m_heightBox{0, RegHistoryCombo::inputDecimal};
  comboLayerKeys m_layerBox{comboLayerKeys::kDialogMaxCount, comboHistory::kDialogFlags,
                            comboLayerKeys::kDialogLayerFlags};
  CString m_heightOnFocus;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnHelpButton();
  afx_msg void OnHeightSetFocus();
  afx_msg void OnHeightKillFocus();
  afx_msg void OnTextEditChange();
  afx_msg void OnTextSelEndOk();
  afx_msg LRESULT OnKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMaskPreset();

  DECLARE_MESSAGE_MAP()

 private:
  // The height box's number as "%.1f". A text that is no number, or whose number cannot be written as it is, is
  // refused with a message; refused or 0, it gives way to the remembered text, then to 2.5.
  void ReformatHeight();
  void UpdateOkState(const CString& text);
  // QOR_SET.DAT "DESC_LAYERS" "0".
  static std::string CurrentLayerName();
};

// CQorLin1Dlg: the line-description dialog (template 3000) of every discipline but E. It offers the discipline's
// line items of "QOR_LIN.DAT" (info/line_data.h) with material, unit, dimension, insulation, height, branch and
// underline description, pre-filled from the item data of the first picked line, and on OK replaces that item
// data with a new "QOR_DATA" chain built from the choice; the command writes it to every picked line.
//
// The caller sets the line layer, the item data (its own chain, which the dialog may replace or empty) and the total
// length, and runs the dialog modally. The discipline comes from the module's application object, which also
// receives the chosen row's ID and layer and the unit position while the dialog runs.
//
// Histories: the boxes 3001, 3003, 3005, 3007, 3011 and 1045 keep theirs in QOR.INI section "LIN1" (written when
// the dialog's windows are destroyed, however it ended); the underline box in QOR.INI section "DIM_DESC_" + letter,
// "UNDERLINE_DESC_SL"; the height box in the registry, "ComboHeight" under the module's registry root +
// "CQorLin1Dlg" (at most 4 entries). The last two are written by OK only.
//
// A double click on the dialog asks whether the description is to be removed: Yes empties the item data and ends
// the dialog with OK at once (nothing else is saved or built).
#pragma once

#include <optional>
#include <string>

#include "controls/combo_edit_box.h"
#include "controls/number_combo.h"
#include "controls/reg_history_combo.h"
#include "host_api/resbuf_chain.h"
#include "info/line_data.h"
#include "mfc/dialog.h"
#include "mfc/string.h"
#include "settings/profile_section.h"

class CQorLin1Dlg : public CDialog {
  DECLARE_DYNAMIC(CQorLin1Dlg)

 public:
  static constexpr UINT kTemplateId = 3000;
  static constexpr int kHelpButton = 1003;
  static constexpr int kLengthText = 1035;
  static constexpr int kInsulationBox = 1045;
  static constexpr int kItemBox = 3001;
  static constexpr int kMaterialBox = 3003;
  static constexpr int kDimensionBox = 3005;
  static constexpr int kUnitBox = 3007;
  static constexpr int kHeightBox = 3009;
  static constexpr int kBranchBox = 3011;
  static constexpr int kUnderlineBox = 3013;
  static constexpr const char* kHelpTopic = "::/zdroje\\potrubi-prirazeni_vlastnosti.htm";
  static constexpr DWORD kDialogContext = 66;
  static constexpr int kHeightHistoryCount = 4;
  static constexpr int kBranchHistoryCount = 6;

  explicit CQorLin1Dlg(CWnd* parent = nullptr);

  const char* m_lineLayer = nullptr;  // borrowed
  ResbufChain* m_itemData = nullptr;  // borrowed: the command's chain (empty when the line has none)
  profileSection m_descSettings;
  double m_totalLength = 0.0;  // drawing units
  NumberCombo m_insulationBox;
  NumberCombo m_branchBox;
  RegHistoryCombo m_heightBox{0, RegHistoryCombo::inputSignedDecimal};
  NumberCombo m_unitBox;
  NumberCombo m_dimensionBox;
  NumberCombo m_materialBox;
  NumberCombo m_itemBox;
  CString m_lengthText;
  comboEditBox m_underlineBox{100};
  bool m_rowChosen = false;  // output: OK built the item data of a chosen row
  // The line's "_HEIGHT" as stored, and what the height box showed of it; empty when the line had none.
  std::string m_heightAsRead;
  std::string m_heightShown;

  // Refills the dimension list for the unit box's selection.
  void OnUnitChange();
  // Replaces the item data with the chosen row's; nothing when no row is chosen or its row is missing.
  void BuildItemData();
  // The dropped list's width: the widest entry, 5 borders, a vertical scroll bar and 18 pixels.
  static int DroppedListWidth(CComboBox& box);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnHelpButton();
  afx_msg void OnHeightKillFocus();
  afx_msg void OnBranchDropDown();
  afx_msg void OnUnitDropDown();
  afx_msg LRESULT OnKeepFocus(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // The item data's value of the key; false when the line has no item data or no such key.
  bool ItemValue(const char* key, std::string& value) const;
  char Discipline() const;
  LineDataFile DataFile() const;
};

// The height box of the line dialogs: its number (a decimal comma read as a point) as "%.3f", also put at the top of
// its list unless listed. A text that is no number, or a number too large to be written, stays as typed.
void FormatLineHeight(RegHistoryCombo& box);
// The item-data text (whole millimetres, "%.0f") of a length the user gives in metres in a box of the line dialogs:
// the stored text `asRead` while the box still shows `shown`, what the dialog put there of it; else the box's
// number (0 for an empty box), which the box then shows as "%.3f". None for a text that is no number or a length too large to be written
// as the number it is: with `refuseIn` set, that dialog says why and the focus goes back to the box.
std::optional<std::string> LengthForItemData(CComboBox& box, const std::string& asRead, const std::string& shown,
                                             HWND refuseIn);
// The line dialogs' question whether the description is to be removed (string 30); true for Yes.
bool AskRemoveDescription(HWND dialog);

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
// the dialog's windows are destroyed, however it ended); the underline and height boxes as the line dialogs do
// (info/line_desc_dialog.h; the registry key "CQorLin1Dlg", at most 4 heights), written by OK only.
//
// A double click on the dialog asks whether the description is to be removed: Yes empties the item data and ends
// the dialog with OK at once (nothing else is saved or built).
#pragma once

#include <optional>
#include <string>

#include "controls/number_combo.h"
#include "controls/reg_history_combo.h"
#include "host_api/resbuf_chain.h"
#include "info/item_number.h"
#include "info/line_data.h"
#include "info/line_desc_dialog.h"

class CQorLin1Dlg : public CLineDescDlg {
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
  static constexpr DWORD kDialogContext = 66;
  static constexpr int kHeightHistoryCount = 4;
  static constexpr int kBranchHistoryCount = 6;

  explicit CQorLin1Dlg(CWnd* parent = nullptr);

  NumberCombo m_insulationBox;
  NumberCombo m_branchBox;
  NumberCombo m_unitBox;
  NumberCombo m_dimensionBox;
  NumberCombo m_materialBox;
  NumberCombo m_itemBox;
  bool m_rowChosen = false;  // output: OK built the item data of a chosen row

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

  afx_msg void OnBranchDropDown();
  afx_msg void OnUnitDropDown();

  DECLARE_MESSAGE_MAP()

 private:
  // The item data's value of the key; false when the line has no item data or no such key.
  bool ItemValue(const char* key, std::string& value) const;
  char Discipline() const;
  LineDataFile DataFile() const;
};

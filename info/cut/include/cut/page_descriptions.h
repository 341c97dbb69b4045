// The description settings page of the settings window (template 103): text heights and layers of the item
// descriptions, the description mask, numbering and its bubble, leader options, the description colour, height
// marks and position values. It reads its lists from "QOR_SET.DAT", shows "QOR.INI" and two registry histories,
// normalises what is typed when a field is left, and writes everything only in Save (on the window's OK).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/enter_tab_edit.h"
#include "controls/in_place_edit.h"
#include "controls/number_combo.h"
#include "controls/reg_history_combo.h"
#include "cut/qor_ini_keys.h"
#include "mfc/combo_box_ex.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "win/control_button.h"

class CPage01 : public CPropertyPage {
 public:
  CPage01();
  ~CPage01() override;

  // Writes the page's settings into "QOR.INI" and its two histories into the registry; false when a write of
  // "QOR.INI" failed.
  bool Save();
  // Drops the masks attached to the mask list's entries; may run more than once.
  void FreeMaskData();
  // Whether every number box whose text Save writes holds a number that can be written (cut/settings_numbers.h);
  // with `refuse`, the first that does not is refused: a message, and the focus on it.
  bool TakeNumbers(bool refuse);

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnComboSetFocus(UINT id);
  afx_msg void OnComboKillFocus(UINT id);
  afx_msg void OnRake(UINT id);
  afx_msg void OnBubble();
  afx_msg void OnBranchBubble();
  afx_msg void OnFixedLine();
  afx_msg void OnHeightAtStart();
  afx_msg void OnHeightAtEnd();
  afx_msg void OnColourChosen();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  struct HistoryBox {
    int id;
    int inputKind;
    std::unique_ptr<RegHistoryCombo> box;
  };
  RegHistoryCombo& Box(int id);
  std::string TextOf(int id) const;
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void FillLists();
  void ShowColour(int colour);
  // Inserts the entry of a colour number before the other-colour entry (replacing one inserted before) and
  // selects it.
  void InsertColourNumber(int colour);
  // The rule a combo follows when it is left (and when Enter is pressed in it).
  void Normalise(int id);
  static bool IsNumberBox(int id);
  // The key's stored number, or its default when the boxes would refuse what is stored.
  static std::string StoredNumber(const IniKey& key);

  std::vector<HistoryBox> boxes_;
  NumberCombo mask_;
  CComboBoxEx colour_;
  CInPlaceEdit numberPrefix_{0};
  CInPlaceEdit firstNumber_{1};
  EnterTabEdit enterMovesOn_[5];
  std::vector<std::unique_ptr<std::string>> masks_;  // owned; each entry of the mask list points at its mask
  std::string focusText_;
  bool bubble_ = false;
  bool branchBubble_ = false;
  int colourIndex_ = -1;
};

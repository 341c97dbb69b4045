// The line-description settings page (template 1010): the oblique leader length (kept in "QOR_SET.DAT", the only
// value of that file the module writes), the part of an item description that is drawn, the colour of line
// descriptions, the empty-item-data switch and the CAD environment string "QOR_OFFSET".
#pragma once

#include <string>

#include "controls/enter_tab_edit.h"
#include "controls/reg_history_combo.h"
#include "mfc/combo_box_ex.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"

class CPage3Set : public CPropertyPage {
 public:
  CPage3Set() : CPropertyPage(1010) {}

  // Writes the page's settings; false when a write failed.
  bool Save();
  // Whether the oblique length (or an empty one) and the offset can be written (cut/settings_numbers.h); with
  // `refuse`, the first that cannot is refused: a message, and the focus on it.
  bool TakeNumbers(bool refuse);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnEmptyItemData();
  afx_msg void OnOffsetSetFocus();
  afx_msg void OnOffsetKillFocus();
  afx_msg void OnObliqueSetFocus();
  afx_msg void OnObliqueKillFocus();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  RegHistoryCombo obliqueLength_{0, RegHistoryCombo::inputAny};
  RegHistoryCombo offset_{0, RegHistoryCombo::inputDigits};
  CComboBoxEx colour_;
  EnterTabEdit emptyItemDataBox_;
  bool emptyItemData_ = false;
  int onlyNumber_ = -1;
  std::string focusText_;

  std::string TextOf(int id) const;
};

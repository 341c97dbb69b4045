// The quantities settings page (template 2001): the three rounding values and the length addition of the bill of
// quantities ("QOR.INI" section BUDGET), the rounding values with registry histories. The length addition is stored
// as a factor (1.10) and shown as a whole percentage (10).
#pragma once

#include <memory>
#include <vector>
#include <string>

#include "controls/reg_history_combo.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"

class CPage02 : public CPropertyPage {
 public:
  CPage02();

  // Writes the page's settings; false when a write failed.
  bool Save();
  // Whether every box holds a whole number that can be written (cut/settings_numbers.h); with `refuse`, the first
  // that does not is refused: a message, and the focus on it.
  bool TakeNumbers(bool refuse);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnComboSetFocus(UINT id);
  afx_msg void OnComboKillFocus(UINT id);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  RegHistoryCombo* Box(int id);
  // An empty text comes back from before the edit; any other becomes a whole number, put first in the list, or is
  // refused and the text from before the edit comes back.
  void Normalise(int id);
  std::string TextOf(int id) const;

  std::vector<std::unique_ptr<RegHistoryCombo>> boxes_;  // in the order of the control ids
  std::string focusText_;
};

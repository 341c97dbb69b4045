// A combo box that tells its parent window when the user has finished an entry and when the entry was cancelled:
//   WM_CTRL_ENTER (0x803C)  Enter (in the box or its edit field), a new selection, or leaving the box after typing;
//   0x803D                  Esc.
// Both are posted with wParam and lParam 0; Enter and Esc never reach the dialog.
#pragma once

#include "controls/reg_history_combo.h"
#include "mfc/combo_box.h"
#include "mfc/message_map.h"

namespace qor::evaluate::ui {

// The messages of the evaluation's entry boxes. The same numbers mean other things to other receivers.
constexpr UINT kComboEntered = WM_CTRL_ENTER;     // 0x803C
constexpr UINT kComboCancelled = WM_CTRL_DELETE;  // 0x803D: the number the history box gives Delete
constexpr UINT kEditEntered = 0x8046;
constexpr UINT kEditCancelled = 0x8047;

class CEnterCombo : public CComboBox {
 public:
  CEnterCombo() = default;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnSelChange();
  afx_msg void OnKillFocus();
  afx_msg void OnSetFocus();
  afx_msg void OnEditChange();

  DECLARE_MESSAGE_MAP()

 private:
  void Report(UINT message);

  bool edited_ = false;
};

}  // namespace qor::evaluate::ui

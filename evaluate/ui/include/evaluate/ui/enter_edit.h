// A single-line edit that tells its parent window when the user has finished an entry (Enter, or leaving the field
// after a change: the commit message, 0x8046 unless the owner sets another) and when it was cancelled (Esc: 0x8047).
// Posted with wParam and lParam 0; Enter and Esc never reach the dialog.
#pragma once

#include "evaluate/ui/enter_combo.h"
#include "mfc/edit.h"
#include "mfc/message_map.h"

namespace qor::evaluate::ui {

class CEnterEdit : public CEdit {
 public:
  CEnterEdit() = default;

  // The message posted when an entry is finished; the owner may store another number.
  UINT m_commitMessage = kEditEntered;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnKillFocus();
  afx_msg void OnSetFocus();
  afx_msg void OnChange();

  DECLARE_MESSAGE_MAP()

 private:
  void Report(UINT message);

  bool changed_ = false;
};

}  // namespace qor::evaluate::ui

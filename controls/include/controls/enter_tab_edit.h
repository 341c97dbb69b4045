// An edit control that turns Enter into Tab, so that Enter moves to the next field instead of closing the dialog.
#pragma once

#include "mfc/edit.h"
#include "win/types.h"

class EnterTabEdit : public CEdit {
 public:
  EnterTabEdit() = default;

  // A WM_KEYDOWN of VK_RETURN goes on as VK_TAB; everything else as an edit's.
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

// EnterTabEdit: Enter goes on as Tab.
#include "controls/enter_tab_edit.h"

#include "win/messages.h"

BOOL EnterTabEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    pMsg->wParam = VK_TAB;
    return FALSE;
  }
  return CEdit::PreTranslateMessage(pMsg);
}

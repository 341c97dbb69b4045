#include "menu_prompt.h"

void ShowMenuPrompt(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->GetSafeHwnd() == nullptr) return;
  main->SendMessage(WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(nItemID), static_cast<WORD>(nFlags)),
                    reinterpret_cast<LPARAM>(hSysMenu));
}

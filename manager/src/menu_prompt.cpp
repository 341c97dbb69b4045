/*
 * Turns a menu's WM_MENUSELECT values into a prompt message for the main window, doing nothing
 * without one.
 */
#include "menu_prompt.h"

#include "mfc/framework_ids.h"

void ShowMenuPrompt(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->GetSafeHwnd() == nullptr) return;
  // Windows reports a closed menu by both values together, so neither alone counts.
  const bool closed = nFlags == 0xFFFF && hSysMenu == nullptr;
  main->SendMessage(WM_SETMESSAGESTRING, closed ? AFX_IDS_IDLEMESSAGE : nItemID);
}

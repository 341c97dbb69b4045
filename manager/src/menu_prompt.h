// The status-bar prompt of a pop-up menu that a page or dialog of the manager tracks itself: the main window shows
// the highlighted command's prompt (its string), nothing for a pop-up or a separator, and the idle prompt once the
// menu closes - as for the main window's own menus.
#pragma once

#include "mfc/afxwin.h"

// Hands a WM_MENUSELECT (its three values as received) to the main window.
void ShowMenuPrompt(UINT nItemID, UINT nFlags, HMENU hSysMenu);

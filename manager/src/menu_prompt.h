// The status-bar prompt of a pop-up menu that a page or dialog of the manager tracks itself: the main window shows
// the highlighted command's prompt (its string), and the idle prompt once the menu closes.
#pragma once

#include "mfc/afxwin.h"

// Tells the main window (WM_SETMESSAGESTRING) what a WM_MENUSELECT with these values calls for.
void ShowMenuPrompt(UINT nItemID, UINT nFlags, HMENU hSysMenu);

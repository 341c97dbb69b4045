// Where the route module's resizable dialogs keep their place: the size and position of the layout under
// "windowPosition" in [ROUTEV] of "QOR.INI" (restored on opening, saved on closing), and the window placement as the
// binary value "Placement" under a key of HKEY_CURRENT_USER (written only: nothing reads it back).
#pragma once

#include "controls/dialog_layout.h"
#include "mfc/wnd.h"

// Saves (save) or restores the dialog's layout; nothing without a window or a settings file.
void SaveRestoreRouteLayout(CWnd& dialog, dialogLayout& layout, bool save);
// Writes the dialog's window placement under the key; nothing without a window.
void SaveRoutePlacement(const CWnd& dialog, const char* registryKey);

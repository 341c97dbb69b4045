// Where the route module's dialogs leave their window placement: the binary value "Placement" (the window's
// WINDOWPLACEMENT) under a key of HKEY_CURRENT_USER. Nothing reads it back.
#pragma once

#include "win/types.h"

// Creates or opens the key and writes the placement; nothing when the window has none or the key cannot be made.
void SaveWindowPlacement(HWND window, const char* key);

// The message box through which the library shows its errors.
#pragma once

#include "win/types.h"

// The icon of the library's warnings.
inline constexpr UINT kOrbitWarningIcon = 0x30;

// Shows a text in a message box; a null caption is the system's default. Answers the button chosen.
int ShowOrbitMessage(HWND owner, const char* text, const char* caption, UINT type);

// The warning box of the engine: the warning icon and an OK button, without owner window or owned by the caller's
// window.
#pragma once

#include "win/types.h"

namespace qor::evaluate {

void ShowWarningBox(const char* text, const char* title);
void ShowWarningBox(HWND owner, const char* text, const char* title);

}  // namespace qor::evaluate

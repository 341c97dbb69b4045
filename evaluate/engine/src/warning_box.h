// The warning box of the engine: no owner window, the warning icon and an OK button.
#pragma once

namespace qor::evaluate {

void ShowWarningBox(const char* text, const char* title);

}  // namespace qor::evaluate

/*
 * Shows the box through MessageBoxA, replacing a null text or title by an empty one; both
 * overloads end there.
 */
#include "warning_box.h"

#include "win/message_box.h"

namespace qor::evaluate {

void ShowWarningBox(HWND owner, const char* text, const char* title) {
  MessageBoxA(owner, text != nullptr ? text : "", title != nullptr ? title : "", MB_OK | MB_ICONWARNING);
}

void ShowWarningBox(const char* text, const char* title) { ShowWarningBox(nullptr, text, title); }

}  // namespace qor::evaluate

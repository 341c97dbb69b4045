#include "warning_box.h"

#include "win/message_box.h"

namespace qor::evaluate {

void ShowWarningBox(const char* text, const char* title) {
  MessageBoxA(nullptr, text != nullptr ? text : "", title != nullptr ? title : "", MB_OK | MB_ICONWARNING);
}

}  // namespace qor::evaluate

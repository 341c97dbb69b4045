#include "warning_box.h"

#include <cstdio>

namespace qor::evaluate {

// TODO: show the box through MessageBoxA (MB_OK | MB_ICONWARNING, with the owner given) once the window layer of the
// Windows stand-in is on every branch; until then the text goes to the standard error stream.
void ShowWarningBox(HWND owner, const char* text, const char* title) {
  (void)owner;
  std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
}

void ShowWarningBox(const char* text, const char* title) { ShowWarningBox(nullptr, text, title); }

}  // namespace qor::evaluate

#include "warning_box.h"

#include <cstdio>

namespace qor::evaluate {

// TODO: show the box through MessageBoxA (MB_OK | MB_ICONWARNING, no owner) once the window layer of the Windows
// stand-in is on every branch; until then the text goes to the standard error stream.
void ShowWarningBox(const char* text, const char* title) {
  std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
}

}  // namespace qor::evaluate

// Telling what a command cannot use (see unusable_input.h).
#include "info/unusable_input.h"

#include <cstdio>
#include <string>

#include "info/module_messages.h"
#include "info/texts.h"

namespace {

constexpr UINT kUnusableScale = 150;
constexpr UINT kLeftOut = 151;
// A message names at most this many characters.
constexpr std::size_t kMessageLimit = 1023;

}  // namespace

bool DrawingScaleUsable(HWND owner, double scale) {
  if (IsUsableDrawingScale(scale)) return true;
  char number[32];
  std::snprintf(number, sizeof number, "%g", scale);
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(kUnusableScale)), number, kMessageLimit);
  ShowMessage(owner, text.c_str(), nullptr, 2);
  return false;
}

void TellLeftOut(HWND owner, const LeftOutEntities& leftOut) {
  if (leftOut.empty()) return;
  const std::string names = leftOut.Names();
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(kLeftOut)), names.c_str(), kMessageLimit);
  ShowMessage(owner, text.c_str(), nullptr, 1);
}

// The colour chooser, answered through the UI driver, and the "color" script step.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common_dialog_internal.h"
#include "win/common_dialogs.h"
#include "win/message_queue.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace qor::win::user {
namespace {

// Turns a colour chooser call into a prompt for the UI driver and parses the text that comes back.
// ChooseColorA checks the caller's record, describes the initial and custom colours, then asks
// until an answer parses, the driver cancels or this many attempts are used up. The caller's
// rgbResult is written only on success.
constexpr int kMaxAttempts = 64;

// "color <red> <green> <blue>" (0..255 each) or "color #RRGGBB"; "color cancel" cancels.
[[maybe_unused]] const bool kStepRegistered = [] {
  RegisterUiStepKind("color", {1, 3, nullptr});
  return true;
}();

std::string Hex(COLORREF colour) {
  // Exactly "#RRGGBB" and its null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

bool Component(const std::string& text, BYTE* value) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number: "12x" stops at the x and is refused. A value too large for
  // long comes back as the type's limit, which the range test refuses.
  if (text.empty() || !end || *end || v < 0 || v > 255) return false;
  *value = static_cast<BYTE>(v);
  return true;
}

bool ColourOf(const std::vector<std::string>& values, COLORREF* colour) {
  if (values.size() == 3) {
    BYTE r = 0, g = 0, b = 0;
    if (!Component(values[0], &r) || !Component(values[1], &g) || !Component(values[2], &b)) return false;
    *colour = RGB(r, g, b);
    return true;
  }
  if (values.size() != 1) return false;
  std::string text = values[0];
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (text.size() != 6) return false;
  char* end = nullptr;
  // "#FF8000" gives 0xFF8000, split into red 0xFF, green 0x80 and blue 0x00. The number cannot
  // serve as a COLORREF directly, because that keeps red in the lowest byte.
  unsigned long v = std::strtoul(text.c_str(), &end, 16);
  if (!end || *end) return false;
  *colour = RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
  return true;
}

}  // namespace
}  // namespace qor::win::user

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
  using namespace qor::win;
  using namespace qor::win::user;
  // Cleared at the start so that after FALSE the caller can tell a cancel (0) from a failure.
  SetCommonDialogError(0);
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLORA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!cc->lpCustColors) {
    SetCommonDialogError(CDERR_INITIALIZATION);
    return FALSE;
  }
  PromptRequest request;
  request.kind = "color";
  request.owner = cc->hwndOwner;
  request.title = "Color";
  if (cc->Flags & CC_RGBINIT) request.details.push_back("initial " + Hex(cc->rgbResult));
  std::string custom = "custom";
  // The API fixes the custom colour array at 16 entries; the caller's array must hold them all.
  for (int i = 0; i < 16; ++i) custom += " " + Hex(cc->lpCustColors[i]);
  request.details.push_back(custom);
  PumpMessages();
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    PromptAnswer answer = AskDriver(request);
    if (!answer.accepted) return FALSE;
    COLORREF colour = 0;
    if (ColourOf(answer.values, &colour)) {
      cc->rgbResult = colour;
      return TRUE;
    }
    RefuseAnswer(request, "not a colour (red green blue, 0..255, or #RRGGBB)");
  }
  // Running out of attempts looks like a cancel to the caller: FALSE with the error still 0.
  return FALSE;
}

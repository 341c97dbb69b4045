/*
 * Turns numbers into item data texts when they can be held there, and tells the user of a typed
 * entry that is refused.
 */
#include "info/typed_number.h"

#include <cmath>

#include "host_api/decimal_text.h"
#include "host_api/number_text.h"
#include "info/module_messages.h"
#include "info/texts.h"
#include "win/window.h"

namespace {

constexpr UINT kNotANumber = 109;
constexpr UINT kTooLarge = 110;

}  // namespace

std::optional<std::string> ItemDataNumber(double value, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  std::string text = qor::FormatFixed(value, decimals);
  // A text too long is refused, not cut, because 12345 cut to 123 would be another number.
  if (text.empty() || text.size() > kItemValueLength) return std::nullopt;
  return text;
}

bool IsBlankNumber(std::string_view typed) { return typed.find_first_not_of(" \t") == std::string_view::npos; }

void RefuseTypedNumber(HWND dialog, HWND field, const std::string& text, bool isNumber) {
  const std::string message =
      FormatMessageArg(static_cast<const char*>(ResourceText(isNumber ? kTooLarge : kNotANumber)), text.c_str(), 1023);
  ShowMessage(dialog, message.c_str(), nullptr, 1);
  // Focus is set after the message, so that the user comes back to the field to be corrected.
  if (field != nullptr) SetFocus(field);
}

#include "info/typed_number.h"

#include <charconv>
#include <cmath>

#include "host_api/decimal_text.h"
#include "host_api/number_text.h"
#include "info/module_messages.h"
#include "info/texts.h"
#include "win/window.h"

namespace {

constexpr UINT kNotANumber = 109;
constexpr UINT kTooLarge = 110;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<double> ReadTypedNumber(std::string_view text, bool* tooLarge) {
  if (tooLarge != nullptr) *tooLarge = false;
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes no '+', and reads "nan" and "inf", which are no numbers here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const std::size_t digits = text.front() == '-' ? 1 : 0;
  if (text.size() <= digits || !((text[digits] >= '0' && text[digits] <= '9') || text[digits] == '.' ||
                                 text[digits] == ',')) {
    return std::nullopt;
  }
  std::string copy(text);
  if (copy.find(',') != std::string::npos) {
    if (copy.find('.') != std::string::npos || copy.find(',') != copy.rfind(',')) return std::nullopt;
    copy[copy.find(',')] = '.';
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
  if (end != copy.data() + copy.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Beyond the range one way or the other: a number too small reads as what strtod makes of it (zero or nearly),
    // a number too large is no value at all.
    value = ReadDecimal(copy);
    if (std::isfinite(value)) return value;
    if (tooLarge != nullptr) *tooLarge = true;
    return std::nullopt;
  }
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::string> ItemDataNumber(double value, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  std::string text = qor::FormatFixed(value, decimals);
  if (text.empty() || text.size() > kItemValueLength) return std::nullopt;
  return text;
}

void RefuseTypedNumber(HWND dialog, HWND field, const std::string& text, bool isNumber) {
  const std::string message =
      FormatMessageArg(static_cast<const char*>(ResourceText(isNumber ? kTooLarge : kNotANumber)), text.c_str(), 1023);
  ShowMessage(dialog, message.c_str(), nullptr, 1);
  if (field != nullptr) SetFocus(field);
}

#include "host_api/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// The C locale as an object, made once and never changed.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

double ReadDecimal(std::string_view text) {
  // A number starts with a digit or a separator after the blanks and the sign: letters ("nan", "inf", which strtod
  // would read) are no number.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.' || text[i] == ',')) return 0.0;
  std::string copy(text);  // strtod needs the terminating null
  std::replace(copy.begin(), copy.end(), ',', '.');
  const locale_t c = CLocale();
  return c != locale_t{} ? strtod_l(copy.c_str(), nullptr, c) : std::strtod(copy.c_str(), nullptr);
}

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

std::string StoredNumberText(std::string_view stored, std::string_view fallback, std::size_t longest) {
  return std::string(stored.size() <= longest && ReadTypedNumber(stored) ? stored : fallback);
}

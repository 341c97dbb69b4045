#include "route/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "scene/decimal_text.h"

namespace qor::route {

namespace {

// A plain decimal (digits with at most one '.' or ',', no exponent) of at most 15 significant digits and 22
// decimals, up to the first character that does not belong to it: the digits and the power of ten are exact
// doubles, so the one division rounds the number exactly as strtod does. False for any other text, and for a text
// without a digit.
bool ReadPlainDecimal(std::string_view text, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t digits = 0;
  int significant = 0;
  int decimals = 0;
  bool point = false;
  bool any = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (digits != 0 || c != '0') ++significant;
      if (point) ++decimals;
      if (significant > 15 || decimals > 22) return false;
      any = true;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any || (i < text.size() && (text[i] == 'e' || text[i] == 'E'))) return false;
  value = static_cast<double>(digits) / kPowersOfTen[decimals];
  return true;
}

}  // namespace

double TextToDouble(std::string_view text) {
  // Sizes, flows and parameters are short plain decimals: those are read here, and the other decimals with
  // from_chars, which rounds as strtod does, without the copy and locale lookup ReadDecimal makes. Anything else
  // (no digit after the sign, hexadecimal, infinities, values out of range, long texts) is left to ReadDecimal.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  char digits[64];
  const std::string_view rest = text.substr(i);
  if (rest.empty() || rest.size() > sizeof digits) return ReadDecimal(text);
  const bool decimal = (rest[0] >= '0' && rest[0] <= '9') || rest[0] == '.' || rest[0] == ',';
  const bool hexadecimal = rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
  if (!decimal || hexadecimal) return ReadDecimal(text);
  double value = 0.0;
  if (!ReadPlainDecimal(rest, value)) {
    for (std::size_t k = 0; k < rest.size(); ++k) digits[k] = rest[k] == ',' ? '.' : rest[k];
    const auto [end, error] = std::from_chars(digits, digits + rest.size(), value);
    if (error == std::errc::invalid_argument) return 0.0;
    if (error != std::errc()) return ReadDecimal(text);
  }
  return negative ? -value : value;
}

std::int32_t TextToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value <= std::int64_t{1} << 32) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

}  // namespace qor::route

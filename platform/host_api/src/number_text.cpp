#include "host_api/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "host_api/decimal_text.h"
#include "host_api/fixed_decimals.h"

namespace qor {

namespace {

// The powers of ten that are exact doubles.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal (digits with at most one '.' or ',', no exponent) of at most 15 significant digits and 22
// decimals, up to the first character that does not belong to it: the digits and the power of ten are exact
// doubles, so the one division rounds the number exactly as strtod does. False for any other text, and for a text
// without a digit.
bool ReadPlainDecimal(std::string_view text, double& value) {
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

// The leading number of any text, as TextToDouble reads it: plain decimals of up to 15 significant digits and 22
// decimals directly, the other decimals with from_chars, which rounds as strtod does, without the copy and locale
// lookup ReadDecimal makes. Anything else (no digit after the sign, hexadecimal, infinities, values out of range,
// long texts) is left to ReadDecimal. Not inlined: TextToDouble's quick way needs no stack frame of its own.
[[gnu::noinline]] double ReadNumber(std::string_view text) {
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

}  // namespace

double TextToDouble(std::string_view text) {
  // Most texts are a few digits with at most one decimal separator: up to 15 digits make an exact integer and the
  // separator's place an exact power of ten, so the one division rounds as strtod does. Every other text (a long
  // one, an exponent, hexadecimal, infinities, no digit) takes ReadNumber.
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const start = p;
  const char* point = nullptr;
  std::uint64_t digits = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if ((*p == '.' || *p == ',') && point == nullptr) {
      point = p;
    } else {
      break;
    }
  }
  const std::ptrdiff_t count = (p - start) - (point != nullptr ? 1 : 0);
  const bool follows = p != end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X');
  if (count < 1 || count > 15 || follows) return ReadNumber(text);
  const double value = static_cast<double>(digits) / kPowersOfTen[point != nullptr ? p - point - 1 : 0];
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

FixedText::FixedText(double value, int decimals) {
  const std::size_t size = Write(value, decimals);
  text_[size] = '\0';
  size_ = size;
}

std::size_t FixedText::Write(double value, int decimals) {
  // Units below 2^53 and their power of ten are exact doubles, so their one division rounds as the reading of the
  // text does.
  std::uint64_t units = 0;
  if (FixedDecimalsUnits(value, decimals, units) && units < (std::uint64_t{1} << 53)) {
    const double magnitude = static_cast<double>(units) / kPowersOfTen[decimals];
    number_ = std::signbit(value) ? -magnitude : magnitude;
    return static_cast<std::size_t>(FixedUnitsToChars(text_, units, decimals, std::signbit(value)) - text_);
  }
  std::size_t size = 0;
  if (std::isnan(value)) {
    size = Copy("nan");
  } else if (std::isinf(value)) {
    size = Copy(value < 0 ? "-inf" : "inf");
  } else {
    const auto [end, error] = FixedDecimalsToChars(text_, text_ + kLongest, value, decimals);
    if (error == std::errc()) size = static_cast<std::size_t>(end - text_);
  }
  number_ = TextToDouble({text_, size});
  return size;
}

std::size_t FixedText::Copy(std::string_view text) {
  text.copy(text_, text.size());
  return text.size();
}

std::string FormatFixed(double value, int decimals) { return std::string(FixedText(value, decimals).View()); }

}  // namespace qor

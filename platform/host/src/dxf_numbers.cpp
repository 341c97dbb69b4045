#include "dxf_numbers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

namespace qor::host::dxf {

// Dividing by 180 first keeps the quarter turns exact: 90 degrees is exactly pi / 2 and back.
double RadiansFromDegrees(double degrees) { return degrees / 180.0 * std::numbers::pi; }
double DegreesFromRadians(double radians) { return radians / std::numbers::pi * 180.0; }

namespace {

std::string_view WithPoint(char* buffer, char* end) {
  bool marked = false;  // a decimal point, an exponent, or "inf"/"nan"
  for (const char* at = buffer; at != end && !marked; ++at) {
    marked = *at == '.' || *at == 'e' || *at == 'E' || *at == 'n';
  }
  if (!marked) {
    *end++ = '.';
    *end++ = '0';
  }
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

// The text to_chars gives a value of at least 0.001 and below 1e15 that is a decimal of at most kMaxPlaces places:
// the fewest places m / 10^k that read back as the value (the one division of two exact doubles rounds as reading
// does), written in the fixed form, which is the shorter one there. Below 2^50 / 10^k the doubles lie closer than a
// tenth of a place apart, so no other decimal of that many places reads back as the value and fewer places read
// back as none. None for any other value.
std::optional<std::string_view> FewPlaces(double value, char (&buffer)[kNumberSize]) {
  constexpr int kMaxPlaces = 6;
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 0.001 && magnitude < 1e15)) return std::nullopt;
  for (int places = 1; places <= kMaxPlaces; ++places) {
    const double scaled = value * kPowersOfTen[places];
    if (!(std::fabs(scaled) < 0x1p50)) return std::nullopt;
    const double whole = std::nearbyint(scaled);
    if (whole / kPowersOfTen[places] != value) continue;
    auto digits = static_cast<long long>(std::fabs(whole));
    if (digits % 10 == 0) return std::nullopt;  // fewer places would have read back: not expected, left to to_chars
    // The digits from the last, the point `places` from the right, a leading "0" before it where the value is below 1.
    char reversed[kNumberSize];
    int count = 0;
    for (; digits != 0 || count <= places; digits /= 10) {
      if (count == places) reversed[count++] = '.';
      reversed[count++] = static_cast<char>('0' + digits % 10);
    }
    char* out = buffer;
    if (value < 0) *out++ = '-';
    while (count > 0) *out++ = reversed[--count];
    return std::string_view(buffer, static_cast<std::size_t>(out - buffer));
  }
  return std::nullopt;
}

}  // namespace

std::string_view FormatReal(double value, char (&buffer)[kNumberSize]) {
  // A zero (the z of most points) as the digits below give it, without the search for them.
  if (value == 0.0 && !std::signbit(value)) return "0.0";
  // A whole number of up to 15 digits (coordinates, sizes, levels mostly are): its shortest digits are its own
  // without the trailing zeros, so the text to_chars chooses is told from them. It writes the fixed form, the
  // integer's digits, unless the scientific form ("3e+05", "1.2e+07": the significant digits, a point after the
  // first of several, "e+" and two exponent digits) is shorter.
  if (value != 0.0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
    const auto whole = static_cast<long long>(value);
    auto result = std::to_chars(buffer, buffer + kNumberSize - 2, whole);
    const std::size_t digits = static_cast<std::size_t>(result.ptr - buffer) - (whole < 0 ? 1 : 0);
    std::size_t zeros = 0;  // trailing, the first digit never among them
    while (zeros + 1 < digits && *(result.ptr - 1 - zeros) == '0') ++zeros;
    const std::size_t significant = digits - zeros;
    const std::size_t scientific = significant + (significant > 1 ? 1 : 0) + 4;
    if (digits <= scientific) {
      *result.ptr++ = '.';
      *result.ptr++ = '0';
      return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
    }
  }
  // A decimal of a few places (most sizes, levels and coordinates that are not whole), as to_chars writes it,
  // without its search for the digits.
  if (const std::optional<std::string_view> text = FewPlaces(value, buffer)) return *text;
  // Shortest round-trip digits need at most 24 characters; two more for ".0".
  auto result = std::to_chars(buffer, buffer + kNumberSize - 2, value);
  return WithPoint(buffer, result.ptr);
}

std::string_view FormatDegrees(double radians, char (&buffer)[kNumberSize]) {
  const double nearest = DegreesFromRadians(radians);
  const auto bits = std::bit_cast<std::uint64_t>(radians);
  // The degrees values that read back as the angle lie within a few steps of the nearest one (two at most over a
  // few hundred thousand angles tried; four are looked at); of those, the one with the shortest text. The same bits
  // are asked for, so that a zero keeps its sign.
  constexpr int kSteps = 4;
  double best = nearest;
  std::size_t bestLength = 0;
  auto consider = [&](double degrees) {
    if (std::bit_cast<std::uint64_t>(RadiansFromDegrees(degrees)) != bits) return;
    char text[kNumberSize];
    const std::size_t length = FormatReal(degrees, text).size();
    if (bestLength == 0 || length < bestLength ||
        (length == bestLength && std::fabs(degrees - nearest) < std::fabs(best - nearest))) {
      best = degrees;
      bestLength = length;
    }
  };
  consider(nearest);
  for (double direction : {-INFINITY, INFINITY}) {
    double degrees = nearest;
    for (int step = 0; step < kSteps; ++step) consider(degrees = std::nextafter(degrees, direction));
  }
  return FormatReal(best, buffer);
}

bool IsWrittenDegrees(std::string_view text, double degrees) {
  // Most angles are told by their form: FormatReal writes a decimal with a point in its fixed form, which to_chars
  // chooses where it is no longer than the scientific one (the significant digits, a point after the first of
  // several, "e", a sign and two digits): so for a whole number of up to 5 digits followed by ".0", and for any
  // other value of at least 1 or with a first decimal that is not 0, written without leading or trailing zeros.
  std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  const std::size_t point = digits.find('.');
  if (point == std::string_view::npos) return false;  // "30"
  const std::string_view whole = digits.substr(0, point), fraction = digits.substr(point + 1);
  if (whole.size() > 1 && whole.front() == '0') return false;  // "030.5"
  if (fraction == "0") {
    if (whole.size() <= 5) return true;
  } else {
    if (fraction.back() == '0') return false;  // "30.50"
    if (whole != "0" || fraction.front() != '0') return true;
  }
  // Else (large whole numbers, small fractions) as FormatReal writes the value.
  // Its digits are the fewest that read back as its value (at most 15 of them tell one double from every other),
  // and no degrees value of fewer digits reads as the same radians: FormatDegrees gives FormatReal's text.
  char buffer[kNumberSize];
  return FormatReal(degrees, buffer) == text;
}

bool ReadPlainReal(std::string_view text, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  // The whole part, then the fraction: each a run of digits, so that a digit costs one test.
  std::uint64_t digits = 0;
  const char* const whole = at;
  for (unsigned digit; at != end && (digit = static_cast<unsigned>(*at - '0')) <= 9; ++at) digits = digits * 10 + digit;
  const std::size_t wholeDigits = static_cast<std::size_t>(at - whole);
  std::size_t decimals = 0;
  if (at != end) {
    if (*at != '.') return false;
    const char* const fraction = ++at;
    for (unsigned digit; at != end && (digit = static_cast<unsigned>(*at - '0')) <= 9; ++at) {
      digits = digits * 10 + digit;
    }
    decimals = static_cast<std::size_t>(at - fraction);
    if (at != end || decimals == 0) return false;
  }
  // At most 15 digits in all (fewer than 2^53: exact), at least one on each side of the point.
  if (wholeDigits == 0 || wholeDigits + decimals > 15) return false;
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

bool ReadReal(std::string_view text, double& value) {
  // The usual form, without blanks or a plus sign, first.
  if (ReadPlainReal(text, value)) return true;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (ReadPlainReal(text, value)) return true;
  double number = 0.0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(number)) {
    return false;
  }
  value = number;
  return true;
}

namespace {

struct LengthUnit {
  int insUnits;
  double perMetre;
};

// The length units of $INSUNITS, each with the number of it in a metre (the exact definitions: an inch is 0.0254 m,
// a foot 0.3048 m, a yard 0.9144 m, a mile 1609.344 m; the US survey foot 1200/3937 m; an astronomical unit
// 149,597,870,700 m, a light year 9,460,730,472,580,800 m, a parsec 3.0856775814913673e16 m).
constexpr LengthUnit kLengthUnits[] = {
    {1, 1.0 / 0.0254},          {2, 1.0 / 0.3048},          {3, 1.0 / 1609.344},    {4, 1000.0},
    {5, 100.0},                 {6, 1.0},                   {7, 0.001},             {8, 1.0 / 0.0254e-6},
    {9, 1.0 / 0.0254e-3},       {10, 1.0 / 0.9144},         {11, 1e10},             {12, 1e9},
    {13, 1e6},                  {14, 10.0},                 {15, 0.1},              {16, 0.01},
    {17, 1e-9},                 {18, 1.0 / 149597870700.0}, {19, 1.0 / 9460730472580800.0},
    {20, 1.0 / 3.0856775814913673e16},                      {21, 3937.0 / 1200.0},  {22, 3937.0 / 100.0},
    {23, 3937.0 / 3600.0},      {24, 3937.0 / 6336000.0}};

}  // namespace

double UnitsPerMetre(int insUnits) {
  for (const LengthUnit& unit : kLengthUnits) {
    if (unit.insUnits == insUnits) return unit.perMetre;
  }
  return 0.0;
}

int InsUnits(double unitsPerMetre) {
  for (const LengthUnit& unit : kLengthUnits) {
    if (unit.perMetre == unitsPerMetre) return unit.insUnits;
  }
  return 0;
}

}  // namespace qor::host::dxf

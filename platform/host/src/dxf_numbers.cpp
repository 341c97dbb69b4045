#include "dxf_numbers.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace qor::host::dxf {

// Dividing by 180 first keeps the quarter turns exact: 90 degrees is exactly pi / 2 and back.
double RadiansFromDegrees(double degrees) { return degrees / 180.0 * std::numbers::pi; }
double DegreesFromRadians(double radians) { return radians / std::numbers::pi * 180.0; }

namespace {

std::string_view WithPoint(char* buffer, char* end) {
  std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
  if (digits.find_first_of(".eEn") == std::string_view::npos) {
    *end++ = '.';
    *end++ = '0';
  }
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

}  // namespace

std::string_view FormatReal(double value, char (&buffer)[kNumberSize]) {
  // Shortest round-trip digits need at most 24 characters; two more for ".0".
  auto result = std::to_chars(buffer, buffer + kNumberSize - 2, value);
  return WithPoint(buffer, result.ptr);
}

std::string_view FormatDegrees(double radians, char (&buffer)[kNumberSize]) {
  double degrees = DegreesFromRadians(radians);
  // The fewest significant digits that read back as the angle: a file's "33.3" is written again as "33.3".
  for (int precision = 1; precision <= 17; ++precision) {
    auto written = std::to_chars(buffer, buffer + kNumberSize, degrees, std::chars_format::general, precision);
    double read = 0.0;
    std::from_chars(buffer, written.ptr, read);
    if (RadiansFromDegrees(read) == radians) return FormatReal(read, buffer);
  }
  // Where the two conversions round apart, a neighbour of the nearest degrees value may still read back.
  for (double neighbour : {std::nextafter(degrees, -INFINITY), std::nextafter(degrees, INFINITY)}) {
    if (RadiansFromDegrees(neighbour) == radians) return FormatReal(neighbour, buffer);
  }
  return FormatReal(degrees, buffer);
}

}  // namespace qor::host::dxf

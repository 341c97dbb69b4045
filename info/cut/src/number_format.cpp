/*
 * Turns a number into text with a fixed count of decimals. Station numbers follow a sample text,
 * other kinds a stored index, and both fall back to 3 decimals when their setting is absent.
 */
#include "cut/number_format.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 20), value);
  return text;
}

}  // namespace

std::string FormatCutNumber(double value, int kind, const CutNumberFormat& format) {
  if (kind == kStationNumber) {
    if (!format.stationSample) return Fixed(value, 3);
    const std::string& sample = *format.stationSample;
    // The sample's length gives the decimals and its second character the separator: "0,00" turns
    // 12.5 into 12,50.
    const int decimals = sample.size() < 3 ? 0 : static_cast<int>(sample.size()) - 2;
    const char separator = sample.size() < 2 ? '.' : sample[1];
    std::string text = Fixed(value, decimals);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
  }
  if (!format.decimalsIndex) return Fixed(value, 3);
  return Fixed(value, *format.decimalsIndex < 0 ? 3 : *format.decimalsIndex);
}

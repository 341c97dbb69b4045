// Numbers of the sewer profile as its options page formats them: station numbers after a sample text ("0,00": two
// decimals and a decimal comma), levels and table numbers with a chosen count of decimals.
#pragma once

#include <optional>
#include <string>

struct CutNumberFormat {
  // The station-number sample of the options page; none without that list. Its length less 2 is the count of
  // decimals (0 for samples shorter than 3 characters), its second character the separator ('.' for samples
  // shorter than 2).
  std::optional<std::string> stationSample;
  // The index chosen in the options page's list of decimals (-1: none chosen, which means 3); none without that
  // list.
  std::optional<int> decimalsIndex;
};

constexpr int kStationNumber = 1;

// Kind 1 a station number, any other kind a level or table number; "%.3f" when the page has no list for the kind.
std::string FormatCutNumber(double value, int kind, const CutNumberFormat& format);

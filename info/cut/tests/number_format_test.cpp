// Station numbers and levels as the profile's options format them.
#include "cut/number_format.h"

#include <gtest/gtest.h>

namespace {

// The sample's characters after its first two set the decimals, and its separator is kept: "0,00"
// turns 12.346 into "12,35", while "0," gives no decimals.
TEST(CutNumberFormatTest, StationsFollowTheirSampleAndLevelsTheirDecimals) {
  struct Row {
    const char* name;
    double value;
    int kind;
    // The first member is the station sample, the second the level precision. Either one absent,
    // or a precision of -1, gives three decimals, as in "101.500".
    CutNumberFormat format;
    const char* text;
  } rows[] = {
      {"a four-character sample with a comma", 12.346, kStationNumber, {"0,00", std::nullopt}, "12,35"},
      {"a sample of two characters has no decimals", 12.6, kStationNumber, {"0,", std::nullopt}, "13"},
      {"a one-character sample", 7.25, kStationNumber, {"0", std::nullopt}, "7"},
      {"a sample with a point", 1.5, kStationNumber, {"0.000", std::nullopt}, "1.500"},
      {"no station list", 1.5, kStationNumber, {}, "1.500"},
      {"precision 0", 101.5, 2, {std::nullopt, 0}, "102"},
      {"precision 2", 101.456, 2, {std::nullopt, 2}, "101.46"},
      {"no precision chosen", 101.5, 2, {std::nullopt, -1}, "101.500"},
      {"no precision list", 101.5, 2, {}, "101.500"},
  };
  for (const Row& row : rows) EXPECT_EQ(FormatCutNumber(row.value, row.kind, row.format), row.text) << row.name;
}

}  // namespace

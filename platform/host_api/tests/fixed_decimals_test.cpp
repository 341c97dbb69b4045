// Reals in fixed notation: every text is std::to_chars's own, digit for digit, for every number of decimals the
// integer path writes (and one outside it), over values where rounding is easy to get wrong and over random ones.
#include "host_api/fixed_decimals.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Ours(double value, int decimals) {
  char text[400];
  const std::to_chars_result written = FixedDecimalsToChars(text, text + sizeof text, value, decimals);
  EXPECT_EQ(written.ec, std::errc());
  return std::string(text, written.ptr);
}

std::string Library(double value, int decimals) {
  char text[400];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, written.ptr);
}

void ExpectSameForEveryCount(double value) {
  for (int decimals = 0; decimals <= 10; ++decimals) {
    ASSERT_EQ(Ours(value, decimals), Library(value, decimals)) << value << " with " << decimals << " decimals";
  }
}

TEST(FixedDecimalsTest, ValuesWhereRoundingIsDelicate) {
  const double cases[] = {
      0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, -2.5,  // halves: to even
      0.125, 0.375, -0.625,                        // exact ties at two decimals
      1.005, 2.675, 0.045, 1.0000000005,           // decimal ties that are not binary ties
      9.9995, 99.995, 0.99999999995, 999999999.9999999999,
      0.1, 0.2, 0.3, 1e-9, 5e-10, -5e-10, 4.9999999999e-10, 1e-10, -4e-10,
      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(),
      4503599627370496.0, 4503599627370497.0, 9007199254740992.0, 9007199254740993.0,  // 2^52, 2^53
      1.8e10, 1.8446744073709552e10, 1.8446744073709552e19, 1.8446744073709551e19, 1e20, 1.2345678901234567e25,
      std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (double value : cases) ExpectSameForEveryCount(value);
}

TEST(FixedDecimalsTest, RandomValuesOfEveryMagnitude) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> magnitude(-12, 22);
  std::uniform_int_distribution<std::int64_t> hundredths(-100000000, 100000000);
  for (int i = 0; i < 20000; ++i) {
    ExpectSameForEveryCount(mantissa(random) * std::pow(10.0, magnitude(random)));
    // Lengths as they are typed: a few decimals, halves of the last one.
    ExpectSameForEveryCount(static_cast<double>(hundredths(random)) / 1000.0);
    ExpectSameForEveryCount((static_cast<double>(hundredths(random)) + 0.5) / 100.0);
    // Any bit pattern: subnormals, huge values, NaNs.
    ExpectSameForEveryCount(std::bit_cast<double>(random()));
  }
}

TEST(FixedDecimalsTest, ShortRoomIsLeftToTheLibrary) {
  char text[4];
  const std::to_chars_result written = FixedDecimalsToChars(text, text + sizeof text, 12345.678, 2);
  EXPECT_EQ(written.ec, std::errc::value_too_large);
  const std::to_chars_result fits = FixedDecimalsToChars(text, text + sizeof text, 1.25, 1);
  ASSERT_EQ(fits.ec, std::errc());
  EXPECT_EQ(std::string(text, fits.ptr), "1.2");
}

}  // namespace

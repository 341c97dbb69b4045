// Numbers as the cut lists and writes them: the text is printf's, whichever way it is made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cut/settings_file.h"

namespace {

// The reference: the C library's formatting into the same 64-character buffer.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::vector<double> Values() {
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 2.5, 0.125, 0.0625, 1.0005, 2.675, 1e-7, -1e-7, 5e-4,
                                -5e-4, 0.0005, 0.00049999999999999999, 123456.789, 1e15, 1e20, 1e22, 1e58, 1e59,
                                -1e59, 1e60, 1e300, std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  // Exact binary ties at each precision: odd multiples of half a unit of the last decimal that are representable.
  for (int k = 1; k < 64; k += 2) {
    values.push_back(k / 8.0);
    values.push_back(-k / 16.0);
    values.push_back(k / 1024.0);
    values.push_back(1000.0 + k / 2048.0);
  }
  std::mt19937_64 random(89);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 25);
  for (int i = 0; i < 20000; ++i) values.push_back(std::ldexp(unit(random), exponent(random)));
  // Levels and slopes as the cut has them: millimetres off a decimal grid.
  for (int i = -5000; i <= 5000; ++i) values.push_back(i * 0.001 + (i % 7) * 0.0005);
  return values;
}

TEST(FormattedNumberTest, GivesPrintfsTextForEveryFormatTheCutUses) {
  const char* formats[] = {"%f", "%.0f", "%.1f", "%.2f", "%.3f", "%.9f", "%g", "%8.3f", "%.10f", "%.3e"};
  const std::vector<double> values = Values();
  for (const char* format : formats) {
    int differing = 0;
    for (double value : values) {
      const std::string expected = Printf(format, value);
      const std::string got = FormattedNumber(format, value);
      if (got != expected && ++differing <= 5) {
        ADD_FAILURE() << format << " of " << value << ": " << got << " vs " << expected;
      }
    }
    EXPECT_EQ(differing, 0) << format;
  }
}

}  // namespace

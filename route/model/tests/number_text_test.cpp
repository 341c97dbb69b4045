#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "route/number_text.h"

namespace {

using qor::route::FormatFixed;
using qor::route::TextToDouble;
using qor::route::TextToInt;

// Decimal numbers take a decimal comma as well as a point, as the drawings in use hold both ("4,5" m/s).
TEST(NumberText, ReadsTheLeadingNumberAsAtofAndAtoi) {
  struct Row {
    const char* text;
    double asDouble;
    int asInt;
  };
  const Row rows[] = {
      {"250", 250, 250},        {"  12.5mm", 12.5, 12}, {"-3.75", -3.75, -3}, {"+7", 7, 7},
      {"", 0, 0},               {"abc", 0, 0},          {"1e3", 1000, 1},     {".5", 0.5, 0},
      {"25,7", 25.7, 25},       {"25.7", 25.7, 25},     {"\t42", 42, 42},     {"99999999999", 99999999999.0, 2147483647},
      {"-99999999999", -99999999999.0, -2147483647 - 1},
  };
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(TextToDouble(r.text), r.asDouble) << r.text;
    EXPECT_EQ(TextToInt(r.text), r.asInt) << r.text;
  }
}

TEST(NumberText, IgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  // A locale with a decimal comma, when the machine has one; the reading must not change either way.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_DOUBLE_EQ(TextToDouble("12.5"), 12.5);
  EXPECT_EQ(FormatFixed(12.5, 1), "12.5");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, FormatsLikePrintfFixed) {
  EXPECT_EQ(FormatFixed(240.0, 1), "240.0");
  EXPECT_EQ(FormatFixed(2500.0, 3), "2500.000");
  EXPECT_EQ(FormatFixed(135.0, 0), "135");
  EXPECT_EQ(FormatFixed(0.5, 0), "0");  // ties go to the even neighbour, as printf does
  EXPECT_EQ(FormatFixed(-0.04, 1), "-0.0");
}

}  // namespace

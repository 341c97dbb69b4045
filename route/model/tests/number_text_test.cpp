#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <random>
#include <string>

#include "route/number_text.h"
#include "scene/decimal_text.h"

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

// Reading takes a quicker way for plain decimals: every text reads bit for bit as the shared decimal reader reads
// it, edge cases and random texts alike.
TEST(NumberText, ReadsEveryTextBitForBitAsTheSharedDecimalReader) {
  const auto same = [](const std::string& text) {
    const double quick = TextToDouble(text);
    const double shared = ReadDecimal(text);
    EXPECT_EQ(std::memcmp(&quick, &shared, sizeof quick), 0) << '"' << text << "\" " << quick << " " << shared;
  };
  using namespace std::string_literals;  // "7\0 8"s keeps its zero byte
  const std::string edgeCases[] = {
      ""s, " "s, "-"s, "+"s, "."s, ","s, "-."s, "+-5"s, "-+5"s, "--5"s, "- 5"s, "0"s, "-0"s, "+0"s, "-0.0"s,
      "0x10"s, "-0X1p4"s, "0x"s, "inf"s, "-infinity"s, "nan"s, "-nan"s, "NAN(1)"s, "1e"s, "1e+"s, "1e-3"s,
      "1E+3x"s, ".e5"s, "5."s, "5,"s, "1,5,3"s, "1.5.3"s, "1e400"s, "-1e400"s, "1e-400"s, "4.9e-324"s,
      "2.2250738585072011e-308"s, "9007199254740993"s, "0.1"s, "  \v\f\r\n 7"s, "\x01 7"s, "7\0 8"s,
      "1.7976931348623157e308"s, "1.7976931348623159e308"s, std::string(70, '0') + "1.5",
  };
  for (const std::string& text : edgeCases) same(text);
  std::mt19937 random(28);
  const std::string alphabet = "0123456789012345678901234567890123456789..,,eE+-  x";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    same(text);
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

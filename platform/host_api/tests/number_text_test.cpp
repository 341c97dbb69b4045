#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "host_api/decimal_text.h"
#include "host_api/number_text.h"

namespace {

using qor::FixedText;
using qor::FormatFixed;
using qor::TextToDouble;
using qor::TextToInt;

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
      // Letters are no number, also those strtod reads as one.
      {"nan", 0, 0},            {"-inf", 0, 0},         {" infinity", 0, 0},  {"NAN(1)", 0, 0},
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

// Plain decimals are read a quicker way up to 15 digits (leading zeros counted): texts on either side of that bound
// and of the other ways out (exponent, hexadecimal, a second separator) read as the shared decimal reader reads them.
TEST(NumberText, QuickReadingStopsWhereTheSharedReaderTakesOver) {
  const char* const texts[] = {
      "123456789012345",  "1234567890123456", "9.99999999999999", "99999999999999.9", "0.00000000000001",
      "000000000000001",  "0000000000000001", "12345678901234.5,6", "-0,000001",     "5e2",
      "5x",               "0x1A",             "12.",              ",5",               "1..2",
      "  +8,25 m3/h",     "3.14159265358979", "3.141592653589793",
  };
  for (const char* text : texts) {
    const double quick = TextToDouble(text);
    const double shared = ReadDecimal(text);
    EXPECT_EQ(std::memcmp(&quick, &shared, sizeof quick), 0) << '"' << text << "\" " << quick << " " << shared;
  }
}

// Up to 8 decimals of numbers below 2^40 are written from an integer: every digit as to_chars writes it, on random
// numbers of every size, on exact halves (ties go to the even neighbour) and on products just beside a half.
TEST(NumberText, FormatsEveryNumberAsToCharsDoes) {
  const auto same = [](double value, int decimals) {
    char expected[400];
    const auto [end, error] = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::fixed,
                                            decimals);
    ASSERT_EQ(error, std::errc());
    const FixedText text(value, decimals);
    EXPECT_EQ(text.View(), std::string_view(expected, end)) << value << " with " << decimals << " decimals";
    EXPECT_EQ(std::strlen(text.c_str()), text.View().size());
    const double number = text.Number();
    const double read = TextToDouble(text.View());
    EXPECT_EQ(std::memcmp(&number, &read, sizeof read), 0) << text.View() << " kept as " << number;
  };
  const double edgeCases[] = {
      0.0,   -0.0,   0.5,     1.5,     2.5,      -2.5,     0.125,   0.375,  1.005,   2.675,  0.045,
      1e-9,  -1e-9,  4.9e-324, 99.995, 999.5,    1e11,     1099511627775.5, 1099511627776.0, 1099511627777.0,
      1e12,  -1e15,  123456.789, std::nextafter(0.5, 1.0), std::nextafter(0.5, 0.0), 1e300, -1.7976931348623157e308,
  };
  for (double value : edgeCases) {
    for (int decimals = 0; decimals <= 10; ++decimals) same(value, decimals);
  }
  std::mt19937_64 random(40);
  std::uniform_int_distribution<int> exponent(-30, 45);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const int decimals = i % 10;
    same(std::ldexp(mantissa(random), exponent(random)), decimals);
    // Halves of the last decimal, and their neighbours.
    const double half = (static_cast<double>(random() % 2000000) + 0.5) / std::pow(10.0, decimals);
    same(half, decimals);
    same(std::nextafter(half, 0.0), decimals);
    same(std::nextafter(half, 1e300), decimals);
  }
}

TEST(NumberText, FormatsWhatIsNoNumberAndRefusesTooManyDecimals) {
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
  EXPECT_EQ(FixedText(std::numeric_limits<double>::quiet_NaN(), 2).Number(), 0) << "the text \"nan\" is no number";
  EXPECT_EQ(FixedText(-std::numeric_limits<double>::infinity(), 1).Number(), TextToDouble("-inf"));
  EXPECT_EQ(FixedText(-1.7976931348623157e308, 90).Number(), 0) << "no text, no number";
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "inf");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 0), "-inf");
  EXPECT_EQ(FormatFixed(-1.7976931348623157e308, 89).size(), 400u) << "the longest text there is room for";
  EXPECT_EQ(FormatFixed(-1.7976931348623157e308, 90), "") << "one decimal more than there is room for";
  EXPECT_EQ(FormatFixed(1.5, -1), "1.500000") << "a negative count is taken as 6, as printf takes it";
}

// A stored setting is its text only when that is a whole number a drawing can hold, within what its reader takes;
// anything else gives the reader's default.
TEST(NumberText, AStoredNumberIsItsTextOnlyWhenItIsANumberADrawingCanHold) {
  struct Row {
    std::string stored;
    const char* read;
  };
  const Row rows[] = {
      {"3.5", "3.5"},     {"3,5", "3,5"},   {" -2 ", " -2 "}, {"1e3", "1e3"},
      {"1e400", "2.5"},   {std::string(400, '9'), "2.5"},     {"inf", "2.5"},  {"-inf", "2.5"},
      {"nan", "2.5"},     {"abc", "2.5"},   {"", "2.5"},      {"2.5mm", "2.5"}, {"1,5.2", "2.5"},
  };
  for (const Row& row : rows) EXPECT_EQ(StoredNumberText(row.stored, "2.5"), row.read) << row.stored;
  EXPECT_EQ(StoredNumberText("12345", "0", 5), "12345") << "as long as the reader takes";
  EXPECT_EQ(StoredNumberText("123456", "0", 5), "0") << "one character more would be read as another number";
}

}  // namespace

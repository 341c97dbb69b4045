// Numbers typed into the info module's dialogs: what is read as a number, and what item data can hold as the number
// it is.
#include <gtest/gtest.h>

#include <cmath>

#include <optional>
#include <string>

#include "info/typed_number.h"

namespace {

TEST(TypedNumberTest, OnlyAWholeNumberIsRead) {
  struct Row {
    const char* text;
    std::optional<double> value;
    bool tooLarge;
  } rows[] = {
      {"2.5", 2.5, false},
      {"2,5", 2.5, false},  // a decimal comma
      {" -3.25 ", -3.25, false},
      {"+4", 4.0, false},
      {",5", 0.5, false},
      {"1e3", 1000.0, false},
      {"1e-400", 0.0, false},  // below the smallest double: zero, as strtod reads it
      {"1e400", std::nullopt, true},
      {"-1e400", std::nullopt, true},
      {"abc", std::nullopt, false},
      {"nan", std::nullopt, false},
      {"inf", std::nullopt, false},
      {"-inf", std::nullopt, false},
      {"3abc", std::nullopt, false},
      {"1,2,3", std::nullopt, false},
      {"1.5,2", std::nullopt, false},
      {"", std::nullopt, false},
      {"-", std::nullopt, false},
      {"+", std::nullopt, false},
  };
  for (const Row& row : rows) {
    bool tooLarge = !row.tooLarge;
    EXPECT_EQ(ReadTypedNumber(row.text, &tooLarge), row.value) << row.text;
    EXPECT_EQ(tooLarge, row.tooLarge) << row.text;
  }
}

TEST(TypedNumberTest, ItemDataHoldsAFixedNumberOfUpTo255Characters) {
  EXPECT_EQ(ItemDataNumber(2.9, 4), "2.9000");
  EXPECT_EQ(ItemDataNumber(-2500.0, 0), "-2500");
  // 2^846 = 10^254.67 has 255 digits, written whole; with its sign it has 256 characters, and 2^849 = 10^255.58 256
  // digits: neither fits.
  EXPECT_EQ(ItemDataNumber(std::ldexp(1.0, 846), 0)->size(), 255u);
  EXPECT_EQ(ItemDataNumber(-std::ldexp(1.0, 846), 0), std::nullopt);
  EXPECT_EQ(ItemDataNumber(std::ldexp(1.0, 849), 0), std::nullopt);
  EXPECT_EQ(ItemDataNumber(1e300, 4), std::nullopt);
  EXPECT_EQ(ItemDataNumber(std::nan(""), 4), std::nullopt);
}

}  // namespace

// Numbers kept as texts: the modules store sizes, flows and parameters as the texts the user typed (or the item
// data held) and read them as the C library's atof and atoi do, in the C locale whatever the process locale is,
// with a decimal comma read as a decimal point (see host_api/decimal_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// The leading number of the text as atof reads it in the C locale (blanks skipped, an optional sign, digits with an
// optional decimal point or comma and exponent); 0 when the text does not start with one.
double TextToDouble(std::string_view text);

// The leading integer of the text (blanks skipped, an optional sign, decimal digits); 0 when there is none. Values
// beyond the 32-bit range are clamped to it (where atoi has no defined result).
std::int32_t TextToInt(std::string_view text);

// The number written with a fixed count of decimals, as printf's "%.<decimals>f" does in the C locale ("nan",
// "inf" and "-inf" for the numbers that are none; an empty text for a count of decimals to_chars refuses).
std::string FormatFixed(double value, int decimals);

// FormatFixed's text held in place, without an allocation: for texts that are copied on at once. It comes with the
// number it reads as.
class FixedText {
 public:
  FixedText(double value, int decimals);
  std::string_view View() const { return {text_, size_}; }
  // Null-terminated.
  const char* c_str() const { return text_; }
  // The text read as a number, bit for bit as TextToDouble reads it; mostly known from the rounding, without
  // reading the text.
  double Number() const { return number_; }

 private:
  // The longest text written, as to_chars is given room for.
  static constexpr std::size_t kLongest = 400;

  // Writes the text into text_ and sets number_; answers the text's length.
  std::size_t Write(double value, int decimals);
  std::size_t Copy(std::string_view text);

  char text_[kLongest + 1];
  std::size_t size_ = 0;
  double number_ = 0.0;
};

}  // namespace qor

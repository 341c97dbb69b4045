// The texts that no number box of the info module takes, with the words of the message each gets: a number beyond a
// double (as an exponent and as 400 nines), the letters strtod would read as numbers, and a word. A box that writes
// its number in a fixed form also refuses kFixedFormTooLong, a finite number whose fixed form no setting holds.
#pragma once

#include <string>
#include <vector>

namespace info_test {

struct RefusedNumber {
  std::string typed;
  const char* said;
};

inline const std::vector<RefusedNumber> kRefusedNumbers = {
    {"1e400", "is too large to be written as the number it is"},
    {std::string(400, '9'), "is too large to be written as the number it is"},
    {"nan", "is not a number"},
    {"abc", "is not a number"},
};

inline const RefusedNumber kFixedFormTooLong = {"1e300", "is too large to be written as the number it is"};

// The refused texts of a box that writes its number in a fixed form.
inline std::vector<RefusedNumber> RefusedFixedNumbers() {
  std::vector<RefusedNumber> refused = kRefusedNumbers;
  refused.push_back(kFixedFormTooLong);
  return refused;
}

}  // namespace info_test

/*
 * Collects the numbers that follow a prefix in a set of names, sorted and without duplicates,
 * keeping those from first to last inclusive.
 */
#include "host_api/numbered_names.h"

#include <algorithm>
#include <charconv>

#include "win/codepage.h"

std::vector<long long> NumberedNames(const std::vector<std::string>& names, std::string_view prefix, long long first,
                                     long long last) {
  std::vector<long long> numbers;
  for (const std::string& name : names) {
    if (name.size() <= prefix.size() || !qor::win::EqualNoCase(std::string_view(name).substr(0, prefix.size()), prefix)) {
      continue;
    }
    const std::string_view digits = std::string_view(name).substr(prefix.size());
    // A number has one spelling here: "07" is skipped, while "0" alone passes.
    if (digits.size() > 1 && digits[0] == '0') continue;
    long long number = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Digits must run to the end, so "12a" is dropped, as is a number too large for long long.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) continue;
    if (number >= first && number <= last) numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

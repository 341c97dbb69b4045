/*
 * Keeps a list of sizes as two parallel vectors, the texts as written and their numbers, ascending
 * and without equal numbers. Both constructors go through TakeSizes, which filters by the same
 * SizeNumber test that IsSize offers to callers. NotBelow searches the numbers and answers with
 * the text at the same index, so the two vectors must always change together.
 */
#include "route/standard_size_list.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "host_api/decimal_text.h"

namespace {

// The text's number when the text is a size.
std::optional<double> SizeNumber(std::string_view text) {
  const std::optional<double> number = ReadTypedNumber(text);
  // NaN already fails the comparison with 0.0, so isfinite is there for infinity.
  if (number && *number > 0.0 && std::isfinite(*number)) return number;
  return std::nullopt;
}

}  // namespace

StandardSizeList::StandardSizeList(std::initializer_list<std::string> texts) {
  TakeSizes(std::vector<std::string>(texts));
}

StandardSizeList::StandardSizeList(std::vector<std::string> texts) { TakeSizes(std::move(texts)); }

bool StandardSizeList::IsSize(std::string_view text) { return SizeNumber(text).has_value(); }

StandardSizeList::Size StandardSizeList::NotBelow(double value) const {
  // Must come first: with no sizes, numbers_.size() - 1 below would wrap round to a huge index.
  if (texts_.empty()) return kFallback;
  // Of 100, 200 and 300, a value of 150 or 200 gives 200, and 301 gives the largest, 300.
  const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), value);
  const std::size_t at =
      found != numbers_.end() ? static_cast<std::size_t>(found - numbers_.begin()) : numbers_.size() - 1;
  return {texts_[at], numbers_[at]};
}

void StandardSizeList::clear() {
  texts_.clear();
  numbers_.clear();
}

void StandardSizeList::TakeSizes(std::vector<std::string> texts) {
  std::vector<std::pair<double, std::size_t>> sizes;  // number, and where the text stands among the texts
  sizes.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (const std::optional<double> number = SizeNumber(texts[i])) sizes.emplace_back(*number, i);
  }
  // From the smallest up; of equal numbers the one written first stays.
  std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // std::unique drops only neighbours that are equal, so it relies on the sort before it.
  const auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
  sizes.erase(std::unique(sizes.begin(), sizes.end(), same), sizes.end());
  texts_.clear();
  numbers_.clear();
  texts_.reserve(sizes.size());
  numbers_.reserve(sizes.size());
  for (const auto& [number, at] : sizes) {
    // Each index occurs once in sizes, so no text is moved from twice.
    texts_.push_back(std::move(texts[at]));
    numbers_.push_back(number);
  }
}

// The item's property text: one value per entry of the code list "PROP", in the order the database enumerates the
// list, each on a line ended by CR LF. Lines beyond the entries are extra values without a property; they are shown
// and kept. Trailing empty values are not written, and a stored value is at most 255 characters.
//
// Reading: a line ends at LF, with an optional CR before it; a last line without LF is taken whole. Properties after
// the last line get an empty value. A last extra line that starts with CR (a stray CR after the last line end) is
// not an extra value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qor::manager {

// Longest value stored.
constexpr std::size_t kMaxPropertyValue = 255;

struct PropertyValues {
  std::vector<std::string> values;  // one per property
  std::vector<std::string> extras;  // lines beyond the properties
};
PropertyValues ReadPropertyText(std::string_view text, std::size_t propertyCount);

struct PropertyText {
  std::string text;
  bool cut = false;  // a value was longer than kMaxPropertyValue and was cut
};
// The text of the values (the properties' values followed by the extras), with every value cut to
// kMaxPropertyValue when `cutLongValues`.
PropertyText WritePropertyText(const std::vector<std::string>& values, bool cutLongValues);

}  // namespace qor::manager

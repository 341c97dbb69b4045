// The numbers typed into the list editors' cells and the product code's number box, read whole: a text that is no
// number of the field's kind is none, never the number it begins with or 0, so that the editor refuses it and says
// so rather than storing another value than the one shown.
#pragma once

#include <optional>
#include <string_view>

namespace qor::manager {

// A whole number in decimal digits, with an optional sign, that an int holds ("007" is 7); none for an empty text,
// blanks, any other character (a point, a base prefix such as "0x") or a value beyond an int.
std::optional<int> WholeNumberOf(std::string_view text);

// A decimal number as the number boxes take it: an optional sign, digits with '.' or one ',' as the point ("12,5"
// is 12.5), an optional exponent; none for an empty text, blanks, any other character or a value beyond a double.
std::optional<double> DecimalNumberOf(std::string_view text);

}  // namespace qor::manager

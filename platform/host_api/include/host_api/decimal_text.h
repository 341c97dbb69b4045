// Numbers kept as texts (item data on drawing entities, settings, typed values) are read by every module alike: in
// the C locale whatever the process locale is, with either '.' or ',' as the decimal separator, as the drawings and
// settings files in use hold both ("4.5" and "4,5"). Texts are written as they were typed or as "%f" makes them.
#pragma once

#include <optional>
#include <string_view>

// The leading number of the text as atof reads it in the C locale once every ',' is taken for '.': blanks skipped,
// an optional sign, digits with an optional decimal separator and exponent; 0 when the text does not start with
// a number (also for the letters "nan" and "inf" that strtod would read).
double ReadDecimal(std::string_view text);

// A number the user typed (a whole field, not a leading number): the text, blanks around it aside, read as a number
// in the C locale, a decimal comma taken for the point as ReadDecimal takes it, and a sign allowed; none for a text
// that is anything else ("abc", "x,y", "2.5.1", "nan", "inf") and for a number beyond the range of a double
// ("1e400"), which sets *tooLarge when that is given.
std::optional<double> ReadTypedNumber(std::string_view text, bool* tooLarge = nullptr);

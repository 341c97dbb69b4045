// Numbers kept as texts (item data on drawing entities, settings, typed values) are read by every module alike: in
// the C locale whatever the process locale is, with either '.' or ',' as the decimal separator, as the drawings and
// settings files in use hold both ("4.5" and "4,5"). Texts are written as they were typed or as "%f" makes them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

// A number kept as a setting (a settings file's value, a history entry, an environment string), read by the rule of
// typed numbers: the stored text when ReadTypedNumber takes it and it is at most `longest` characters long (a longer
// one its reader would take cut, as another number); else `fallback`, the reader's default. So a value that is no
// number ("abc", "nan", "inf", an empty value) or beyond a double ("1e400", as older windows stored it) gives the
// default, and a setting always acts with a number a drawing can hold.
std::string StoredNumberText(std::string_view stored, std::string_view fallback,
                             std::size_t longest = std::string_view::npos);

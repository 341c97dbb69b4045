// Numbers kept as texts (item data on drawing entities, settings, typed values) are read by every module alike: in
// the C locale whatever the process locale is, with either '.' or ',' as the decimal separator, as the drawings and
// settings files in use hold both ("4.5" and "4,5"). Texts are written as they were typed or as "%f" makes them.
#pragma once

#include <string_view>

// The leading number of the text as atof reads it in the C locale once every ',' is taken for '.': blanks skipped,
// an optional sign, digits with an optional decimal separator and exponent; 0 when the text does not start with
// a number (also for the letters "nan" and "inf" that strtod would read).
double ReadDecimal(std::string_view text);

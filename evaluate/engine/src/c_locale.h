// Reading numbers in the C locale, whatever locale the process or thread has set.
#pragma once

#include <string_view>

namespace qor::evaluate {

// As atof reads the text in the C locale: leading white space skipped, the longest number prefix taken, 0 when
// there is none. A null text gives 0.
double AtofC(const char* text);
// The same, but false (and `value` untouched) when the text holds no number after its leading white space.
bool ParseDoubleC(const char* text, double& value);

}  // namespace qor::evaluate

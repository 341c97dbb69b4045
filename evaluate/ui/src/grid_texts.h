// The texts the column grid shows for a column's settings, and its editors offer.
#pragma once

#include <string>

#include "mfc/string.h"

namespace qor::evaluate::ui {

// The text with its line breaks written as backslash n.
CString Escaped(const std::string& text);
// 0.0 written with that many decimals ("0.000" for 3).
CString ZeroWithDecimals(int decimals);
// A rounding step written "%.8f" with the trailing zeros cut (0.25 "0.25", 0 "0").
CString RoundingStepText(double step);
// The text of an alignment 0, 1 or 2 (left, centre, right); empty for others.
CString AlignmentText(int alignment);

}  // namespace qor::evaluate::ui

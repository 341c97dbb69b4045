// Number, text and unit functions that the evaluation engine and its dialogs share. Numbers are read and written in
// the C locale whatever the process locale; texts are Windows-1250 bytes.
#pragma once

#include "evaluate/export.h"
#include "evaluate/table_type.h"
#include "mfc/string.h"

// The text with every ',' made '.', read as atof reads it; null gives 0.
QV_EXPORT double TextToDouble(LPCSTR text);
// Only for a text holding '.' or ',': removes trailing '0' characters, then a trailing '.' or ','.
// 12.500 becomes 12.5, 12.000 becomes 12, 100 stays.
QV_EXPORT void CutTrailingZeros(CString& text);
// "%f", then CutTrailingZeros.
QV_EXPORT CString DoubleToText(double value);
// The number of `to` units in one `from` unit; 1 for equal units, for a `from` unit without a size and for a `to`
// unit that has no conversion.
QV_EXPORT double UnitFactor(QvDatTableType::QvColumnUnit from, QvDatTableType::QvColumnUnit to);
// Display text of a unit from the library's string resources; areas and volumes append the exponent, as
// superscript markup ("|[2", "|[3") when `markup` is set. Empty for unit 0 and codes without a text.
QV_EXPORT CString UnitText(QvDatTableType::QvColumnUnit unit, bool markup);
// Removes trailing, then leading blanks (the character ' ' only).
QV_EXPORT void TrimBlanks(CString& text);
// Cuts the text in front of its first '(' and trims it with TrimBlanks; a text without '(' stays unchanged.
QV_EXPORT void CutAtParenthesis(CString& text);

// Numbers as a drawing file writes them. Reals are written with the fewest digits that read back to the same
// value, always with a decimal point; angles (the groups whose value type carries the angle flag) stand in degrees
// in the file and in radians in chains, and are converted at the file boundary both ways.
#pragma once

#include <string_view>

namespace qor::host::dxf {

// Room for any text FormatReal or FormatDegrees writes.
constexpr int kNumberSize = 32;

double RadiansFromDegrees(double degrees);
double DegreesFromRadians(double radians);

// The text of a finite real, written into `buffer`.
std::string_view FormatReal(double value, char (&buffer)[kNumberSize]);
// The shortest degrees text that reads back (through RadiansFromDegrees) as exactly `radians` (of two alike, the
// nearer to DegreesFromRadians); the nearest degrees value where none does. A plain decimal of at most 15
// significant digits read as an angle is written back as FormatReal writes its degrees.
std::string_view FormatDegrees(double radians, char (&buffer)[kNumberSize]);
// Whether `text`, a plain decimal that ReadPlainReal read as `degrees`, is the text the writer gives the angle it
// reads as (FormatDegrees): FormatReal's text of the degrees. Another text may stand for the same radians ("30",
// "30.000"), as may texts of more digits than the radians tell, or of another form ("3E+01").
bool IsWrittenDegrees(std::string_view text, double degrees);

// Reads a plain decimal, the whole text: an optional '-', at most 15 digits and at most one '.' with digits on both
// sides (the digits and the power of ten are then exact doubles, so the one division rounds as from_chars does:
// the same double). False, `value` untouched, for any other text.
bool ReadPlainReal(std::string_view text, double& value);
// Reads a real as a drawing file may give one: blanks around it, a leading '+', any form from_chars reads. False,
// `value` untouched, for a text that is not a finite number.
bool ReadReal(std::string_view text, double& value);

// The drawing units of $INSUNITS as units per metre: 4 millimetres 1000, 14 decimetres 10, 5 centimetres 100,
// 6 metres 1; 0 for any other value (inches, unitless, ...), which the drawing does not take.
int UnitsPerMetre(int insUnits);
// The way back: the $INSUNITS value of 1, 10, 100 or 1000 units per metre (4, millimetres, for any other).
int InsUnits(int unitsPerMetre);

}  // namespace qor::host::dxf

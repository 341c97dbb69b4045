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

// The drawing units of $INSUNITS as units per metre, for every length unit the format names: 1 inches 39.37007874
// (a metre is 1 / 0.0254 inches), 2 feet 3.280839895, 3 miles, 4 millimetres 1000, 5 centimetres 100, 6 metres 1,
// 7 kilometres 0.001, 8 microinches, 9 mils, 10 yards, 11 angstroms, 12 nanometres, 13 microns, 14 decimetres 10,
// 15 decametres, 16 hectometres, 17 gigametres, 18 astronomical units, 19 light years, 20 parsecs, 21 to 24 the US
// survey foot, inch, yard and mile; 0 for 0 (no unit) and any other value.
double UnitsPerMetre(int insUnits);
// The way back: the $INSUNITS value of a number of units per metre UnitsPerMetre gives (millimetres for 1000), 0
// for any other.
int InsUnits(double unitsPerMetre);

}  // namespace qor::host::dxf

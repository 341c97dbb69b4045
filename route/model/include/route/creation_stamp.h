// The creation stamp that ties the entities of one route dialog together: the dialog's creation time as an OLE
// automation date (days since 30 December 1899, the fraction the time of day), written with ten decimals and then
// reduced to its digits (no decimal point, no sign). Noon on 1 January 2000 is 36526.5, "365265000000000".
#pragma once

#include <ctime>
#include <string>

// The application name of the stamp's extended data.
inline constexpr char kCreationStampApp[] = "VM_LT_ALTITUDEPARS";

// The OLE automation date of a local time (its calendar fields; the rest of the record is not read).
double OleDateOf(const std::tm& localTime);
// The stamp text of a local time, `step` steps of the stamp's last digit (kStampStepDays) after it: a route written
// in the same second as another that the drawing holds takes the next stamp free, so that each route is the
// entities one run wrote.
inline constexpr double kStampStepDays = 1e-10;
std::string CreationStampText(const std::tm& localTime, int step = 0);

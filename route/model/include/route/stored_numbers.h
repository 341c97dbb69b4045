// Numbers the route module reads from the settings file ("QOR.INI"), declared as outside values
// (host_api/outside_value.h): a stored text is taken when it is a number inside its domain, no longer than its
// reader takes; otherwise the number's default is used, and that is told ("QOR.INI [DESC] HEIGHT=-5 is not a number
// above 0 that can be drawn at this scale: 2 is used").
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host_api/outside_value.h"

// The numbers of section [DESC] the route module draws with. The labels' text height (mm on the sheet) and width
// factor must draw something: above 0, and within what a drawing holds once the scale applies (a height of 2 mm at
// 1:50 is 0.1 m of the world; a width factor is taken of the height).
inline constexpr qor::OutsideValue kDescTextHeight =
    qor::Setting("DESC", "HEIGHT").Within(qor::Above(0).Drawn()).ToldOr("2");
inline constexpr qor::OutsideValue kDescWidthFactor =
    qor::Setting("DESC", "SCFACTOR").Within(qor::Above(0).Drawn()).ToldOr("0.8");
// The bends' radii: a round bend's as a factor of its diameter, above 0 (a factor of 0 draws a bend of no radius);
// a rectangular bend's 100, 150, 200 or 300 mm by the side it turns about (below RADIUS100; from RADIUS150A to
// RADIUS150B; and so on), sides in millimetres of at least 0.
inline constexpr qor::OutsideValue kDescRoundBendFactor =
    qor::Setting("DESC", "ZLEVEL_RADIUS").Within(qor::Above(0)).ToldOr("1.0").Longest(119);
inline constexpr qor::OutsideValue kDescRadius100Below =
    qor::Setting("DESC", "RADIUS100").Within(qor::AtLeast(0)).ToldOr("280.0").Longest(119);
inline constexpr qor::OutsideValue kDescRadius150From =
    qor::Setting("DESC", "RADIUS150A").Within(qor::AtLeast(0)).ToldOr("280.0").Longest(119);
inline constexpr qor::OutsideValue kDescRadius150To =
    qor::Setting("DESC", "RADIUS150B").Within(qor::AtLeast(0)).ToldOr("710.0").Longest(119);
inline constexpr qor::OutsideValue kDescRadius200From =
    qor::Setting("DESC", "RADIUS200A").Within(qor::AtLeast(0)).ToldOr("800.0").Longest(119);
inline constexpr qor::OutsideValue kDescRadius200To =
    qor::Setting("DESC", "RADIUS200B").Within(qor::AtLeast(0)).ToldOr("1150.0").Longest(119);
inline constexpr qor::OutsideValue kDescRadius300From =
    qor::Setting("DESC", "RADIUS300").Within(qor::AtLeast(0)).ToldOr("1250.0").Longest(119);

// Every [DESC] number the module reads, in the order their notes are told.
std::span<const qor::OutsideValue* const> DescNumbers();

// The number of the settings file at the path, as read (the default when it cannot be taken, also without a file or
// a value). `sheetMillimetreMetres` is what a millimetre on the sheet spans in metres of the world at the drawing's
// scale (scale x 0.001): the height is checked as drawn with it, the width factor with the height read.
qor::OutsideReading ReadDescNumber(const std::string& settingsPath, const qor::OutsideValue& number,
                                   double sheetMillimetreMetres);

// The messages of the [DESC] numbers stored in the settings file at the path that cannot be taken, in the order of
// the keys; an empty value is none stored.
std::vector<std::string> UnusableDescNumbers(const std::string& settingsPath, double sheetMillimetreMetres);

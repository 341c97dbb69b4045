// The radius a bend takes for a duct size, from section [DESC] of the settings file (route/stored_numbers.h): a
// bend whose size the route changed takes the radius of its new size.
#pragma once

#include <string>

// A round bend: size x ZLEVEL_RADIUS (default 1.0), "%.1f". A rectangular one: the size as an integer against
// RADIUS100 (280; below: "100.00"), RADIUS150A..RADIUS150B (280..710: "150.00"), RADIUS200A..RADIUS200B (800..1150:
// "200.00") and RADIUS300 (1250 and up: "300.00"), read as integers; a size in none of the ranges leaves radius as it
// was.
void BendRadius(bool rectangular, const std::string& size, const std::string& settingsPath, std::string& radius);

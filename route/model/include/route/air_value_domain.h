// The air values a route is sized and its friction worked with, declared as outside values (host_api/outside_value.h)
// by what each measures: a velocity (m/s) and a density (kg/m3) above 0, a temperature (degrees C) above absolute
// zero, a wall roughness (mm) at least 0. A value read back from a route's item data outside its domain is told and
// not used: the friction of a density 0 or a temperature below absolute zero would be 0 Pa, a size of a velocity
// below 0 no number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class AirValue { kVelocity, kTemperature, kDensity, kRoughness };

// The stored text read whole as a number (ReadTypedNumber) and within the value's domain; none otherwise.
std::optional<double> AirValueInDomain(AirValue value, std::string_view text);

// What the value must be, as the messages name it: "a velocity above 0", "a temperature above -273.15",
// "a density above 0", "a roughness of at least 0".
const char* AirValueDomainText(AirValue value);

// The note that tells a stored value outside its domain: "<where>=<text> is not <domain text>: <used> is used".
std::string AirValueNote(AirValue value, const std::string& where, std::string_view text, std::string_view used);

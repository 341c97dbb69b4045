#include "route/air_value_domain.h"

#include "host_api/decimal_text.h"

namespace {

// Absolute zero in degrees Celsius.
constexpr double kAbsoluteZero = -273.15;

}  // namespace

std::optional<double> AirValueInDomain(AirValue value, std::string_view text) {
  const std::optional<double> number = ReadTypedNumber(text);
  if (!number) return std::nullopt;
  const bool inDomain = value == AirValue::kTemperature ? *number > kAbsoluteZero
                        : value == AirValue::kRoughness ? *number >= 0.0
                                                         : *number > 0.0;
  return inDomain ? number : std::nullopt;
}

const char* AirValueDomainText(AirValue value) {
  switch (value) {
    case AirValue::kVelocity:
      return "a velocity above 0";
    case AirValue::kTemperature:
      return "a temperature above -273.15";
    case AirValue::kDensity:
      return "a density above 0";
    case AirValue::kRoughness:
      return "a roughness of at least 0";
  }
  return "";
}

std::string AirValueNote(AirValue value, const std::string& where, std::string_view text, std::string_view used) {
  return where + "=" + std::string(text) + " is not " + AirValueDomainText(value) + ": " + std::string(used) +
         " is used";
}

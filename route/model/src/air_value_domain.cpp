/*
 * Judges the texts of air values against fixed domains: each function picks the value's
 * declaration through Declared and leaves the reading and the wording to the outside-value gate,
 * so the checks and the notes follow the same limits.
 */
#include "route/air_value_domain.h"

#include "host_api/outside_value.h"

namespace {

// Each air value's declaration: the domain and the text the notes say it with.
const qor::OutsideValue& Declared(AirValue value) {
  static constexpr qor::OutsideValue kVelocity =
      qor::ItemData("_SPEED").Within(qor::Above(0)).Says("a velocity above 0").Told();
  static constexpr qor::OutsideValue kTemperature =
      qor::ItemData("_TEMPORARY").Within(qor::Above(-273.15)).Says("a temperature above -273.15").Told();
  static constexpr qor::OutsideValue kDensity =
      qor::ItemData("_DENSITY").Within(qor::Above(0)).Says("a density above 0").Told();
  static constexpr qor::OutsideValue kRoughness =
      qor::ItemData("_ROUGHNESS").Within(qor::AtLeast(0)).Says("a roughness of at least 0").Told();
  switch (value) {
    case AirValue::kVelocity:
      return kVelocity;
    case AirValue::kTemperature:
      return kTemperature;
    case AirValue::kDensity:
      return kDensity;
    case AirValue::kRoughness:
      // Roughness leaves the switch for the final return, so a value that no case names still gets
      // a declaration.
      break;
  }
  return kRoughness;
}

}  // namespace

std::optional<double> AirValueInDomain(AirValue value, std::string_view text) {
  const qor::OutsideReading read = qor::ReadOutside(Declared(value), text);
  // A text that is not taken gives nullopt, not a default number: what is used instead is the
  // caller's choice, which AirValueNote receives as `used`.
  return read.taken() ? std::optional<double>(read.number) : std::nullopt;
}

const char* AirValueDomainText(AirValue value) { return Declared(value).domainText.data(); }

std::string AirValueNote(AirValue value, const std::string& where, std::string_view text, std::string_view used) {
  return qor::ReadOutsideNamed(Declared(value), where, text).Message() + ": " + std::string(used) + " is used";
}

#include "route/bend_radius.h"

#include <cmath>

#include "route/number_text.h"
#include "route/stored_numbers.h"

using qor::route::FormatFixed;
using qor::route::TextToDouble;
using qor::route::TextToInt;

void BendRadius(bool rectangular, const std::string& size, const std::string& settings, std::string& radius) {
  // The radii are no lengths drawn of themselves: they are read without a scale.
  const auto number = [&](const qor::OutsideValue& value) { return ReadDescNumber(settings, value, 0.0).number; };
  if (!rectangular) {
    radius = FormatFixed(TextToDouble(size) * number(kDescRoundBendFactor), 1);
    return;
  }
  // The side is compared in whole millimetres, as the bounds are.
  const double n = TextToInt(size);
  const auto bound = [&](const qor::OutsideValue& value) { return std::trunc(number(value)); };
  if (n < bound(kDescRadius100Below)) {
    radius = "100.00";
  } else if (n >= bound(kDescRadius150From) && n <= bound(kDescRadius150To)) {
    radius = "150.00";
  } else if (n >= bound(kDescRadius200From) && n <= bound(kDescRadius200To)) {
    radius = "200.00";
  } else if (n >= bound(kDescRadius300From)) {
    radius = "300.00";
  }
}

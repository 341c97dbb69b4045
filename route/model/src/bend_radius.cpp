#include "route/bend_radius.h"

#include <cstdint>

#include "route/number_text.h"
#include "route/stored_numbers.h"

using qor::route::FormatFixed;
using qor::route::TextToDouble;
using qor::route::TextToInt;

void BendRadius(bool rectangular, const std::string& size, const std::string& settings, std::string& radius) {
  if (!rectangular) {
    const double factor = TextToDouble(ReadDescNumber(settings, kDescRoundBendFactor));
    radius = FormatFixed(TextToDouble(size) * factor, 1);
    return;
  }
  const std::int32_t n = TextToInt(size);
  if (n < TextToInt(ReadDescNumber(settings, kDescRadius100Below))) {
    radius = "100.00";
  } else if (n >= TextToInt(ReadDescNumber(settings, kDescRadius150From)) &&
             n <= TextToInt(ReadDescNumber(settings, kDescRadius150To))) {
    radius = "150.00";
  } else if (n >= TextToInt(ReadDescNumber(settings, kDescRadius200From)) &&
             n <= TextToInt(ReadDescNumber(settings, kDescRadius200To))) {
    radius = "200.00";
  } else if (n >= TextToInt(ReadDescNumber(settings, kDescRadius300From))) {
    radius = "300.00";
  }
}

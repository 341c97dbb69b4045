#include "host_api/decimal_text.h"
#include "route/number_text.h"
#include "route/route_item.h"
#include "win/profile.h"

using qor::route::FormatFixed;
using qor::route::TextToDouble;
using qor::route::TextToInt;

namespace {

// A number of section [DESC] of the settings file (at most 119 characters), or its default when there is no file or
// the value is no number a drawing can hold ("inf", "abc": host_api/decimal_text.h).
std::string ReadDesc(const std::string& settingsPath, const char* key, const char* defaultText) {
  if (settingsPath.empty()) return defaultText;
  char buffer[120] = {};
  GetPrivateProfileStringA("DESC", key, defaultText, buffer, sizeof buffer, settingsPath.c_str());
  return StoredNumberText(buffer, defaultText);
}

}  // namespace

void RouteItem::BendRadius(const std::string& size, std::string& radius) const {
  const std::string& settings = Context->SettingsPath;
  if (!IsRectangular()) {
    const double factor = TextToDouble(ReadDesc(settings, "ZLEVEL_RADIUS", "1.0"));
    radius = FormatFixed(TextToDouble(size) * factor, 1);
    return;
  }
  const std::int32_t n = TextToInt(size);
  if (n < TextToInt(ReadDesc(settings, "RADIUS100", "280.0"))) {
    radius = "100.00";
  } else if (n >= TextToInt(ReadDesc(settings, "RADIUS150A", "280.0")) &&
             n <= TextToInt(ReadDesc(settings, "RADIUS150B", "710.0"))) {
    radius = "150.00";
  } else if (n >= TextToInt(ReadDesc(settings, "RADIUS200A", "800.0")) &&
             n <= TextToInt(ReadDesc(settings, "RADIUS200B", "1150.0"))) {
    radius = "200.00";
  } else if (n >= TextToInt(ReadDesc(settings, "RADIUS300", "1250.0"))) {
    radius = "300.00";
  }
}

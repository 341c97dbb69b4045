#include "info/setting_number.h"

#include <cmath>

#include "host_api/number_text.h"
#include "info/item_data.h"
#include "info/texts.h"
#include "info/typed_number.h"

bool IsSettingNumber(std::string_view text) { return ReadTypedNumber(text).has_value(); }

std::string SettingNumberText(const char* section, const char* key, const char* fallback, const std::string& file,
                              std::size_t size) {
  // Read with room for one character more: a text that fills it was longer than the reader takes, and cut it
  // would be another number.
  std::string text = ReadSetting(section, key, fallback, file, size + 1);
  return text.size() < size && IsSettingNumber(text) ? text : std::string(fallback);
}

double SettingNumber(const char* section, const char* key, const char* fallback, const std::string& file,
                     SettingDecimals decimals, std::size_t size) {
  const std::string text = SettingNumberText(section, key, fallback, file, size);
  const double value = decimals == SettingDecimals::kCommaOrPoint ? ParseNumber(text.c_str())
                                                                   : qor::TextToDouble(text.substr(0, text.find(',')));
  return std::isfinite(value) ? value : 0.0;
}

#include "info/setting_number.h"

#include <cmath>

#include "host_api/decimal_text.h"
#include "host_api/number_text.h"
#include "info/item_data.h"
#include "info/texts.h"

std::string SettingNumberText(const char* section, const char* key, const char* fallback, const std::string& file,
                              std::size_t size) {
  // Read with room for one character more: a text that fills it was longer than the reader takes, and cut it
  // would be another number.
  return StoredNumberText(ReadSetting(section, key, fallback, file, size + 1), fallback, size - 1);
}

double SettingNumber(const char* section, const char* key, const char* fallback, const std::string& file,
                     SettingDecimals decimals, std::size_t size) {
  const std::string text = SettingNumberText(section, key, fallback, file, size);
  const double value = decimals == SettingDecimals::kCommaOrPoint ? ParseNumber(text.c_str())
                                                                   : qor::TextToDouble(text.substr(0, text.find(',')));
  return std::isfinite(value) ? value : 0.0;
}

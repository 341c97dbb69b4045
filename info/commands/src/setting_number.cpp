#include "info/setting_number.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "host_api/decimal_text.h"
#include "host_api/number_text.h"
#include "host_api/outside_sources.h"
#include "info/item_data.h"
#include "info/item_number.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/texts.h"

namespace {

constexpr UINT kBeyondDrawing = 114;
constexpr UINT kNoNumber = 127;
constexpr UINT kLongerThanRead = 128;
constexpr UINT kNoWholeNumber = 131;
constexpr UINT kOutsideBounds = 281;

// The number of a setting's text, the reader's way; finite.
double NumberOf(const std::string& text, SettingDecimals decimals) {
  const double value = decimals == SettingDecimals::kCommaOrPoint ? ParseNumber(text.c_str())
                                                                   : qor::TextToDouble(text.substr(0, text.find(',')));
  return std::isfinite(value) ? value : 0.0;
}

// Tells the user that the setting's stored `value` is not taken (the message's %s names the setting, its section,
// the file by its name and the value), owned by the running command's window.
void TellSetting(UINT message, const char* section, const char* key, const std::string& value,
                 const std::string& file, const std::string& why = "") {
  // The file by its name, after the folders of its path (either separator).
  const std::string name = file.substr(file.find_last_of("/\\") + 1);
  const std::string setting = std::string(key) + "=" + value + " [" + section + "] " + name + why;
  const std::string text = FormatMessageArg(static_cast<const char*>(ResourceText(message)), setting.c_str(), 1023);
  ShowMessage(theModuleContext.ownerWindow, text.c_str(), nullptr, 1);
}

// The whole number the text is, blanks around it aside: an optional sign and decimal digits within an int's range.
std::optional<int> WholeNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // from_chars takes a minus sign only: a plus is taken here, once and before the digits.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string SettingNumberText(const char* section, const char* key, const char* fallback, const std::string& file,
                              std::size_t size) {
  // Read with room for one character more: a text that fills it was longer than the reader takes, and cut it
  // would be another number.
  return StoredNumberText(ReadSetting(section, key, fallback, file, size + 1), fallback, size - 1);
}

double SettingNumber(const char* section, const char* key, const char* fallback, const std::string& file,
                     SettingDecimals decimals, std::size_t size) {
  return NumberOf(SettingNumberText(section, key, fallback, file, size), decimals);
}

double DrawnSetting(const qor::OutsideValue& value, const std::string& file, double metresPerUnit) {
  const qor::OutsideReading read = qor::ReadSettingValue(value, file, metresPerUnit);
  if (read.outside()) {
    const std::string section(value.place);
    const std::string key(value.name);
    const auto tell = [&](UINT message, const std::string& text, const std::string& why = "") {
      TellSetting(message, section.c_str(), key.c_str(), text, file, why);
    };
    if (read.given.size() > value.longest) {
      tell(kLongerThanRead, read.given.substr(0, 20) + "...");
    } else if (!ReadTypedNumber(read.given)) {
      tell(kNoNumber, read.given);
    } else if (read.beyondDrawing) {
      tell(kBeyondDrawing, read.given);
    } else {
      tell(kOutsideBounds, read.given, " is not " + read.Domain());
    }
  }
  return read.number;
}

std::string TextSetting(const qor::OutsideValue& value, const std::string& file) {
  const qor::OutsideReading read = qor::ReadSettingValue(value, file);
  if (read.outside()) {
    const std::string section(value.place);
    const std::string key(value.name);
    if (read.given.size() > value.longest) {
      TellSetting(kLongerThanRead, section.c_str(), key.c_str(), read.given.substr(0, 20) + "...", file);
    } else {
      TellSetting(kOutsideBounds, section.c_str(), key.c_str(), read.given, file, " is not " + read.Domain());
    }
  }
  return read.text;
}

double SheetMillimetreMetres() { return theModuleContext.scale * 0.001; }

int WholeSetting(const char* section, const char* key, int fallback, const std::string& file) {
  const std::string stored = ReadSetting(section, key, "", file, 256);
  if (stored.find_first_not_of(" \t\r\n") == std::string::npos) return fallback;
  if (const std::optional<int> value = WholeNumber(stored)) return *value;
  TellSetting(kNoWholeNumber, section, key, stored.size() > 20 ? stored.substr(0, 20) + "..." : stored, file);
  return fallback;
}

#include "cut/settings_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host_api/number_text.h"
#include "info/module_context.h"
#include "win/profile.h"

std::string SettingsFile::Text(const char* section, const char* key, const char* defaultText, int size) const {
  std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
  GetPrivateProfileStringA(section, key, defaultText, buffer.data(), static_cast<DWORD>(size), path_.c_str());
  return buffer.data();
}

int SettingsFile::Int(const char* section, const char* key, int defaultValue) const {
  return qor::TextToInt(Text(section, key, std::to_string(defaultValue).c_str()));
}

bool SettingsFile::Write(const char* section, const char* key, const std::string& value) const {
  return WritePrivateProfileStringA(section, key, value.c_str(), path_.c_str()) != FALSE;
}

SettingsFile QorIni() { return SettingsFile(theModuleContext.iniPath); }
SettingsFile QorSetDat() { return SettingsFile(theModuleContext.setPath); }

double AtofNumber(const std::string& text) { return qor::TextToDouble(text.substr(0, text.find(','))); }

namespace {

// The precision of "%f" (6) or "%.<digit>f"; -1 for any other format.
int FixedPrecision(const char* format) {
  if (format[0] != '%') return -1;
  if (format[1] == 'f' && format[2] == '\0') return 6;
  if (format[1] == '.' && format[2] >= '0' && format[2] <= '9' && format[3] == 'f' && format[4] == '\0') {
    return format[2] - '0';
  }
  return -1;
}

}  // namespace

// The profile writes and lists tens of thousands of numbers; the plain fixed formats of a finite value are written
// by std::to_chars, which gives printf's digits (both round the exact binary value to nearest, ties to even) for a
// fraction of its cost. Any other format, and a text that would not fit, goes through snprintf as before.
std::string FormattedNumber(const char* format, double value) {
  char text[64];
  if (const int precision = FixedPrecision(format); precision >= 0 && std::isfinite(value)) {
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, precision);
    if (error == std::errc{}) return std::string(text, end);
  }
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string OneDecimal(double value) { return FormattedNumber("%.1f", value); }

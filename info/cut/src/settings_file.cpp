#include "cut/settings_file.h"

#include <cstdio>
#include <vector>

#include "info/module_context.h"
#include "scene/number_text.h"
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

std::string FormattedNumber(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string OneDecimal(double value) { return FormattedNumber("%.1f", value); }

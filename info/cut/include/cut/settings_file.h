// Reading and writing the module's settings files ("QOR.INI", "QOR_SET.DAT") by section and key, as the settings
// and cut windows do: values read into buffers of a fixed size (120 characters unless said), numbers read as the C
// library's atoi and atof read them.
#pragma once

#include <string>

class SettingsFile {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}

  // The value, or the default when the key is missing; at most size - 1 characters.
  std::string Text(const char* section, const char* key, const char* defaultText, int size = 120) const;
  // The value's leading integer (atoi); the default when the key is missing.
  int Int(const char* section, const char* key, int defaultValue) const;
  [[nodiscard]] bool Write(const char* section, const char* key, const std::string& value) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The module's "QOR.INI" and "QOR_SET.DAT" (paths of the module context).
SettingsFile QorIni();
SettingsFile QorSetDat();

// The leading number of the text as C's atof reads it: a comma ends the number.
double AtofNumber(const std::string& text);
// The value in a format of one double ("%.3f").
std::string FormattedNumber(const char* format, double value);
// "%.1f" of the value.
std::string OneDecimal(double value);

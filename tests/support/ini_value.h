// The raw value of an INI key, for the tests of the settings stores and of the controls that keep settings.
#pragma once

#include <string>

#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace qor::test {

// The raw value of an INI key as the private-profile reader gives it, or "<none>" when it is missing.
inline std::string IniValue(const std::string& file, const char* section, const char* key) {
  char buffer[70000];
  DWORD length = GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof buffer, file.c_str());
  return std::string(buffer, length);
}

}  // namespace qor::test

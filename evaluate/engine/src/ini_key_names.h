// The key names of an INI section, for lists kept there as numbered names (see host_api/numbered_names.h).
#pragma once

#include <string>
#include <vector>

namespace qor::evaluate {

// The key names of an INI section (blanks around them trimmed); empty when the file or section is missing.
std::vector<std::string> IniKeyNames(const char* file, const char* section);

}  // namespace qor::evaluate

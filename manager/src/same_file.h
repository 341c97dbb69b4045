// Whether two names reach one file: through another spelling of the name, a link or a symbolic link, as the file
// system tells (its volume and file index), not by comparing the names.
#pragma once

#include <string>

namespace qor::manager {

// True when both names open and reach the same file; false when either does not open.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace qor::manager

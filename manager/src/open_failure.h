// Why a database file did not open, in words for the standard error: what the file layer can tell of the file
// (missing, a folder, unreadable, empty), else what is left (the database library refused it).
#pragma once

#include <string>

namespace qor::manager {

// The reason the library refused the file at `path`, as a phrase ("there is no such file").
std::string WhyNotOpened(const std::string& path);

// Whether the file is there and this user may not read it (no read permission for the user).
bool MayNotBeRead(const std::string& path);

}  // namespace qor::manager

// Operating-system errors as the file functions report them (private to the platform library).
#pragma once

#include <string>

#include "win/types.h"

namespace qor::win::kernel {

// The last-error code for an errno value from a call on `hostPath`: a missing name is ERROR_FILE_NOT_FOUND when
// its folder exists and ERROR_PATH_NOT_FOUND when a folder on the way is missing.
DWORD FileErrorOf(int err, const std::string& hostPath);

// Sets the last error from errno (as FileErrorOf) and returns FALSE.
BOOL FailWithErrno(const std::string& hostPath);

}  // namespace qor::win::kernel

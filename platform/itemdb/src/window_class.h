// Whether a handle names a live window of a given window class (compared without case, as class names are).
#pragma once

#include "win/types.h"

namespace qor::itemdb {

bool IsWindowOfClass(HWND window, const char* className);

}  // namespace qor::itemdb

// The manager's registry key under HKEY_CURRENT_USER, whose path is string IDS_MANAGER_KEY of the resource library:
// the manager keeps "UserCode", "Settings", "FramePos" and "ListMode" there.
#pragma once

#include "win/registry.h"

namespace qor::manager {

// Opens the key as asked; null when it is not there (it is not created).
HKEY OpenManagerKey(REGSAM access);
// Creates the key when missing and opens it for writing; null on failure.
HKEY CreateManagerKey();
// Reads a value of exactly `size` bytes into `data`; false for a missing value or one of another size.
bool ReadExactValue(HKEY key, const char* name, void* data, DWORD size);

}  // namespace qor::manager

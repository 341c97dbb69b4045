// The manager's registry key under HKEY_CURRENT_USER, whose path is string IDS_MANAGER_KEY of the resource library:
// the manager keeps "UserCode", "Settings", "FramePos", "ListMode", "PropsPos" and "ProductDlgPos" there.
#pragma once

#include "win/registry.h"

namespace qor::manager {

// Opens the key as asked; null when it is not there (it is not created).
HKEY OpenManagerKey(REGSAM access);
// Creates the key when missing and opens it for writing; null on failure.
HKEY CreateManagerKey();
// Reads a value of exactly `size` bytes into `data`; false for a missing value or one of another size.
bool ReadExactValue(HKEY key, const char* name, void* data, DWORD size);
// Writes a value of the key, made when missing; whether it was written (inside a settings batch: gathered, its
// writing told by the batch's commit).
[[nodiscard]] bool WriteManagerValue(const char* name, DWORD type, const void* data, DWORD size);

}  // namespace qor::manager

// Why a database file did not open (see open_failure.h).
#include "open_failure.h"

#include "win/file.h"
#include "win/file_system.h"

namespace qor::manager {

// Each test runs only once the one before it has passed, so the last phrase is reached only by a
// path that exists, is no folder and opens for reading.
std::string WhyNotOpened(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // The error code is taken at once, because a later API call may replace it.
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "there is no such file";
    return "the file cannot be reached";
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "it is a folder, not a file";
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "the file cannot be read";
  DWORD high = 0;
  const DWORD low = ::GetFileSize(file, &high);
  ::CloseHandle(file);
  // The size comes in two halves: a file of exactly 4 GiB has a low half of 0 and a high half of
  // 1, so both must be 0 for an empty file.
  if (low == 0 && high == 0) return "the file is empty (0 bytes)";
  return "it is not an item database, it is damaged, or it needs a password the manager does not have";
}

// A missing path and a folder answer false before the open, since opening a folder this way is
// also refused with ERROR_ACCESS_DENIED.
bool MayNotBeRead(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return false;
  }
  // Any other failure, such as a sharing violation, answers false.
  return ::GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace qor::manager

// What the file functions report about a file: attributes, size and times (private to the platform library).
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

namespace qor::win::kernel {

struct FileStat {
  DWORD attributes = 0;
  std::uint64_t size = 0;
  // The birth time where the file system records it, else the last write time.
  FILETIME creation{};
  FILETIME lastAccess{};
  FILETIME lastWrite{};
  // Which file it is: the device holding it and its number there (the same file through any name or link).
  std::uint32_t volume = 0;  // the device: its major number in the upper 12 bits, its minor in the lower 20
  std::uint64_t index = 0;
  DWORD links = 0;
};

// Of an open descriptor, or of a host path (symbolic links followed). False with errno set on failure.
bool StatDescriptor(int fd, FileStat* out);
bool StatPath(const std::string& hostPath, FileStat* out);

// The read-only attribute: nobody may write the file (no write permission bit). Directories are never
// read-only.
bool IsReadOnlyMode(unsigned mode);

}  // namespace qor::win::kernel

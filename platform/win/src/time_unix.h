// File times to and from the operating system's time stamps (private to the platform library).
#pragma once

#include <cstdint>
#include <ctime>

#include "win/types.h"

namespace qor::win::kernel {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01, both UTC.
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000;

inline std::uint64_t FileTimeTicks(const FILETIME& t) {
  return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
inline FILETIME FileTimeOfTicks(std::uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// A time stamp before 1601 becomes 0.
FILETIME FileTimeFromUnix(const timespec& t);
timespec UnixFromFileTime(const FILETIME& t);

}  // namespace qor::win::kernel

/*
 * Converts between timespec, counted from 1970, and FILETIME, counted from 1601, by shifting the
 * origin in signed 100-nanosecond units.
 */
#include "time_unix.h"

namespace qor::win::kernel {

FILETIME FileTimeFromUnix(const timespec& t) {
  std::int64_t ticks = static_cast<std::int64_t>(t.tv_sec) * 10000000 + t.tv_nsec / 100 + kUnixEpochInFileTime;
  return FileTimeOfTicks(ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks));
}

timespec UnixFromFileTime(const FILETIME& t) {
  // Signed arithmetic: a time before 1970 gives negative seconds with a non-negative fraction.
  std::int64_t sinceEpoch = static_cast<std::int64_t>(FileTimeTicks(t) & 0x7FFFFFFFFFFFFFFFull) - kUnixEpochInFileTime;
  std::int64_t seconds = sinceEpoch / 10000000;
  std::int64_t rest = sinceEpoch % 10000000;
  // Division truncates toward zero: -1 tick gives 0 seconds, rest -1, corrected here to -1 second
  // and 9999999 ticks.
  if (rest < 0) {
    rest += 10000000;
    --seconds;
  }
  timespec out{};
  out.tv_sec = static_cast<time_t>(seconds);
  out.tv_nsec = static_cast<long>(rest * 100);
  return out;
}

}  // namespace qor::win::kernel

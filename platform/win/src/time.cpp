/*
 * Converts between FILETIME, SYSTEMTIME and the host's clocks. A file time is handled as one
 * 64-bit count of 100-nanosecond intervals since 1601. The calendar conversions work on
 * std::chrono day counts and know no time zone; the zone enters only through the C library, which
 * the local-time functions have read TZ again on each call. A conversion that refuses its input
 * sets ERROR_INVALID_PARAMETER, returns FALSE and leaves the output as it was.
 */
#include "win/time.h"

#include <chrono>
#include <cstdint>
#include <ctime>

#include "time_unix.h"

namespace {

using qor::win::kernel::FileTimeOfTicks;
using qor::win::kernel::FileTimeTicks;

constexpr std::uint64_t kTicksPerMillisecond = 10000;
constexpr std::uint64_t kTicksPerDay = 864000000000ull;
// A larger count would turn negative in the signed arithmetic below.
constexpr std::uint64_t kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kDaysTo1970 = 134774;

// The offset of local time from UTC now, in 100-nanosecond intervals.
std::int64_t LocalBiasTicks() {
  ::tzset();  // a change of TZ takes effect at once
  // The offset in force at this moment is used, whatever date the file time to be converted holds.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_gmtoff is in seconds, positive east of UTC: one hour east gives 3600 * 10000000 =
  // 36000000000.
  return static_cast<std::int64_t>(local.tm_gmtoff) * 10000000;
}

// A result before 1601 is refused, not clamped. `from` and `to` may be the same object, since
// `*to` is written last.
bool ShiftFileTime(const FILETIME* from, FILETIME* to, std::int64_t shift) {
  if (from == nullptr || to == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::int64_t ticks = static_cast<std::int64_t>(FileTimeTicks(*from) & kLargestFileTime);
  if (FileTimeTicks(*from) > kLargestFileTime || ticks + shift < 0 ||
      (shift > 0 && ticks > static_cast<std::int64_t>(kLargestFileTime) - shift)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *to = FileTimeOfTicks(static_cast<std::uint64_t>(ticks + shift));
  return true;
}

}  // namespace

LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
  std::uint64_t a = FileTimeTicks(*first);
  std::uint64_t b = FileTimeTicks(*second);
  // The comparison is unsigned, so a count with its top bit set sorts after the valid ones.
  // Neither pointer may be null.
  return a < b ? -1 : (a > b ? 1 : 0);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (fileTime == nullptr || systemTime == nullptr || FileTimeTicks(*fileTime) > kLargestFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::uint64_t ticks = FileTimeTicks(*fileTime);
  // Whole days and the rest are split before the origin moves: 116444736000000000 ticks are 134774
  // days and 0 ticks, which is day 0 of std::chrono, 1970-01-01.
  std::uint64_t days = ticks / kTicksPerDay;
  std::uint64_t inDay = ticks % kTicksPerDay;
  std::chrono::sys_days date{std::chrono::days{static_cast<std::int64_t>(days) - kDaysTo1970}};
  std::chrono::year_month_day ymd{date};
  systemTime->wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
  systemTime->wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
  systemTime->wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
  // c_encoding counts from Sunday = 0, as wDayOfWeek does.
  systemTime->wDayOfWeek = static_cast<WORD>(std::chrono::weekday{date}.c_encoding());
  // What is finer than a millisecond is dropped. For 45296789 ms the lines below give 789 ms, 56
  // s, 34 min and 12 h.
  std::uint64_t ms = inDay / kTicksPerMillisecond;
  systemTime->wMilliseconds = static_cast<WORD>(ms % 1000);
  systemTime->wSecond = static_cast<WORD>(ms / 1000 % 60);
  systemTime->wMinute = static_cast<WORD>(ms / 60000 % 60);
  systemTime->wHour = static_cast<WORD>(ms / 3600000);
  return TRUE;
}

// wDayOfWeek is not read, so a wrong weekday does no harm.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME fileTime) {
  if (st == nullptr || fileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::chrono::year_month_day ymd{std::chrono::year{st->wYear}, std::chrono::month{st->wMonth},
                                  std::chrono::day{st->wDay}};
  // The year is tested on the WORD itself because std::chrono::year need not hold larger values.
  // ymd.ok() refuses days the month lacks, such as 30 February.
  if (st->wYear < 1601 || st->wYear > 30827 || !ymd.ok() || st->wHour > 23 || st->wMinute > 59 ||
      st->wSecond > 59 || st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Not negative, since years before 1601 were refused; the cast to unsigned below relies on that.
  std::int64_t days = std::chrono::sys_days{ymd}.time_since_epoch().count() + kDaysTo1970;
  std::uint64_t ms = ((static_cast<std::uint64_t>(st->wHour) * 60 + st->wMinute) * 60 + st->wSecond) * 1000 +
                     st->wMilliseconds;
  *fileTime = FileTimeOfTicks(static_cast<std::uint64_t>(days) * kTicksPerDay + ms * kTicksPerMillisecond);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  return ShiftFileTime(fileTime, localFileTime, LocalBiasTicks()) ? TRUE : FALSE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  return ShiftFileTime(localFileTime, fileTime, -LocalBiasTicks()) ? TRUE : FALSE;
}

void GetSystemTime(LPSYSTEMTIME systemTime) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  FILETIME fileTime = qor::win::kernel::FileTimeFromUnix(now);
  FileTimeToSystemTime(&fileTime, systemTime);
}

void GetLocalTime(LPSYSTEMTIME systemTime) {
  // One reading of the clock supplies both the seconds and the milliseconds, so they belong to the
  // same instant.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  ::tzset();
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  systemTime->wYear = static_cast<WORD>(local.tm_year + 1900);
  systemTime->wMonth = static_cast<WORD>(local.tm_mon + 1);
  systemTime->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  systemTime->wDay = static_cast<WORD>(local.tm_mday);
  systemTime->wHour = static_cast<WORD>(local.tm_hour);
  systemTime->wMinute = static_cast<WORD>(local.tm_min);
  // A leap second is shown as the last second of its minute.
  systemTime->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  systemTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

DWORD GetTickCount() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  // The count wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction of two counts still
  // gives the right interval across one wrap.
  return static_cast<DWORD>(ms & 0xFFFFFFFFu);
}

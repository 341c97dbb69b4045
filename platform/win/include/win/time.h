// System time, local time, the tick count and the conversions between FILETIME and SYSTEMTIME.
//
// A FILETIME counts 100-nanosecond intervals since 1601-01-01 00:00 UTC. A SYSTEMTIME is a calendar date and time
// (wDayOfWeek 0 is Sunday) in UTC or, for the local variants, in the local time zone of the TZ environment
// variable.
//
// Local file times use the time zone's offset in effect now, not the one in effect at the converted date, as the
// documentation of FileTimeToLocalFileTime states; the two conversions are therefore exact inverses.
//
// Not done: time zone information functions, GetTickCount64, GetSystemTimeAsFileTime, SetSystemTime.
#pragma once

#include "win/types.h"

// -1, 0 or 1 as the first time is earlier than, equal to or later than the second.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);

// Fails with ERROR_INVALID_PARAMETER for times beyond 0x7FFFFFFFFFFFFFFF.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// wDayOfWeek is ignored. Fails with ERROR_INVALID_PARAMETER for a field out of range (years 1601..30827, a day
// the month does not have, hours 0..23, minutes and seconds 0..59, milliseconds 0..999).
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);

void GetSystemTime(LPSYSTEMTIME systemTime);
void GetLocalTime(LPSYSTEMTIME systemTime);

// Milliseconds of a monotonic clock, wrapping to 0 after 2^32 - 1; only differences are meaningful.
DWORD GetTickCount();

// Variant times (DATE) to and from SYSTEMTIME.
#include <cmath>
#include <cstdio>

#include "win/ole.h"

namespace {

constexpr long long kSecondsPerDay = 86400;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (year, month 1..12, day 1..31), counting
// through 400-year eras of 146097 days whose years start on 1 March, so that the leap day ends a year.
constexpr long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  long long year;
  unsigned month;
  unsigned day;
};

// The inverse of DaysFromCivil.
constexpr CivilDate CivilFromDays(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const unsigned month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Day 0 of a variant time.
constexpr long long kEpoch = DaysFromCivil(1899, 12, 30);
constexpr long long kFirstDay = DaysFromCivil(100, 1, 1) - kEpoch;
constexpr long long kLastDay = DaysFromCivil(9999, 12, 31) - kEpoch;
static_assert(kFirstDay == -657434 && kLastDay == 2958465);
static_assert(CivilFromDays(DaysFromCivil(2000, 2, 29)).day == 29);

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

INT VariantTimeToSystemTime(DATE time, LPSYSTEMTIME systemTime) {
  if (systemTime == nullptr || !std::isfinite(time)) return FALSE;
  const double whole = std::trunc(time);
  if (whole < static_cast<double>(kFirstDay) || whole > static_cast<double>(kLastDay)) return FALSE;
  long long day = static_cast<long long>(whole);
  // The time of day counts forward from midnight whatever the sign of the day. It is taken to the nearest
  // millisecond first, which absorbs the representation error of the fraction, then to the nearest second.
  const long long milliseconds = std::llround(std::fabs(time - whole) * kSecondsPerDay * 1000.0);
  long long seconds = (milliseconds + 500) / 1000;
  if (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    ++day;
  }
  if (day > kLastDay) return FALSE;

  const long long days = day + kEpoch;
  const CivilDate date = CivilFromDays(days);
  // 1970-01-01 was a Thursday (4, counting from Sunday 0).
  const long long weekday = ((days % 7) + 7 + 4) % 7;
  systemTime->wYear = static_cast<WORD>(date.year);
  systemTime->wMonth = static_cast<WORD>(date.month);
  systemTime->wDayOfWeek = static_cast<WORD>(weekday);
  systemTime->wDay = static_cast<WORD>(date.day);
  systemTime->wHour = static_cast<WORD>(seconds / 3600);
  systemTime->wMinute = static_cast<WORD>(seconds / 60 % 60);
  systemTime->wSecond = static_cast<WORD>(seconds % 60);
  systemTime->wMilliseconds = 0;
  return TRUE;
}

INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DATE* time) {
  if (systemTime == nullptr || time == nullptr) return FALSE;
  const SYSTEMTIME& st = *systemTime;
  if (st.wYear < 100 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
      st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59) {
    return FALSE;
  }
  const long long day = DaysFromCivil(st.wYear, st.wMonth, st.wDay) - kEpoch;
  const double timeOfDay = static_cast<double>(st.wHour * 3600 + st.wMinute * 60 + st.wSecond) / kSecondsPerDay;
  // Before the epoch the time of day is still counted forward, away from zero.
  *time = day >= 0 ? static_cast<double>(day) + timeOfDay : static_cast<double>(day) - timeOfDay;
  return TRUE;
}

HRESULT VarBstrFromDate(DATE date, LCID /*lcid*/, ULONG /*flags*/, BSTR* out) {
  SYSTEMTIME st{};
  if (out == nullptr || !VariantTimeToSystemTime(date, &st)) return E_INVALIDARG;
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%04u-%02u-%02u", st.wYear, st.wMonth, st.wDay);
  OLECHAR wide[16];
  for (int i = 0; i < length; ++i) wide[i] = static_cast<OLECHAR>(text[i]);
  BSTR result = SysAllocStringLen(wide, static_cast<UINT>(length));
  if (result == nullptr) return E_OUTOFMEMORY;
  *out = result;
  return S_OK;
}

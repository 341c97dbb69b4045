/*
 * Turns a local time into a day number with the time of day as its fraction, then moves it on by a
 * multiple of a fixed step and keeps the digits as a text.
 */
#include "route/creation_stamp.h"

#include "route/number_text.h"

namespace {

// Days from 1 January 1970 to the date of the proleptic Gregorian calendar (Howard Hinnant's days_from_civil).
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day at
  // the year's end.
  year -= month <= 2;
  // The shift by 399 makes the division round down for negative years too: year -1 falls in era
  // -1, not 0.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

}  // namespace

double OleDateOf(const std::tm& localTime) {
  // Day 0 is 30 December 1899, so 1 January 1900 gives 2.
  const long long days = DaysFromCivil(localTime.tm_year + 1900LL, static_cast<unsigned>(localTime.tm_mon + 1),
                                       static_cast<unsigned>(localTime.tm_mday)) -
                         DaysFromCivil(1899, 12, 30);
  const int seconds = localTime.tm_hour * 3600 + localTime.tm_min * 60 + localTime.tm_sec;
  return static_cast<double>(days) + seconds / 86400.0;
}

std::string CreationStampText(const std::tm& localTime, int step) {
  std::string digits;
  for (char c : qor::route::FormatFixed(OleDateOf(localTime) + step * kStampStepDays, 10)) {
    // Only the decimal point's place is lost, the ten decimals stay: 45000.5 becomes
    // 450005000000000.
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

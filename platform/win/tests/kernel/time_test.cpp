/*
 * Checks conversions between 64-bit file times, broken-down system times and local times, and then
 * the clocks. File times count 100-nanosecond ticks from the start of 1601, so 10000 make a
 * millisecond and 10000000 a second. Two helpers pack and unpack the halves, which lets
 * expectations be written as plain tick arithmetic. Local time tests run in a fixture that fixes
 * the zone at two hours east and restores the environment afterwards.
 */
#include "win/time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Splits the count into its 32-bit halves: 0x100000001 becomes low 1 and high 1. The function
// below reverses it.
FILETIME Ticks(std::uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}
std::uint64_t TicksOf(const FILETIME& t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// One instant in both forms. The ticks must be a whole number of milliseconds, because converting
// back is expected to give exactly the same count.
struct KnownTime {
  const char* what;
  std::uint64_t ticks;
  // The day of the week comes before the day of the month, and Sunday is 0. {2000, 1, 6, 1, ...}
  // is therefore Saturday, 1 January 2000.
  SYSTEMTIME time;  // year, month, day of week, day, hour, minute, second, millisecond
};

// In the leap day row, 59 days after 1 January 2000 is 29 February (31 + 28 days lead up to it),
// and 7890000 ticks are 789 milliseconds. The last row subtracts the remainder modulo 10000 to
// land on a whole millisecond.
const KnownTime kKnownTimes[] = {
    {"the first instant, a Monday", 0, {1601, 1, 1, 1, 0, 0, 0, 0}},
    {"the Unix epoch, a Thursday", 116444736000000000ull, {1970, 1, 4, 1, 0, 0, 0, 0}},
    {"the year 2000, a Saturday", 125911584000000000ull, {2000, 1, 6, 1, 0, 0, 0, 0}},
    {"the last millisecond of 1999", 125911584000000000ull - 10000, {1999, 12, 5, 31, 23, 59, 59, 999}},
    {"a leap day", 125911584000000000ull + (59ull * 86400 + 12 * 3600 + 34 * 60 + 56) * 10000000 + 7890000,
     {2000, 2, 2, 29, 12, 34, 56, 789}},
    {"the largest time", 0x7FFFFFFFFFFFFFFFull - 0x7FFFFFFFFFFFFFFFull % 10000, {30828, 9, 4, 14, 2, 48, 5, 477}},
};

TEST(FileTimeConversion, KnownValuesBothWays) {
  for (const KnownTime& known : kKnownTimes) {
    FILETIME fileTime = Ticks(known.ticks);
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &st)) << known.what;
    EXPECT_EQ(st.wYear, known.time.wYear) << known.what;
    EXPECT_EQ(st.wMonth, known.time.wMonth) << known.what;
    EXPECT_EQ(st.wDayOfWeek, known.time.wDayOfWeek) << known.what;
    EXPECT_EQ(st.wDay, known.time.wDay) << known.what;
    EXPECT_EQ(st.wHour, known.time.wHour) << known.what;
    EXPECT_EQ(st.wMinute, known.time.wMinute) << known.what;
    EXPECT_EQ(st.wSecond, known.time.wSecond) << known.what;
    EXPECT_EQ(st.wMilliseconds, known.time.wMilliseconds) << known.what;

    // Only the last row, in 30828, is skipped; it is checked in one direction.
    if (known.time.wYear > 30827) continue;  // beyond what SystemTimeToFileTime accepts
    FILETIME back{};
    SYSTEMTIME given = known.time;
    // None of the rows that get here falls on a Wednesday, so the value is wrong for each and
    // would show if it were used.
    given.wDayOfWeek = 3;  // ignored
    ASSERT_TRUE(SystemTimeToFileTime(&given, &back)) << known.what;
    EXPECT_EQ(TicksOf(back), known.ticks) << known.what;
  }
}

TEST(FileTimeConversion, SubMillisecondsAreDroppedToSystemTime) {
  // 9999 ticks are 0.9999 milliseconds: rounding would give 1, dropping the rest gives 0.
  FILETIME fileTime = Ticks(125911584000000000ull + 9999);
  SYSTEMTIME st{};
  ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &st));
  EXPECT_EQ(st.wMilliseconds, 0);
}

TEST(FileTimeConversion, OutOfRangeIsRefused) {
  // One more than 0x7FFFFFFFFFFFFFFF, the first count with the top bit set.
  FILETIME tooLarge = Ticks(0x8000000000000000ull);
  SYSTEMTIME st{};
  EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // Each row breaks a single limit, so a refusal can be traced to that field. 1900 is divisible by
  // 100 but not by 400, so it has no 29 February.
  struct Row {
    const char* what;
    SYSTEMTIME time;
  } rows[] = {
      {"a year before 1601", {1600, 12, 0, 31, 0, 0, 0, 0}},
      {"a year after 30827", {30828, 1, 0, 1, 0, 0, 0, 0}},
      {"month 0", {2000, 0, 0, 1, 0, 0, 0, 0}},
      {"month 13", {2000, 13, 0, 1, 0, 0, 0, 0}},
      {"day 0", {2000, 1, 0, 0, 0, 0, 0, 0}},
      {"the 31st of April", {2000, 4, 0, 31, 0, 0, 0, 0}},
      {"the 29th of February in 1900", {1900, 2, 0, 29, 0, 0, 0, 0}},
      {"hour 24", {2000, 1, 0, 1, 24, 0, 0, 0}},
      {"minute 60", {2000, 1, 0, 1, 0, 60, 0, 0}},
      {"second 60", {2000, 1, 0, 1, 0, 0, 60, 0}},
      {"millisecond 1000", {2000, 1, 0, 1, 0, 0, 0, 1000}},
  };
  for (const Row& row : rows) {
    FILETIME out = Ticks(42);
    // Cleared so that the error left by the previous row cannot satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&row.time, &out)) << row.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << row.what;
  }
}

TEST(FileTimeConversion, CompareOrdersByBothHalves) {
  struct Row {
    // The low half is written first, so {0, 1} is 4294967296 ticks, one more than {0xFFFFFFFF, 0}.
    FILETIME a;
    FILETIME b;
    LONG order;
  } rows[] = {
      {{0, 0}, {0, 0}, 0},
      {{1, 0}, {0, 0}, 1},
      {{0, 0}, {1, 0}, -1},
      {{0xFFFFFFFFu, 0}, {0, 1}, -1},  // the high half decides over the low one
      {{0, 2}, {0xFFFFFFFFu, 1}, 1},
      {{0, 0x80000000u}, {0, 1}, 1},   // unsigned throughout
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CompareFileTime(&row.a, &row.b), row.order) << row.a.dwHighDateTime << ":" << row.a.dwLowDateTime;
  }
}

// Puts the process in a fixed time zone for one test.
class FixedTimeZone : public ::testing::Test {
 protected:
  // POSIX zone strings count hours west of UTC as positive, hence the minus sign for a zone to the
  // east. The C library takes up the change when tzset is called.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_ = tz != nullptr;
    // Copied into a string, because the pointer from getenv may not survive the setenv that
    // follows.
    if (had_) saved_ = tz;
    ::setenv("TZ", "QOR-2", 1);  // two hours east of UTC, no daylight saving
    ::tzset();
  }
  void TearDown() override {
    if (had_) {
      ::setenv("TZ", saved_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Keeps an unset variable apart from one set to an empty string, so that TearDown restores the
  // right one.
  bool had_ = false;
  std::string saved_;
};

// 3600 seconds of 10000000 ticks each.
constexpr std::uint64_t kHour = 36000000000ull;

TEST_F(FixedTimeZone, LocalFileTimesAreShiftedByTheZone) {
  FILETIME utc = Ticks(125911584000000000ull);
  FILETIME local{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  EXPECT_EQ(TicksOf(local), 125911584000000000ull + 2 * kHour);
  FILETIME back{};
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
  EXPECT_EQ(TicksOf(back), TicksOf(utc));

  // A local time before the first instant cannot be made.
  FILETIME early = Ticks(kHour);
  // One hour after the first instant, less the two hours of the zone, would be a negative count.
  EXPECT_FALSE(LocalFileTimeToFileTime(&early, &back));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(FixedTimeZone, LocalAndSystemTimeDifferByTheZone) {
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  FILETIME utcTime;
  FILETIME localTime;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &utcTime));
  ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
  // The two readings are taken a moment apart; allow a minute either way.
  auto difference = static_cast<std::int64_t>(TicksOf(localTime) - TicksOf(utcTime));
  // The tolerance is 60 seconds in ticks. The expected difference is 72000000000.
  EXPECT_NEAR(static_cast<double>(difference), static_cast<double>(2 * kHour), 60.0 * 10000000);
}

TEST(SystemTime, AgreesWithTheOperatingSystemClock) {
  std::time_t before = std::time(nullptr);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  std::time_t after = std::time(nullptr);
  FILETIME fileTime;
  ASSERT_TRUE(SystemTimeToFileTime(&now, &fileTime));
  // Subtracts the ticks between 1601 and 1970 and divides by the ticks in a second, which gives
  // Unix seconds to compare with time().
  auto seconds = static_cast<std::int64_t>((TicksOf(fileTime) - 116444736000000000ull) / 10000000);
  // time() reads a coarse clock that may lag the precise one by a tick, so allow one second either side.
  EXPECT_GE(seconds, static_cast<std::int64_t>(before) - 1);
  EXPECT_LE(seconds, static_cast<std::int64_t>(after) + 1);
}

TEST(TickCount, NeverRunsBackwards) {
  DWORD previous = GetTickCount();
  for (int i = 0; i < 100000; ++i) {
    // From 0xFFFFFFFE to 3 the difference is 5, so a wrap passes. A step back by one gives
    // 0xFFFFFFFF and fails.
    DWORD now = GetTickCount();
    // Unsigned difference, as callers compute it across the wrap.
    ASSERT_LT(now - previous, 0x80000000u);
    previous = now;
  }
}

}  // namespace

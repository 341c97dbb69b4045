/*
 * Checks the OLE automation calls of the platform: conversion between variant times and calendar
 * times, dates as text, BSTR strings, task memory and safe arrays. The time conversions run mostly
 * from tables whose expected dates are written out, so the calls are compared with fixed calendar
 * facts. Where a call must refuse its input, the cases on dates fill the output beforehand and
 * check that it was left alone. Strings, memory blocks and arrays are released in the case that
 * made them, and an array only after its locks are undone.
 */
#include "win/ole.h"

#include "win/collation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace {


// ---- Variant times ---------------------------------------------------------------------------------------------

struct DateRow {
  // Becomes part of the generated test's name, so it must be unique in its table and use only
  // letters, digits and underscores.
  const char* name;
  // The whole part counts days from 1899-12-30 and the fraction is the time of day, counted
  // forward even on negative days. So -1.25 is day -1, 29 December, plus a quarter of a day:
  // 06:00, not 18:00 on the 28th.
  DATE value;
  WORD year, month, day, hour, minute, second;
  WORD dayOfWeek;  // Sunday 0
  // GoogleTest finds this friend by argument lookup and prints the row's name; without it a
  // failure would show the row's raw bytes.
  friend void PrintTo(const DateRow& row, std::ostream* os) { *os << row.name; }
};

// Dates whose variant time is exact, so they convert both ways.
const DateRow kExactDates[] = {
    {"epoch", 0.0, 1899, 12, 30, 0, 0, 0, 6},
    {"first_of_1900", 2.0, 1900, 1, 1, 0, 0, 0, 1},
    {"noon_first_of_1900", 2.5, 1900, 1, 1, 12, 0, 0, 1},
    {"six_second_of_1900", 3.25, 1900, 1, 2, 6, 0, 0, 2},
    {"leap_day_2000", 36585.0, 2000, 2, 29, 0, 0, 0, 2},
    {"millennium_evening", 36526.75, 2000, 1, 1, 18, 0, 0, 6},
    {"day_before_epoch_six", -1.25, 1899, 12, 29, 6, 0, 0, 5},
    {"day_before_epoch_noon", -1.5, 1899, 12, 29, 12, 0, 0, 5},
    {"two_days_before_epoch", -2.0, 1899, 12, 28, 0, 0, 0, 4},
    {"first_valid_day", -657434.0, 100, 1, 1, 0, 0, 0, 5},
    {"last_valid_day", 2958465.0, 9999, 12, 31, 0, 0, 0, 5},
    {"century_not_leap", 60.0, 1900, 2, 28, 0, 0, 0, 3},
    {"march_first_1900", 61.0, 1900, 3, 1, 0, 0, 0, 4},
};

// Two tests share each row, one for each direction. Rows 60 and 61 are 28 February and 1 March
// 1900, so the calendar here has no 29 February in that year.
class VariantTimeExact : public testing::TestWithParam<DateRow> {};

TEST_P(VariantTimeExact, ConvertsToTheSystemTime) {
  const DateRow& r = GetParam();
  SYSTEMTIME st;
  // Filled with a pattern so that a field the conversion forgets to write, such as the
  // milliseconds, cannot pass as zero.
  std::memset(&st, 0xAB, sizeof st);
  ASSERT_TRUE(VariantTimeToSystemTime(r.value, &st));
  EXPECT_EQ(st.wYear, r.year);
  EXPECT_EQ(st.wMonth, r.month);
  EXPECT_EQ(st.wDay, r.day);
  EXPECT_EQ(st.wHour, r.hour);
  EXPECT_EQ(st.wMinute, r.minute);
  EXPECT_EQ(st.wSecond, r.second);
  EXPECT_EQ(st.wMilliseconds, 0);
  EXPECT_EQ(st.wDayOfWeek, r.dayOfWeek);
}

TEST_P(VariantTimeExact, ConvertsFromTheSystemTime) {
  const DateRow& r = GetParam();
  // The weekday is the third member, between month and day. It is given as 0 for every row, which
  // is wrong for most of them and must not matter.
  SYSTEMTIME st{r.year, r.month, 0, r.day, r.hour, r.minute, r.second, 0};
  // A start value that no row expects; with 0 the epoch row would pass even if nothing were
  // written.
  DATE value = -999;
  ASSERT_TRUE(SystemTimeToVariantTime(&st, &value));
  EXPECT_DOUBLE_EQ(value, r.value);
}

INSTANTIATE_TEST_SUITE_P(Dates, VariantTimeExact, testing::ValuesIn(kExactDates),
                         [](const auto& info) { return std::string(info.param.name); });

// Times of day that need rounding to the second; the variant time is built from days and seconds.
struct RoundingRow {
  const char* name;
  double day;
  double seconds;  // into the day, counted forward whatever the sign of the day
  WORD year, month, dayOfMonth, hour, minute, second;
  friend void PrintTo(const RoundingRow& row, std::ostream* os) { *os << row.name; }
};

// At 86399.5 seconds into day 2 the time rounds to 86400, a full day, and so becomes midnight of
// day 3, 2 January 1900. On day -1, 86399.6 seconds makes about -1.999995, which looks close to
// -2, yet it has to roll forward to the epoch and not back to 28 December.
const RoundingRow kRoundedTimes[] = {
    {"half_second_rounds_up", 2, 0.5, 1900, 1, 1, 0, 0, 1},
    {"just_below_half_rounds_down", 2, 0.499, 1900, 1, 1, 0, 0, 0},
    {"milliseconds_dropped", 2, 3600 + 0.25, 1900, 1, 1, 1, 0, 0},
    {"half_second_in_a_large_date", 2958465, 43200.5, 9999, 12, 31, 12, 0, 1},
    {"half_second_before_midnight_rolls_the_day", 2, 86399.5, 1900, 1, 2, 0, 0, 0},
    {"negative_day_half_second", -1, 21600.5, 1899, 12, 29, 6, 0, 1},
    {"negative_day_rolls_to_the_epoch", -1, 86399.6, 1899, 12, 30, 0, 0, 0},
    {"rolls_into_a_new_year", 36525, 86399.5, 2000, 1, 1, 0, 0, 0},
};

class VariantTimeRounding : public testing::TestWithParam<RoundingRow> {};

TEST_P(VariantTimeRounding, RoundsToTheNearestSecond) {
  const RoundingRow& r = GetParam();
  const double fraction = r.seconds / 86400.0;
  // The fraction has to move away from zero on negative days: day -1 with 21600.5 seconds is about
  // -1.250006. Adding it instead would give about -0.749994, a time on another day.
  const DATE value = r.day >= 0 ? r.day + fraction : r.day - fraction;
  SYSTEMTIME st{};
  ASSERT_TRUE(VariantTimeToSystemTime(value, &st));
  EXPECT_EQ(st.wYear, r.year);
  EXPECT_EQ(st.wMonth, r.month);
  EXPECT_EQ(st.wDay, r.dayOfMonth);
  EXPECT_EQ(st.wHour, r.hour);
  EXPECT_EQ(st.wMinute, r.minute);
  EXPECT_EQ(st.wSecond, r.second);
  EXPECT_EQ(st.wMilliseconds, 0);
}

INSTANTIATE_TEST_SUITE_P(Times, VariantTimeRounding, testing::ValuesIn(kRoundedTimes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VariantTime, OutOfRangeValuesAreRefusedAndTheOutputKept) {
  // NaN compares false with both limits, so it is refused only if the range test asks whether a
  // value lies inside, not whether it lies outside.
  const DATE refused[] = {-657435.0,  // 0099-12-31
                          2958466.0,  // 10000-01-01
                          2958465.0 + 86399.5 / 86400.0,  // rounds into year 10000
                          1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
  for (DATE value : refused) {
    // Distinct values in all members; the first and last are checked afterwards, so a partly
    // written result shows at either end.
    SYSTEMTIME st{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(VariantTimeToSystemTime(value, &st)) << value;
    EXPECT_EQ(st.wYear, 1) << value;
    EXPECT_EQ(st.wMilliseconds, 8) << value;
  }
  // The integer part decides the day, so a fraction below the first day is still that day.
  SYSTEMTIME st{};
  // The time of day is half a day past the start of the first valid day, hence noon, although the
  // number itself is below that day's -657434.
  ASSERT_TRUE(VariantTimeToSystemTime(-657434.5, &st));
  EXPECT_EQ(st.wYear, 100);
  EXPECT_EQ(st.wHour, 12);
}

// The date part only, in the C locale's ISO form, whatever the time of day.
TEST(VarBstrFromDate, WritesTheDatePartAsIsoText) {
  const struct {
    DATE value;
    const char* text;
  } rows[] = {{0.0, "1899-12-30"},        {36585.75, "2000-02-29"}, {-1.25, "1899-12-29"},
              {-657434.0, "0100-01-01"},  {2958465.5, "9999-12-31"}, {45000.0, "2023-03-15"},
              {36525.0 + 86399.6 / 86400.0, "2000-01-01"}};  // 1999-12-31 23:59:59.6 rounds to the next day
  for (const auto& r : rows) {
    // The call allocates the string and the caller owns it, so each round ends with SysFreeString.
    BSTR text = nullptr;
    ASSERT_EQ(VarBstrFromDate(r.value, LOCALE_USER_DEFAULT, 0, &text), S_OK) << r.text;
    // The result is UTF-16 while the expected text is plain ASCII, so the iterator pair widens it
    // one character at a time. The length comes from the string's own count, which would expose
    // stray characters after the date.
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), std::u16string(r.text, r.text + std::strlen(r.text)));
    SysFreeString(text);
  }
}

TEST(VarBstrFromDate, RefusesDatesOutsideTheRangeAndKeepsTheOutput) {
  const DATE refused[] = {-657435.0, 2958466.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
  for (DATE value : refused) {
    BSTR text = nullptr;
    EXPECT_EQ(VarBstrFromDate(value, LOCALE_USER_DEFAULT, 0, &text), E_INVALIDARG) << value;
    EXPECT_EQ(text, nullptr) << value;
  }
  EXPECT_EQ(VarBstrFromDate(0.0, LOCALE_USER_DEFAULT, 0, nullptr), E_INVALIDARG);
}

TEST(VariantTime, InvalidSystemTimesAreRefused) {
  // The initialisers follow the member order year, month, weekday, day, hour, minute, second,
  // milliseconds. 1900 is a common year because it divides by 100 but not by 400.
  struct Row {
    const char* what;
    SYSTEMTIME st;
  } rows[] = {
      {"year 99", {99, 12, 0, 31, 0, 0, 0, 0}},
      {"year 10000", {10000, 1, 0, 1, 0, 0, 0, 0}},
      {"month 0", {2000, 0, 0, 1, 0, 0, 0, 0}},
      {"month 13", {2000, 13, 0, 1, 0, 0, 0, 0}},
      {"day 0", {2000, 1, 0, 0, 0, 0, 0, 0}},
      {"29 February of a common year", {1900, 2, 0, 29, 0, 0, 0, 0}},
      {"31 April", {2001, 4, 0, 31, 0, 0, 0, 0}},
      {"hour 24", {2001, 4, 0, 1, 24, 0, 0, 0}},
      {"minute 60", {2001, 4, 0, 1, 0, 60, 0, 0}},
      {"second 60", {2001, 4, 0, 1, 0, 0, 60, 0}},
  };
  for (Row& r : rows) {
    // A marker value that must survive the refusal.
    DATE value = 123.0;
    EXPECT_FALSE(SystemTimeToVariantTime(&r.st, &value)) << r.what;
    EXPECT_EQ(value, 123.0) << r.what;
  }
}

TEST(VariantTime, MillisecondsAndWeekdayAreIgnoredOnTheWayIn) {
  // The 999 milliseconds are dropped, not rounded: second 15 comes back as 15 and not 16. The
  // weekday is worked out from the date, so 3 goes in and 1 comes out.
  SYSTEMTIME st{2004, 5, 3 /* wrong weekday */, 17, 8, 30, 15, 999};
  DATE value = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&st, &value));
  SYSTEMTIME back{};
  ASSERT_TRUE(VariantTimeToSystemTime(value, &back));
  EXPECT_EQ(back.wYear, 2004);
  EXPECT_EQ(back.wMonth, 5);
  EXPECT_EQ(back.wDay, 17);
  EXPECT_EQ(back.wHour, 8);
  EXPECT_EQ(back.wMinute, 30);
  EXPECT_EQ(back.wSecond, 15);
  EXPECT_EQ(back.wDayOfWeek, 1);  // a Monday
}

TEST(VariantTime, EverySecondOfADayBeforeAndAfterTheEpochRoundTrips) {
  for (int day : {-700, -1, 0, 40000}) {
    // Steps of 7 seconds share no factor with 60, so all second values of a minute still occur, at
    // about 12,343 times for each day.
    for (int second = 0; second < 86400; second += 7) {
      SYSTEMTIME st{};
      // Converting the bare day number fills in the date members; the three assignments below then
      // replace only the time of day.
      ASSERT_TRUE(VariantTimeToSystemTime(day, &st));
      st.wHour = static_cast<WORD>(second / 3600);
      st.wMinute = static_cast<WORD>(second / 60 % 60);
      st.wSecond = static_cast<WORD>(second % 60);
      DATE value = 0;
      ASSERT_TRUE(SystemTimeToVariantTime(&st, &value));
      SYSTEMTIME back{};
      ASSERT_TRUE(VariantTimeToSystemTime(value, &back));
      // The day is checked apart from the time, since a value just short of midnight could come
      // back on the neighbouring day.
      ASSERT_EQ(back.wDay, st.wDay) << day << " " << second;
      ASSERT_EQ(back.wHour * 3600 + back.wMinute * 60 + back.wSecond, second) << day;
    }
  }
}

// ---- Strings ---------------------------------------------------------------------------------------------------

TEST(Bstr, ByteStringsKeepTheirExactLength) {
  struct Row {
    const char* what;
    // Held as std::string with explicit lengths where zeros are embedded, as a plain C string
    // would end at the first one.
    std::string bytes;
  } rows[] = {
      {"empty", std::string()},
      {"odd length", std::string("abc")},
      {"even length", std::string("abcd")},
      {"embedded zeros", std::string("a\0b\0\0c", 6)},
      {"Windows-1250 bytes", std::string("\x8A\xE8\xF8\x9E\xB9")},
      {"only zeros, odd", std::string(7, '\0')},
  };
  for (const Row& r : rows) {
    BSTR s = SysAllocStringByteLen(r.bytes.data(), static_cast<UINT>(r.bytes.size()));
    ASSERT_NE(s, nullptr) << r.what;
    EXPECT_EQ(SysStringByteLen(s), r.bytes.size()) << r.what;
    // The character count is half the byte count rounded down, so 3 bytes count as 1 character.
    // Only the byte length tells that an odd byte is there.
    EXPECT_EQ(SysStringLen(s), r.bytes.size() / 2) << r.what;
    const char* bytes = reinterpret_cast<const char*>(s);
    EXPECT_EQ(std::string(bytes, r.bytes.size()), r.bytes) << r.what;
    // For 3 bytes, byte 3 is zero and completes the second character, and the character at index
    // 2, bytes 4 and 5, is the full terminator.
    EXPECT_EQ(bytes[r.bytes.size()], '\0') << r.what;
    // A whole null character follows, at the first character boundary past the bytes.
    EXPECT_EQ(s[(r.bytes.size() + 1) / 2], 0) << r.what;
    SysFreeString(s);
  }
}

TEST(Bstr, NullSourceGivesZeroedStringsOfTheAskedLength) {
  BSTR bytes = SysAllocStringByteLen(nullptr, 5);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(SysStringByteLen(bytes), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 5), std::string(5, '\0'));
  SysFreeString(bytes);

  BSTR wide = SysAllocStringLen(nullptr, 3);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(SysStringLen(wide), 3u);
  EXPECT_EQ(SysStringByteLen(wide), 6u);
  EXPECT_EQ(wide[0], 0);
  // Index 3 lies past the three counted characters: the terminator is allocated in addition to the
  // length asked for.
  EXPECT_EQ(wide[3], 0);
  SysFreeString(wide);
}

TEST(Bstr, DataIsAlignedForRecordsReadInPlace) {
  // A string may carry a block of records with doubles and pointers, read where it lies.
  for (UINT length : {0u, 1u, 7u, 40u, 4096u}) {
    BSTR s = SysAllocStringByteLen(nullptr, length);
    ASSERT_NE(s, nullptr);
    // A BSTR's data follows its length prefix, so an aligned allocation does not by itself give
    // aligned data; the prefix has to be padded to a multiple of 8.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s) % 8, 0u) << length;
    EXPECT_EQ(SysStringByteLen(s), length);
    SysFreeString(s);
  }
}

TEST(Bstr, WideStringsCountCharacters) {
  BSTR s = SysAllocString(u"Ka\u0161na");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 5u);
  EXPECT_EQ(SysStringByteLen(s), 10u);
  EXPECT_EQ(std::u16string(s), u"Ka\u0161na");
  SysFreeString(s);

  // A length-given string keeps embedded null characters.
  const OLECHAR withZero[] = {u'a', 0, u'b'};
  BSTR t = SysAllocStringLen(withZero, 3);
  EXPECT_EQ(SysStringLen(t), 3u);
  EXPECT_EQ(t[2], u'b');
  EXPECT_EQ(t[3], 0);
  SysFreeString(t);
}

TEST(Bstr, NullStringsAreHandled) {
  // A null source gives no string at all here, unlike the calls with a length, which return a
  // zeroed string.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
  // So close to the 32-bit limit that adding the prefix and terminator could wrap to a small size.
  // It must be refused before copying, as the source has only two bytes.
  EXPECT_EQ(SysAllocStringByteLen("x", 0xFFFFFFF0u), nullptr);
}

TEST(Bstr, ReallocationReplacesAndMayCopyFromItself) {
  BSTR s = SysAllocString(u"first");
  ASSERT_TRUE(SysReAllocString(&s, u"second value"));
  EXPECT_EQ(std::u16string(s), u"second value");
  // The source may be the string being replaced.
  ASSERT_TRUE(SysReAllocStringLen(&s, s + 7, 5));
  // "second " is seven characters long, so s + 7 pointed at "value" inside the old string. The new
  // text has to be copied before the old string is released.
  EXPECT_EQ(std::u16string(s), u"value");
  EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
  SysFreeString(s);
}

TEST(CoTaskMem, AllocatesAndFrees) {
  void* p = CoTaskMemAlloc(16);
  ASSERT_NE(p, nullptr);
  std::memset(p, 1, 16);
  p = CoTaskMemRealloc(p, 64);
  ASSERT_NE(p, nullptr);
  // Index 15 is the last byte of the original 16, so it shows that growing the block kept its
  // whole content.
  EXPECT_EQ(static_cast<unsigned char*>(p)[15], 1);
  CoTaskMemFree(p);
  CoTaskMemFree(nullptr);
}

// ---- Safe arrays -----------------------------------------------------------------------------------------------

TEST(SafeArray, ByteArrayHasItsBoundsAndZeroedData) {
  // The element count comes first and the lower bound second: 6 elements starting at 1 end at 6.
  SAFEARRAYBOUND bound{6, 1};
  SAFEARRAY* a = SafeArrayCreate(VT_UI1, 1, &bound);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SafeArrayGetDim(a), 1u);
  EXPECT_EQ(SafeArrayGetElemsize(a), 1u);
  LONG lower = 0, upper = 0;
  EXPECT_EQ(SafeArrayGetLBound(a, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(a, 1, &upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 6);
  // Dimensions are numbered from 1, so for a single dimension both 0 and 2 are out of range.
  EXPECT_EQ(SafeArrayGetUBound(a, 0, &upper), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetUBound(a, 2, &upper), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetUBound(nullptr, 1, &upper), E_INVALIDARG);

  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(a, &data), S_OK);
  EXPECT_EQ(std::string(static_cast<const char*>(data), 6), std::string(6, '\0'));
  // Exactly the six bytes of the array are copied, without the literal's terminator, for which
  // there is no room.
  std::memcpy(data, "bytes!", 6);
  EXPECT_EQ(SafeArrayUnaccessData(a), S_OK);
  EXPECT_EQ(SafeArrayDestroy(a), S_OK);
}

TEST(SafeArray, LockCountGuardsDestruction) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, 4);
  ASSERT_NE(a, nullptr);
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(SafeArrayAccessData(a, &first), S_OK);
  ASSERT_EQ(SafeArrayAccessData(a, &second), S_OK);
  EXPECT_EQ(first, second);
  // Each access takes its own lock on the same data, so two accesses need two unlocks.
  EXPECT_EQ(a->cLocks, 2u);

  // A refused destruction must leave the array whole, since the unlocks and the later attempts
  // still use it. With one lock left it is refused again.
  EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnaccessData(a), S_OK);
  EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnaccessData(a), S_OK);
  // One unlock too many is refused and leaves the count at zero.
  EXPECT_EQ(SafeArrayUnaccessData(a), E_UNEXPECTED);
  EXPECT_EQ(a->cLocks, 0u);
  EXPECT_EQ(SafeArrayDestroy(a), S_OK);
}

TEST(SafeArray, RefusedShapesAndArguments) {
  SAFEARRAYBOUND bounds[2] = {{4, 0}, {4, 0}};
  // The bounds are good for both dimensions, so it is the number of dimensions that is refused:
  // one is accepted, two and none are not.
  EXPECT_EQ(SafeArrayCreate(VT_UI1, 2, bounds), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_UI1, 0, bounds), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_UI1, 1, nullptr), nullptr);
  EXPECT_EQ(SafeArrayCreate(static_cast<VARTYPE>(3), 1, bounds), nullptr);
  // The upper bound would be the largest LONG plus 1, which a LONG cannot hold.
  EXPECT_EQ(SafeArrayCreateVector(VT_UI1, std::numeric_limits<LONG>::max(), 2), nullptr);
  // Destroying null counts as success, whereas accessing or unlocking null is an invalid argument.
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
  void* data = nullptr;
  EXPECT_EQ(SafeArrayAccessData(nullptr, &data), E_INVALIDARG);
  EXPECT_EQ(SafeArrayUnaccessData(nullptr), E_INVALIDARG);
}

TEST(SafeArray, EmptyArrayHasUpperBoundBelowLower) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, 0);
  ASSERT_NE(a, nullptr);
  LONG upper = 0;
  EXPECT_EQ(SafeArrayGetUBound(a, 1, &upper), S_OK);
  // The upper bound is lower + count - 1, here 0 + 0 - 1, so a loop from lower to upper runs zero
  // times.
  EXPECT_EQ(upper, -1);
  void* data = nullptr;
  // An empty array can still be locked and needs its unlock like any other; the data pointer it
  // gives is not relied on.
  EXPECT_EQ(SafeArrayAccessData(a, &data), S_OK);
  EXPECT_EQ(SafeArrayUnaccessData(a), S_OK);
  EXPECT_EQ(SafeArrayDestroy(a), S_OK);
}

TEST(HResult, SuccessAndFailureTests) {
  EXPECT_TRUE(SUCCEEDED(S_OK));
  // S_FALSE is not zero yet counts as success, so results have to be tested by their sign and not
  // by comparing with S_OK.
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_TRUE(FAILED(DISP_E_ARRAYISLOCKED));
  // HRESULT is signed and failures are negative, so the cast is needed to compare with the
  // unsigned constant.
  EXPECT_EQ(static_cast<DWORD>(E_INVALIDARG), 0x80070057u);
}

}  // namespace

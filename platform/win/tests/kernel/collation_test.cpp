/*
 * Checks that strings in Windows-1250 are ordered by the letters they hold rather than by their
 * byte values. The tests pin the locale through environment variables, then compare through the
 * qor::win functions and the Win32 calls lstrcmpA, lstrcmpiA and CompareStringA, expecting both
 * routes to agree. One name list is sorted under two locales to show what the locale changes.
 * Other tests fix the limits: name equality stays a byte fold, and CompareStringA reports failure
 * through 0 and the last error.
 */
#include "win/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/profile_folder.h"
#include "win/codepage.h"

namespace {

using qor::test::ScopedVariable;

// The user's locale for one test: QOR_LOCALE set, the process's own locale variables cleared.
class UserLocale {
 public:
  // QOR_LOCALE takes precedence over the process variables, so the name given here decides the
  // collation. Clearing the others as well keeps a test independent of the environment it is
  // started from.
  explicit UserLocale(const char* name) : setting_("QOR_LOCALE", name) {}

 private:
  ScopedVariable all_{"LC_ALL", nullptr};
  ScopedVariable collate_{"LC_COLLATE", nullptr};
  ScopedVariable lang_{"LANG", nullptr};
  ScopedVariable setting_;
};

// Czech item names in Windows-1250, in the order they have in no locale at all.
const std::vector<std::string> kNames = {
    "Trubka", "\x8Aoup\xEC", "\xC8" "erpadlo", "Dmychadlo", "Chladi\xE8", "Hrdlo",  "C\xEDvka",
    "\x8E" "ebro", "Z\xE1tka", "\xD8" "emen", "Rozvod", "Sifon",
};

// The list is taken by value, so kNames stays as it is for the next call. std::sort does not keep
// the order of equal elements, so an expected list is well defined only while no two names compare
// as 0.
std::vector<std::string> Sorted(std::vector<std::string> names, int (*compare)(std::string_view, std::string_view)) {
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
  return names;
}

// A caron is ignored while the base letters differ. C-caron "erpadlo", "Chladi" and "C\xEDvka"
// therefore fall in the order e, h, i of their second letters, and R-caron "emen" comes before
// "Rozvod" because e precedes o.
TEST(Collation, CzechNamesSortWithTheirBaseLettersInTheNeutralCollation) {
  UserLocale locale("root");
  const std::vector<std::string> expected = {
      "\xC8" "erpadlo", "Chladi\xE8", "C\xEDvka", "Dmychadlo", "Hrdlo", "\xD8" "emen",
      "Rozvod", "Sifon", "\x8Aoup\xEC", "Trubka", "Z\xE1tka", "\x8E" "ebro",
  };
  EXPECT_EQ(Sorted(kNames, qor::win::Collate), expected);
  EXPECT_EQ(Sorted(kNames, qor::win::CollateNoCase), expected);
  EXPECT_LT(lstrcmpA("\x8Aoup\xEC", "Trubka"), 0) << "bytes would put 0x8A after 'T'";
  EXPECT_LT(lstrcmpiA("\xC8" "erpadlo", "Dmychadlo"), 0) << "bytes would put 0xC8 after 'D'";
}

// Czech treats c, r, s and z with a caron as letters of their own after the plain ones, and "ch"
// as one letter after h. So "Rozvod" now precedes R-caron "emen", and "Chladi\xE8" moves from
// among the C names to behind "Hrdlo".
TEST(Collation, CzechRulesUnderACzechLocale) {
  UserLocale locale("cs_CZ");
  const std::vector<std::string> expected = {
      "C\xEDvka", "\xC8" "erpadlo", "Dmychadlo", "Hrdlo", "Chladi\xE8", "Rozvod",
      "\xD8" "emen", "Sifon", "\x8Aoup\xEC", "Trubka", "Z\xE1tka", "\x8E" "ebro",
  };
  EXPECT_EQ(Sorted(kNames, qor::win::Collate), expected);
  EXPECT_EQ(Sorted(kNames, qor::win::CollateNoCase), expected);
  // If the caron were a mere accent, the second letters would decide and a before z would give a
  // negative result. The positive one shows that C-caron is a separate letter here.
  EXPECT_GT(lstrcmpA("\xC8" "a", "Cz"), 0) << "\xC8 comes after every C";
  EXPECT_GT(lstrcmpiA("chata", "hrad"), 0) << "ch comes after h";
}

// Base letters are weighed over the whole text first, then accents, then case. S-caron "oup\xEC"
// against "Soupz" is -1 because e precedes z, although the accent stands earlier in the text.
// Against "Soupe" the base letters tie and the accent decides, even for lstrcmpiA, which drops
// case alone.
TEST(Collation, CaseAndAccentsDecideOnlyBetweenOtherwiseEqualTexts) {
  UserLocale locale("root");
  struct Row {
    const char* a;
    const char* b;
    int sensitive;    // lstrcmpA
    int insensitive;  // lstrcmpiA
  } rows[] = {
      {"a", "B", -1, -1},
      {"a", "A", -1, 0},  // lower case first, as Windows sorts
      {"\x9Aoup\xEC", "\x8AOUP\xCC", -1, 0},
      {"Soupe", "\x8Aoup\xEC", -1, -1},
      {"\x8Aoup\xEC", "Soupz", -1, -1},
      {"abc", "abc", 0, 0},
      {"ab", "abc", -1, -1},
      {"", "a", -1, -1},
      {"a b", "a1", -1, -1},  // blanks and punctuation before digits, digits before letters
      {"a-", "a1", -1, -1},
      {"a1", "aa", -1, -1},
      {"9", "10", 1, 1},  // digits are characters, not numbers
  };
  // The results are compared with exactly -1, 0 and 1, not just by sign. Swapping the arguments
  // must negate the result, which a sort relies on.
  for (const Row& row : rows) {
    EXPECT_EQ(lstrcmpA(row.a, row.b), row.sensitive) << row.a << " : " << row.b;
    EXPECT_EQ(lstrcmpA(row.b, row.a), -row.sensitive) << row.b << " : " << row.a;
    EXPECT_EQ(lstrcmpiA(row.a, row.b), row.insensitive) << row.a << " : " << row.b;
    EXPECT_EQ(lstrcmpiA(row.b, row.a), -row.insensitive) << row.b << " : " << row.a;
  }
  // A null pointer compares as an empty text: equal to "" and less than "a".
  EXPECT_EQ(lstrcmpA(nullptr, ""), 0);
  EXPECT_EQ(lstrcmpiA("a", nullptr), 1);
}

TEST(Collation, NamesKeepTheCodePageFold) {
  UserLocale locale("cs_CZ");
  // Equality of names is the byte fold, whatever the locale: accents and ignorable characters count.
  EXPECT_EQ(qor::win::CompareNoCase("\x8Aoup\xEC", "\x9AOUP\xCC"), 0);
  // These hold although the Czech locale is set. The control character \x01 has no weight in a
  // collation, yet here it makes two names different, and C-caron lands after D because 0xC8 is
  // above 'D', where Czech order would put it before.
  EXPECT_NE(qor::win::CompareNoCase("Soupe", "\x8Aoup\xEC"), 0);
  EXPECT_FALSE(qor::win::EqualNoCase("a\x01", "a"));
  EXPECT_GT(qor::win::CompareNoCase("\xC8" "a", "D"), 0) << "bytes, not letters";
}

// The pair "chata" and "hrad" tells the locales apart: c before h gives less, while the Czech "ch"
// gives greater. The two default LCIDs follow the user's locale, so their rows need the "root" set
// here. Lengths count bytes: with 2 on both sides "abc" and "abx" are compared as "ab" and are
// equal, and a length of 0 is an empty text.
TEST(Collation, CompareStringTakesTheLocaleAndFlags) {
  UserLocale locale("root");
  constexpr LCID kCzech = 0x0405;
  constexpr LCID kGerman = 0x0407;
  struct Row {
    LCID lcid;
    DWORD flags;
    const char* a;
    int aLength;
    const char* b;
    int bLength;
    int expected;
  } rows[] = {
      {LOCALE_INVARIANT, 0, "chata", -1, "hrad", -1, CSTR_LESS_THAN},
      {kCzech, 0, "chata", -1, "hrad", -1, CSTR_GREATER_THAN},
      {kCzech | 0x10000, 0, "chata", -1, "hrad", -1, CSTR_GREATER_THAN},  // sort identifiers are ignored
      {LOCALE_USER_DEFAULT, 0, "chata", -1, "hrad", -1, CSTR_LESS_THAN},
      {LOCALE_SYSTEM_DEFAULT, 0, "chata", -1, "hrad", -1, CSTR_LESS_THAN},
      {kGerman, 0, "\xC4pfel", -1, "Birne", -1, CSTR_LESS_THAN},
      {LOCALE_INVARIANT, 0, "abc", -1, "ABC", -1, CSTR_LESS_THAN},
      {LOCALE_INVARIANT, NORM_IGNORECASE, "abc", -1, "ABC", -1, CSTR_EQUAL},
      {LOCALE_INVARIANT, LINGUISTIC_IGNORECASE, "abc", -1, "ABC", -1, CSTR_EQUAL},
      {LOCALE_INVARIANT, NORM_IGNORENONSPACE, "Soupe", -1, "\x8Aoup\xEC", -1, CSTR_EQUAL},
      {LOCALE_INVARIANT, NORM_IGNORENONSPACE, "soupe", -1, "\x8Aoup\xEC", -1, CSTR_LESS_THAN},  // case still counts
      {LOCALE_INVARIANT, NORM_IGNORENONSPACE | NORM_IGNORECASE, "SOUPE", -1, "\x9Aoup\xEC", -1, CSTR_EQUAL},
      {LOCALE_INVARIANT, NORM_IGNORESYMBOLS, "a-b c", -1, "abc", -1, CSTR_EQUAL},
      {LOCALE_INVARIANT, NORM_IGNORESYMBOLS, "a+b", -1, "ab", -1, CSTR_EQUAL},
      {LOCALE_INVARIANT, 0, "a-b", -1, "ab", -1, CSTR_LESS_THAN},
      {LOCALE_INVARIANT, SORT_DIGITSASNUMBERS, "A9", -1, "A10", -1, CSTR_LESS_THAN},
      {LOCALE_INVARIANT, 0, "A9", -1, "A10", -1, CSTR_GREATER_THAN},
      {LOCALE_INVARIANT, SORT_STRINGSORT | NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE, "a", -1, "b", -1, CSTR_LESS_THAN},
      {LOCALE_INVARIANT, 0, "abc", 2, "abx", 2, CSTR_EQUAL},
      {LOCALE_INVARIANT, 0, "abc", 0, "", -1, CSTR_EQUAL},
      {LOCALE_INVARIANT, 0, "abc", -5, "abc", -1, CSTR_EQUAL},  // any negative length: up to the null
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CompareStringA(row.lcid, row.flags, row.a, row.aLength, row.b, row.bLength), row.expected)
        << std::hex << row.lcid << " " << row.flags << " " << row.a << " : " << row.b;
  }
}

// CompareStringA returns 0 for failure, which is distinct from CSTR_EQUAL. Null texts are refused
// here, unlike in lstrcmpA, which takes them as empty.
TEST(Collation, CompareStringRefusesWhatItCannotCompare) {
  struct Row {
    LCID lcid;
    DWORD flags;
    const char* a;
    const char* b;
    DWORD error;
  } rows[] = {
      {LOCALE_INVARIANT, 0, nullptr, "a", ERROR_INVALID_PARAMETER},
      {LOCALE_INVARIANT, 0, "a", nullptr, ERROR_INVALID_PARAMETER},
      {LOCALE_INVARIANT, 0x40000000, "a", "b", ERROR_INVALID_FLAGS},
      {0x0411, 0, "a", "b", ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    // Clearing the last error keeps a row from passing on the error left by the row before it,
    // since neighbouring rows expect the same code.
    SetLastError(0);
    EXPECT_EQ(CompareStringA(row.lcid, row.flags, row.a, -1, row.b, -1), 0);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

// The first variable with a value wins, in the order QOR_LOCALE, LC_ALL, LC_COLLATE, LANG. What
// follows a '.' or '@' is cut, so "de_DE.utf8@euro" gives "de_DE". "C" and "POSIX" mean "root" and
// end the search, even with LANG set to cs_CZ, whereas an empty QOR_LOCALE counts as not set.
TEST(Collation, UserLocaleComesFromTheSettingThenTheProcess) {
  ScopedVariable all("LC_ALL", nullptr);
  ScopedVariable collate("LC_COLLATE", nullptr);
  ScopedVariable lang("LANG", nullptr);
  struct Row {
    const char* setting;
    const char* lcAll;
    const char* lcCollate;
    const char* language;
    const char* expected;
  } rows[] = {
      {nullptr, nullptr, nullptr, nullptr, "root"},
      {nullptr, nullptr, nullptr, "cs_CZ.UTF-8", "cs_CZ"},
      {nullptr, nullptr, "de_DE.utf8@euro", "cs_CZ.UTF-8", "de_DE"},
      {nullptr, "sk_SK", "de_DE", "cs_CZ", "sk_SK"},
      {nullptr, "C", nullptr, "cs_CZ", "root"},
      {nullptr, "POSIX", nullptr, nullptr, "root"},
      {nullptr, "C.UTF-8", nullptr, nullptr, "root"},
      {"pl", "cs_CZ", nullptr, nullptr, "pl"},
      {"", "cs_CZ", nullptr, nullptr, "cs_CZ"},
  };
  for (const Row& row : rows) {
    ScopedVariable setting("QOR_LOCALE", row.setting);
    ScopedVariable rowAll("LC_ALL", row.lcAll);
    ScopedVariable rowCollate("LC_COLLATE", row.lcCollate);
    ScopedVariable rowLang("LANG", row.language);
    EXPECT_EQ(qor::win::UserCollationLocale(), row.expected);
  }
  // The byte 0x8A is above 'T', so a fallback to plain byte order would turn this result round.
  ScopedVariable unknown("QOR_LOCALE", "xx_YY");
  EXPECT_LT(lstrcmpA("\x8Aoup\xEC", "Trubka"), 0) << "an unknown locale sorts as the neutral one";
}

}  // namespace

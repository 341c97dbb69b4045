/*
 * Checks CString::Format and AppendFormat against printf's results: widths, long output, arguments
 * taken from the string's own buffer, bytes above 0x7F and numbers under a comma locale. The plain
 * tests stand alone. The locale test runs in a fixture that saves the process locale before the
 * body and puts it back afterwards, because setlocale acts on the whole process.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "mfc/string.h"

namespace {

TEST(CStringFormat, FollowsThePrintfRules) {
  CString s;
  s.Format("%d|%5.2f|%-4s|%c|%04X|%u|%%", -12, 3.14159, "ab", 'z', 0xBEEF, 7u);
  EXPECT_STREQ(s, "-12| 3.14|ab  |z|BEEF|7|%");
  s.AppendFormat(" %s=%g", "k", 0.5);
  EXPECT_STREQ(s, "-12| 3.14|ab  |z|BEEF|7|% k=0.5");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringFormat, LongResultsAreNotCut) {
  CString s;
  // The width of 1000 pads the 5 with 999 blanks, so the digit sits at index 999, the bar at 1000
  // and the length is 1001.
  s.Format("%1000d|", 5);
  EXPECT_EQ(s.GetLength(), 1001);
  EXPECT_EQ(s[999], '5');
  EXPECT_EQ(s[1000], '|');
}

TEST(CStringFormat, TheStringItselfMayBeAnArgument) {
  CString s("abc");
  s.Format("[%s]", static_cast<LPCTSTR>(s));
  EXPECT_STREQ(s, "[abc]");
  s.AppendFormat("%s", s.GetString());
  EXPECT_STREQ(s, "[abc][abc]");
}

TEST(CStringFormat, Windows1250BytesPassThrough) {
  CString s;
  s.Format("%s %c", "\x8E\xE1\x9A", '\xE8');
  EXPECT_STREQ(s, "\x8E\xE1\x9A \xE8");
}

// Restores the process locale when a test has changed it.
class ProcessLocale : public testing::Test {
 protected:
  // A null locale name only queries. The answer is copied because a later setlocale call may
  // overwrite the storage it points to.
  void SetUp() override { saved_ = std::setlocale(LC_ALL, nullptr); }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

  // Switches the process to an installed locale whose decimal separator is a comma; false when there is none.
  static bool UseCommaLocale() {
    for (const char* name : {"cs_CZ.UTF-8", "cs_CZ.utf8", "cs_CZ", "de_DE.UTF-8", "de_DE.utf8", "de_DE",
                             "fr_FR.UTF-8", "fr_FR.utf8", "pl_PL.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",") {
        return true;
      }
    }
    return false;
  }

 private:
  std::string saved_;
};

TEST_F(ProcessLocale, FormatUsesTheDecimalPointUnderACommaLocale) {
  if (!UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  char check[32];
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  ASSERT_STREQ(check, "1,5") << "the locale should really use a comma";

  CString s;
  s.Format("%.2f;%g;%e", 1234.5, 0.25, 1.5);
  EXPECT_STREQ(s, "1234.50;0.25;1.500000e+00");
  s.AppendFormat("|%.1f", 2.5);
  EXPECT_STREQ(s, "1234.50;0.25;1.500000e+00|2.5");
  // The caller's locale is left as it was.
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  EXPECT_STREQ(check, "1,5");
}

}  // namespace

#include "win/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

namespace {

TEST(CodePage, EveryHighByteRoundTripsThroughUtf16) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in[2] = {static_cast<char>(b), 0};
    WCHAR wide[4] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, in, -1, wide, 4), 2) << b;
    char back[4] = {};
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 4, nullptr, &usedDefault), 2) << b;
    EXPECT_EQ(static_cast<unsigned char>(back[0]), b);
    EXPECT_FALSE(usedDefault) << b;
  }
}

// Every UTF-16 unit, surrogates included, to its byte as iconv's Windows-1250 gives it; a unit iconv has no byte
// for has none (a '?' in a text), but for the bytes the code page leaves undefined, which stand for the controls of
// the same value. So the lookup by high and low byte holds the whole inverse of the code page and nothing more.
TEST(CodePage, EveryUtf16UnitHasTheByteIconvGivesItOrNone) {
  iconv_t cd = iconv_open("WINDOWS-1250", "UTF-16LE");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::u16string all;
  std::string expected;
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    char out[4] = {};
    char* inAt = in;
    char* outAt = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    std::optional<char> byte;
    if (::iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) && outAt == out + 1) {
      byte = out[0];
    } else if (unit >= 0x80 && unit <= 0xFF && qor::win::ToUtf16(static_cast<unsigned char>(unit)) == unit) {
      byte = static_cast<char>(unit);
    }
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const auto c = static_cast<char16_t>(unit);
    ASSERT_EQ(qor::res::ByteOf(c), byte) << std::hex << unit;
    all.push_back(c);
    expected.push_back(byte.value_or('?'));
  }
  iconv_close(cd);
  EXPECT_EQ(qor::win::FromUtf16(all), expected);
}

TEST(CodePage, KnownLettersMapToTheirUnicodeCharacters) {
  struct Row {
    unsigned char byte;
    char16_t wide;
  } rows[] = {{0x8A, u'\u0160'}, {0x9E, u'\u017E'}, {0xC8, u'\u010C'}, {0xE8, u'\u010D'},
              {0xF8, u'\u0159'}, {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0xB9, u'\u0105'}};
  for (const Row& r : rows) EXPECT_EQ(qor::win::ToUtf16(r.byte), r.wide) << int(r.byte);
}

TEST(CodePage, SizeProbeAndShortBuffer) {
  const char* text = "abc";
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 3, nullptr, 0), 3);
  WCHAR small[2];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(CodePage, UnmappableCharacterUsesTheDefault) {
  const WCHAR wide[] = {u'a', u'\u4E2D', 0};
  char out[4] = {};
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, out, 4, "#", &used), 3);
  EXPECT_STREQ(out, "a#");
  EXPECT_TRUE(used);
}

TEST(CodePage, CaseRulesCoverTheNationalLetters) {
  std::string text = "\x9A\x9E\xE8\xF8\xB9\xB3 abc \xDF\xF7";  // s-caron z-caron c-caron r-caron a-ogonek l-stroke
  CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  EXPECT_EQ(text, "\x8A\x8E\xC8\xD8\xA5\xA3 ABC \xDF\xF7");
  EXPECT_EQ(lstrcmpiA("\x8A\x8E" "aba", "\x9A\x9E" "ABA"), 0);
  EXPECT_LT(lstrcmpiA("abc", "ABD"), 0);
  EXPECT_GT(lstrcmpiA("abcd", "ABC"), 0);
  EXPECT_FALSE(IsDBCSLeadByte(0x8A));
}

TEST(CodePage, Utf8ConversionsForDisplay) {
  EXPECT_EQ(qor::win::ToUtf8("\x8A" "a"), "\xC5\xA0" "a");
  EXPECT_EQ(qor::win::FromUtf8("\xC5\xA0" "a"), "\x8A" "a");
}

}  // namespace

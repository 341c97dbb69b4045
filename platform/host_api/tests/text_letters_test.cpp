// The letters of host texts: the code page's bytes one letter each, and the CAD's escapes "\U+XXXX" of the letters
// the code page lacks one letter each, counted, case-changed, ordered and turned into UTF-16 as those letters.
#include "host_api/text_letters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qor::host_api;

// "Δp 50 € 中文" as the host holds it: Δ (U+0394) and the two Chinese letters escaped, € a byte (0x80).
const std::string kMixed = "\\U+0394p 50 \x80 \\U+4E2D\\U+6587";

// Counts: a byte is a letter, an escape is one (14 bytes of a letter beyond the first plane too); what only looks
// like an escape is its bytes.
TEST(TextLetters, AnEscapeIsOneLetter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t letters;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"code page only", "D\xe9lka", 5},
      // Δ p blank 5 0 blank € blank 中 文: 10.
      {"mixed", kMixed, 10},
      {"lower-case hex digits", "\\U+03b4", 1},
      // U+1F600 as the escapes of its surrogates D83D DE00.
      {"beyond the first plane", "a\\U+D83D\\U+DE00b", 3},
      // A lone surrogate is one letter too, as the host keeps it.
      {"lone surrogate", "\\U+D83Dx", 2},
      {"too few digits", "\\U+39", 5},
      {"no plus", "\\U0394", 6},
      {"lower-case u", "\\u+0394", 7},
      {"not hexadecimal", "\\U+03G4", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(LetterCount(c.text), c.letters) << c.name;
}

// Case changes: the code page's letters by its rules (é and É, š and Š), escaped letters by theirs (Δ and δ),
// written back as escapes with an upper-case U and digits, or as the code page's byte where the changed letter has one
// (U+1E9E, capital sharp s, lowers to ß, byte 0xDF); letters without case (€, 中) stay as they were written.
TEST(TextLetters, CaseChangesChangeEscapedLettersAsLetters) {
  struct Case {
    std::string text, upper, lower;
  };
  const Case cases[] = {
      {kMixed, "\\U+0394P 50 \x80 \\U+4E2D\\U+6587", "\\U+03B4p 50 \x80 \\U+4E2D\\U+6587"},
      {"\\U+03b4\xe9\x9a", "\\U+0394\xc9\x8a", "\\U+03b4\xe9\x9a"},
      {"\\U+1E9E", "\\U+1E9E", "\xdf"},
      // Deseret capital long I (U+10400) and small (U+10428), beyond the first plane.
      {"\\U+D801\\U+DC00", "\\U+D801\\U+DC00", "\\U+D801\\U+DC28"},
      {"\\u+0394", "\\U+0394", "\\u+0394"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperLetters(c.text), c.upper) << c.text;
    EXPECT_EQ(LowerLetters(c.text), c.lower) << c.text;
  }
}

// Order: bytes by value, then escaped letters by their characters, whatever digits their escapes are written with;
// a text before the longer one it begins.
TEST(TextLetters, EscapedLettersOrderAfterTheCodePagesBytesByCharacter) {
  struct Case {
    std::string a, b;
    int order;
  };
  const Case cases[] = {
      {"a", "b", -1},
      {"\xff", "\\U+0394", -1},         // the last byte before any escaped letter
      {"\\U+0394", "\\U+03A3", -1},     // Δ before Σ
      {"\\U+03a3", "\\U+03A3", 0},      // one letter, whatever the digits' case
      {"\\U+4E2D", "\\U+D83D\\U+DE00", -1},  // 中 before U+1F600
      {"\\U+0394", "\\U+0394x", -1},
      {"\\", "\\U+0394", -1},           // a backslash byte before the letter
      {"Z\\U+0394", "Za", 1},
  };
  for (const Case& c : cases) {
    const int order = CompareLetters(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " " << c.b;
    const int back = CompareLetters(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " " << c.a;
  }
}

TEST(TextLetters, Utf16HoldsTheLettersTheEscapesStandFor) {
  EXPECT_EQ(LettersToUtf16(kMixed), u"\u0394p 50 \u20ac \u4e2d\u6587");
  EXPECT_EQ(LettersToUtf16("\\U+D83D\\U+DE00\xe9"), u"\U0001F600\u00e9");
  EXPECT_EQ(LettersToUtf16("\\U+39"), u"\\U+39");
}

}  // namespace

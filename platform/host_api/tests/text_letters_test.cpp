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

// Names in any case: one name when Unicode's full case folding makes their letters the same, whichever way each
// letter is written (a Windows-1250 byte, or an escape of any digits' case); the order of names is that of their
// keys, and equal names hash alike.
TEST(TextLetters, NamesAreTheSameInAnyCaseInEveryAlphabet) {
  struct Case {
    const char* name;
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"ASCII", "Valve", "VALVE", true},
      {"ASCII apart", "Valve", "Valve1", false},
      // Czech, in the code page's bytes: Š 0x8A, š 0x9A, Í 0xCD, í 0xED.
      {"Czech", "\x8A" "ED\xCD", "\x9A" "ed\xED", true},
      // КЛАПАН and клапан: К U+041A, к U+043A, ...
      {"Cyrillic", "\\U+041A\\U+041B\\U+0410\\U+041F\\U+0410\\U+041D", "\\U+043A\\U+043B\\U+0430\\U+043F\\U+0430\\U+043D",
       true},
      {"Cyrillic apart", "\\U+0411\\U+041B\\U+041E\\U+041A", "\\U+0431\\U+043B\\U+043E\\U+0433", false},
      // Σ (U+03A3) folds to σ (U+03C3), and so does the final ς (U+03C2).
      {"Greek sigma and final sigma", "\\U+03A3\\U+039F\\U+03A6\\U+0391\\U+03A3",
       "\\U+03C3\\U+03BF\\U+03C6\\U+03B1\\U+03C2", true},
      // ß (0xDF in the code page) folds to "ss".
      {"sharp s", "STRASSE", "stra\xDF" "e", true},
      {"an escape of a letter the code page has", "\\U+0158ez", "\xD8" "EZ", true},
      {"an escape's digits in lower case", "\\U+041a", "\\U+043A", true},
      // Georgian capitals (U+1C90 on, Unicode 11) fold to its small letters (U+10D0 on).
      {"Georgian", "\\U+1C90\\U+1C91", "\\U+10D0\\U+10D1", true},
      // A dotless ı (U+0131) is no i in the default folding.
      {"dotless i", "\\U+0131", "I", false},
      {"beyond the first plane: Deseret", "\\U+D801\\U+DC00", "\\U+D801\\U+DC28", true},
      {"half a pair alone is itself", "\\U+D801", "\\U+D801", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameNameInAnyCase(c.a, c.b), c.same);
    EXPECT_EQ(FoldedName(c.a) == FoldedName(c.b), c.same);
    EXPECT_EQ(CompareNamesInAnyCase(c.a, c.b) == 0, c.same);
    EXPECT_EQ(CompareNamesInAnyCase(c.a, c.b), -CompareNamesInAnyCase(c.b, c.a));
    if (c.same) {
      EXPECT_EQ(HashNameInAnyCase(c.a), HashNameInAnyCase(c.b));
    }
  }
  // The key of an ASCII name is the name in lower case, and one with another letter that of its letters in UTF-8:
  // ASCII names order as their keys do among all others ("b" after "Á", whose key is "á", C3 A1, after "b").
  EXPECT_EQ(FoldedName("Duct-1"), "duct-1");
  EXPECT_EQ(FoldedName("\xC1"), "\xC3\xA1");
  EXPECT_LT(CompareNamesInAnyCase("a", "B"), 0);
  EXPECT_LT(CompareNamesInAnyCase("b", "\xC1"), 0);
}

}  // namespace

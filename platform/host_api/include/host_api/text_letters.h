// The letters of a text as the host gives it: Windows-1250 bytes, where a letter the code page lacks stands as the
// escape the CAD writes for it, "\U+XXXX" (a UTF-16 unit in four hexadecimal digits; a letter beyond the first plane
// as the escapes of its two surrogates). Such an escape is one letter: it is counted, case-changed and compared as
// the letter it stands for, and a case change writes it back as an escape (upper-case U and digits) unless the
// changed letter has a byte in the code page. The code page's own letters keep the code page's case rules
// (resources/code_page.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qor::host_api {

// One letter at a place of a text: its length in bytes (1, 7 or 14) and its character (Unicode; for a plain byte
// the byte itself, 0 to 255, not its Unicode character).
struct TextLetter {
  std::size_t size = 0;
  char32_t code = 0;
  bool escaped = false;
};

// The letter that begins at `at` (within the text).
TextLetter LetterAt(std::string_view text, std::size_t at);

// How many letters the text holds.
std::size_t LetterCount(std::string_view text);

// One letter in upper or lower case, as bytes of the code page or an escape.
std::string UpperLetter(std::string_view text, const TextLetter& letter, std::size_t at);
std::string LowerLetter(std::string_view text, const TextLetter& letter, std::size_t at);
// The whole text in upper or lower case.
std::string UpperLetters(std::string_view text);
std::string LowerLetters(std::string_view text);

// Orders two texts letter by letter: the code page's bytes by their value, the escaped letters after them, by their
// characters; a text that is the beginning of the other comes first. Negative, zero or positive.
int CompareLetters(std::string_view a, std::string_view b);

// The text as UTF-16, its escapes as the letters they stand for.
std::u16string LettersToUtf16(std::string_view text);

// Names compared without regard to case (blocks, layers, text styles, linetypes, applications), in every alphabet a
// drawing can hold: the letters folded by Unicode's full case folding (ICU's), so that "\U+041A\U+041B" (КЛ) and
// "\U+043A\U+043B" (кл) are one name, and so are "STRASSE" and "stra\xDF" + "e" (ß folds to "ss"), or "\U+03A3"
// (Σ), "\U+03C3" (σ) and "\U+03C2" (ς). A letter and its escape are the same letter.
//
// The key of a name: two names are the same in any case exactly when their keys are equal. It is no host text but
// the folded letters in UTF-8 (half a UTF-16 pair alone as the three bytes of its unit): a name of ASCII alone is
// its own key in lower case.
std::string FoldedName(std::string_view name);
bool SameNameInAnyCase(std::string_view a, std::string_view b);
// Orders names by their keys (negative, zero or positive), for ordered sets of names in any case.
int CompareNamesInAnyCase(std::string_view a, std::string_view b);
// A hash of the key, for hashed sets of names in any case.
std::size_t HashNameInAnyCase(std::string_view name);

}  // namespace qor::host_api

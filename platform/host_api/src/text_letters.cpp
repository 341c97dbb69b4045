// The letters of a host text (see text_letters.h); the case rules of letters outside the code page are ICU's.
#include "host_api/text_letters.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "resources/code_page.h"

namespace qor::host_api {
namespace {

constexpr std::size_t kEscapeSize = 7;  // "\U+XXXX"

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The UTF-16 unit of an escape at `at`, or none.
std::optional<char16_t> EscapeAt(std::string_view text, std::size_t at) {
  if (text.size() - at < kEscapeSize || text.compare(at, 3, "\\U+") != 0) return std::nullopt;
  int value = 0;
  for (std::size_t i = at + 3; i < at + kEscapeSize; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return static_cast<char16_t>(value);
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendEscape(std::string& out, char32_t unit) {
  char escape[16];  // room for the digits of any unsigned, as the compiler counts them
  std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(unit));
  out += escape;
}

// The letter `code` as bytes of the code page where it has one, else as its escapes.
void AppendLetter(std::string& out, char32_t code) {
  if (code <= 0xFFFF) {
    if (const std::optional<char> byte = qor::res::ByteOf(static_cast<char16_t>(code))) {
      out += *byte;
      return;
    }
    AppendEscape(out, code);
    return;
  }
  const char32_t offset = code - 0x10000;
  AppendEscape(out, 0xD800 + (offset >> 10));
  AppendEscape(out, 0xDC00 + (offset & 0x3FF));
}

template <class Change, class Byte>
std::string ChangedLetter(std::string_view text, const TextLetter& letter, std::size_t at, Change change,
                          Byte byte) {
  if (!letter.escaped) return std::string(1, byte(text[at]));
  const auto changed = static_cast<char32_t>(change(static_cast<UChar32>(letter.code)));
  if (changed == letter.code) return std::string(text.substr(at, letter.size));
  std::string out;
  AppendLetter(out, changed);
  return out;
}

template <class ChangeLetter>
std::string ChangedText(std::string_view text, ChangeLetter change) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TextLetter letter = LetterAt(text, at);
    out += change(text, letter, at);
    at += letter.size;
  }
  return out;
}

// Whether a name is ASCII without a backslash (so without an escape): its key is its lower case.
bool IsPlainAscii(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') return false;
  }
  return true;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A letter's place in the order: the code page's bytes first, by value, then the escaped letters by character.
char32_t OrderOf(const TextLetter& letter) { return letter.escaped ? 0x100 + letter.code : letter.code; }

}  // namespace

TextLetter LetterAt(std::string_view text, std::size_t at) {
  const std::optional<char16_t> unit = EscapeAt(text, at);
  if (!unit) return {1, static_cast<unsigned char>(text[at]), false};
  if (IsHighSurrogate(*unit)) {
    const std::optional<char16_t> low = EscapeAt(text, at + kEscapeSize);
    if (low && IsLowSurrogate(*low)) {
      const char32_t code = 0x10000 + ((static_cast<char32_t>(*unit) - 0xD800) << 10) + (*low - 0xDC00);
      return {2 * kEscapeSize, code, true};
    }
  }
  return {kEscapeSize, *unit, true};
}

std::size_t LetterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += LetterAt(text, at).size) ++count;
  return count;
}

std::string UpperLetter(std::string_view text, const TextLetter& letter, std::size_t at) {
  return ChangedLetter(text, letter, at, u_toupper, [](char c) { return qor::res::ToUpper(c); });
}

std::string LowerLetter(std::string_view text, const TextLetter& letter, std::size_t at) {
  return ChangedLetter(text, letter, at, u_tolower, [](char c) { return qor::res::ToLower(c); });
}

std::string UpperLetters(std::string_view text) { return ChangedText(text, UpperLetter); }

std::string LowerLetters(std::string_view text) { return ChangedText(text, LowerLetter); }

int CompareLetters(std::string_view a, std::string_view b) {
  std::size_t atA = 0, atB = 0;
  while (atA < a.size() && atB < b.size()) {
    const TextLetter letterA = LetterAt(a, atA);
    const TextLetter letterB = LetterAt(b, atB);
    const char32_t orderA = OrderOf(letterA), orderB = OrderOf(letterB);
    if (orderA != orderB) return orderA < orderB ? -1 : 1;
    atA += letterA.size;
    atB += letterB.size;
  }
  return (atA < a.size()) - (atB < b.size());
}

std::u16string LettersToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TextLetter letter = LetterAt(text, at);
    if (!letter.escaped) {
      out += qor::res::ToUtf16(static_cast<unsigned char>(text[at]));
    } else if (letter.code <= 0xFFFF) {
      out += static_cast<char16_t>(letter.code);
    } else {
      const char32_t offset = letter.code - 0x10000;
      out += static_cast<char16_t>(0xD800 + (offset >> 10));
      out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
    at += letter.size;
  }
  return out;
}

std::string FoldedName(std::string_view name) {
  std::string key;
  if (IsPlainAscii(name)) {
    key.reserve(name.size());
    for (char c : name) key += AsciiLower(c);
    return key;
  }
  const std::u16string letters = LettersToUtf16(name);
  // Full folding may lengthen a text (ß to ss, ŉ to ʼn): at most three units for one.
  std::u16string folded(letters.size() * 3 + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), letters.data(),
                                       static_cast<int32_t>(letters.size()), U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) {
    folded = letters;  // not reached: the room is enough for any text
  } else {
    folded.resize(static_cast<std::size_t>(length));
  }
  // In UTF-8, half a pair alone as its unit.
  return qor::res::Utf16ToUtf8(folded);
}

bool SameNameInAnyCase(std::string_view a, std::string_view b) {
  if (IsPlainAscii(a) && IsPlainAscii(b)) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
  }
  return CompareNamesInAnyCase(a, b) == 0;
}

int CompareNamesInAnyCase(std::string_view a, std::string_view b) {
  if (IsPlainAscii(a) && IsPlainAscii(b)) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
      const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
      if (x != y) return x < y ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
  }
  if (a == b) return 0;
  // ICU compares the folded letters without making them, in the order of their characters: the order of the keys
  // (the folded letters in UTF-8).
  const std::u16string x = LettersToUtf16(a), y = LettersToUtf16(b);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t order =
      u_strCaseCompare(x.data(), static_cast<int32_t>(x.size()), y.data(), static_cast<int32_t>(y.size()),
                       U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status);
  if (U_FAILURE(status)) {
    const int keys = FoldedName(a).compare(FoldedName(b));  // not reached: the texts are within ICU's lengths
    return (keys > 0) - (keys < 0);
  }
  return (order > 0) - (order < 0);
}

std::size_t HashNameInAnyCase(std::string_view name) {
  std::size_t hash = 14695981039346656037u;  // FNV-1a over the key
  const auto add = [&hash](char c) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211u;
  };
  if (IsPlainAscii(name)) {
    for (char c : name) add(AsciiLower(c));
  } else {
    for (char c : FoldedName(name)) add(c);
  }
  return hash;
}

}  // namespace qor::host_api

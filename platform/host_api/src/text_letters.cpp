// The letters of a host text (see text_letters.h); the case rules of letters outside the code page are ICU's.
#include "host_api/text_letters.h"

#include <unicode/uchar.h>

#include <cstdio>
#include <optional>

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

}  // namespace qor::host_api

#include "dxf_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "resources/code_page.h"
#include "win/codepage.h"

namespace qor::host::dxf {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The code pages a file may name by a name of their own, with the converter's names for them.
constexpr std::pair<std::string_view, std::string_view> kNamedCodePages[] = {
    {"ASCII", "ASCII"},    {"MACINTOSH", "MACINTOSH"}, {"BIG5", "BIG5"},   {"GB2312", "GB2312"},
    {"KSC5601", "CP949"},  {"JOHAB", "JOHAB"},         {"UTF-8", "UTF-8"}, {"UTF8", "UTF-8"}};

// The digits after `prefix` at the start of `name`; "" when `name` is not the prefix followed by digits alone.
std::string_view NumberAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return {};
  const std::string_view number = name.substr(prefix.size());
  return number.find_first_not_of("0123456789") == std::string_view::npos ? number : std::string_view();
}

// The Windows-1250 byte of a character; none when the code page lacks it.
std::optional<char> AnsiChar(char16_t c) {
  if (c < 0x80) return static_cast<char>(c);
  return res::ByteOf(c);
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

constexpr std::size_t kEscapeSize = 7;  // "\U+XXXX"

// The character of an escape "\U+XXXX" at the start of `text`, or -1.
int EscapeAt(std::u16string_view text) {
  if (text.size() < kEscapeSize || text[0] != u'\\' || text[1] != u'U' || text[2] != u'+') return -1;
  int value = 0;
  for (std::size_t i = 3; i < kEscapeSize; ++i) {
    int digit = HexValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

void AppendEscape(std::string& out, char16_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const char escape[kEscapeSize] = {'\\', 'U', '+', kDigits[(c >> 12) & 15], kDigits[(c >> 8) & 15],
                                    kDigits[(c >> 4) & 15], kDigits[c & 15]};
  out.append(escape, kEscapeSize);
}

// A character of the first plane in Windows-1250: its byte, else its escape.
void AppendLetter(std::string& out, char16_t c) {
  if (std::optional<char> ansi = AnsiChar(c))
    out += *ansi;
  else
    AppendEscape(out, c);
}

// A UTF-8 text read straight into Windows-1250, each letter its byte or its escape, as AppendInHostCodePage reads
// its characters: true for a text of valid UTF-8 of the first plane without a backslash (which may start an escape),
// the common texts of a UTF-8 file; false, with `out` to be cleared, for any other, which goes the general way.
bool Utf8InHostCodePage(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() * 2);
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (lead == '\\') return false;
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const auto follow = [&](std::size_t at) {
      return at < size && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80 ? static_cast<unsigned char>(text[at]) & 0x3F
                                                                                 : 0x100;
    };
    if (lead >= 0xC2 && lead < 0xE0) {
      const unsigned second = follow(i + 1);
      if (second > 0x3F) return false;
      AppendLetter(out, static_cast<char16_t>(((lead & 0x1Fu) << 6) | second));
      i += 2;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      const unsigned second = follow(i + 1), third = follow(i + 2);
      if (second > 0x3F || third > 0x3F) return false;
      const unsigned c = ((lead & 0x0Fu) << 12) | (second << 6) | third;
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return false;  // overlong, or half a UTF-16 pair
      AppendLetter(out, static_cast<char16_t>(c));
      i += 3;
    } else {
      return false;  // beyond the first plane, or no letter starts here
    }
  }
  return true;
}

// Windows-1250 text: escapes decoded where the code page has their character, characters it lacks escaped (an
// escape of a character the code page lacks stays as it stands).
void AppendInHostCodePage(std::string& out, std::u16string_view text) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80 && c != u'\\') {
      out += static_cast<char>(c);
      continue;
    }
    if (const int escaped = EscapeAt(text.substr(i)); escaped >= 0) {
      if (std::optional<char> ansi = AnsiChar(static_cast<char16_t>(escaped))) {
        out += *ansi;
      } else {
        for (std::size_t k = 0; k < kEscapeSize; ++k) out += static_cast<char>(text[i + k]);
      }
      i += kEscapeSize - 1;
      continue;
    }
    if (std::optional<char> ansi = AnsiChar(c)) {
      out += *ansi;
    } else {
      AppendEscape(out, c);
    }
  }
}

bool NeedsWork(std::string_view text, bool highBytes) {
  if (!highBytes) return text.find('\\') != std::string_view::npos;
  for (char c : text) {
    if (c == '\\' || static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

std::optional<std::u16string> FromUtf8(std::string_view text) {
  int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::u16string wide(static_cast<std::size_t>(size), u'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      reinterpret_cast<LPWSTR>(wide.data()), size);
  return wide;
}

// A whole text through the converter, which is flushed at the end: a converter that holds a character back (to join
// it with a combining mark that may follow) gives it up there. None for a text that is not valid in the code page.
std::optional<std::u16string> Convert(iconv_t converter, std::string_view text) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string in(text);
  std::u16string out(text.size() * 2 + 4, u'\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * sizeof(char16_t);
  if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
      iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  out.resize(out.size() - outLeft / sizeof(char16_t));
  return out;
}

// The text with its escapes "\U+XXXX" turned into their characters.
std::u16string Unescaped(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    int escaped = EscapeAt(text.substr(i));
    if (escaped >= 0) {
      out += static_cast<char16_t>(escaped);
      i += kEscapeSize - 1;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The length of the valid UTF-8 character at the start of `text` (a byte of 0x80 or above first), or, for an
// invalid sequence, the negated length of its longest valid start (at least 1): the bytes one replacement stands for.
int Utf8Sequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (at >= text.size()) return -i;
    const unsigned char next = byte(at);
    if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return -i;
  }
  return length;
}


// The characters of the code page's bytes, when each byte reads alone as one character (or as none); none for a code
// page of characters of several bytes.
std::optional<SingleByteLetters> ReadSingleByteLetters(iconv_t converter) {
  SingleByteLetters letters{};
  for (unsigned byte = 0; byte < letters.size(); ++byte) {
    const char in = static_cast<char>(byte);
    char16_t out[4];
    char* inPtr = const_cast<char*>(&in);
    std::size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const bool read = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    if (!read && errno == EINVAL) return std::nullopt;  // the byte begins a character of several bytes
    const bool flushed = read && iconv(converter, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    letters[byte] = flushed && sizeof out - outLeft == sizeof(char16_t) ? out[0] : kNoLetter;
  }
  return letters;
}

// RepairUtf8 for a code page of characters of several bytes: each byte at which no character of the page starts (or
// the start of one that the text's end breaks off) is replaced, and the reading goes on after it.
bool RepairMultiByte(iconv_t converter, std::string_view text, std::string& repaired) {
  std::string in(text);
  std::u16string out(text.size() * 2 + 4, u'\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  std::size_t copied = 0;  // the bytes of the text up to here are in `repaired`, where it is made
  bool mended = false;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    char* outPtr = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(char16_t);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
        iconv(converter, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
      break;
    }
    const bool brokenOff = errno == EINVAL || inLeft == 0;
    const std::size_t bad = static_cast<std::size_t>(inPtr - in.data());
    if (!mended) repaired.clear();
    mended = true;
    repaired.append(text.substr(copied, bad - copied));
    repaired += kReplacementChar;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (brokenOff) {
      copied = text.size();
      break;
    }
    ++inPtr;
    --inLeft;
    copied = bad + 1;
  }
  if (mended) repaired.append(text.substr(copied));
  return mended;
}

}  // namespace

bool IsUtf8File(std::string_view version, std::string_view codePage) {
  std::string release = win::ToUpper(version);
  if (release.size() == 6 && release.starts_with("AC") && release >= "AC1021") return true;
  std::string upper = win::ToUpper(codePage);
  return upper == "UTF-8" || upper == "UTF8";
}

bool RepairUtf8(std::string_view text, std::string& repaired) {
  std::size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  bool valid = true;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      if (!valid) repaired += text[at];
      ++at;
      continue;
    }
    const int length = Utf8Sequence(text.substr(at));
    if (length > 0) {
      if (!valid) repaired.append(text, at, static_cast<std::size_t>(length));
      at += static_cast<std::size_t>(length);
      continue;
    }
    if (valid) {
      repaired.assign(text, 0, at);
      valid = false;
    }
    repaired += kReplacementChar;
    at += static_cast<std::size_t>(-length);
  }
  return !valid;
}

std::string ConverterName(std::string_view codePage) {
  const std::string upper = win::ToUpper(codePage);
  for (const auto& [name, converter] : kNamedCodePages) {
    if (upper == name) return std::string(converter);
  }
  std::string_view number = NumberAfter(upper, "ANSI_");
  if (number.empty()) number = NumberAfter(upper, "DOS");
  if (!number.empty()) return number == "1250" ? "" : "CP" + std::string(number);
  if (const std::string_view part = NumberAfter(upper, "ISO8859-"); !part.empty()) {
    return "ISO-8859-" + std::string(part);
  }
  return "";
}

bool KnowsCodePage(std::string_view codePage) {
  const std::string name = ConverterName(codePage);
  if (name.empty()) {
    const std::string upper = win::ToUpper(codePage);
    return upper.empty() || upper == "ANSI_1250" || upper == "DOS1250";
  }
  const iconv_t converter = iconv_open("UTF-16LE", name.c_str());
  if (converter == kNoConverter) return false;
  iconv_close(converter);
  return true;
}

TextDecoder::TextDecoder(std::string_view version, std::string_view codePage) {
  if (IsUtf8File(version, codePage)) {
    kind_ = Kind::kUtf8;
    return;
  }
  const std::string name = ConverterName(codePage);
  if (name.empty()) return;
  const iconv_t converter = iconv_open("UTF-16LE", name.c_str());
  if (converter == kNoConverter) return;
  // A code page whose every byte reads alone as one character (or as none) is read through a table of them, made
  // here: a text is then read letter for letter, a combining mark after its letter as the file has it.
  if (std::optional<SingleByteLetters> letters = ReadSingleByteLetters(converter)) {
    kind_ = Kind::kSingleByte;
    letters_ = *letters;
    iconv_close(converter);
  } else {
    kind_ = Kind::kMultiByte;
    other_ = converter;
  }
}

bool TextDecoder::Repair(std::string_view text, std::string& repaired) const {
  switch (kind_) {
    case Kind::kHost:
      return false;
    case Kind::kUtf8:
      return RepairUtf8(text, repaired);
    case Kind::kMultiByte:
      return RepairMultiByte(other_, text, repaired);
    case Kind::kSingleByte:
      break;
  }
  const auto lacking = [this](char c) { return letters_[static_cast<unsigned char>(c)] == kNoLetter; };
  const auto first = std::find_if(text.begin(), text.end(), lacking);
  if (first == text.end()) return false;
  repaired.assign(text.begin(), first);
  for (auto at = first; at != text.end(); ++at) repaired += lacking(*at) ? kReplacementChar : *at;
  return true;
}

TextEncoder::TextEncoder(std::string_view version, std::string_view codePage) {
  if (IsUtf8File(version, codePage)) {
    kind_ = Kind::kUtf8;
    return;
  }
  const std::string name = ConverterName(codePage);
  if (name.empty()) return;
  const iconv_t reader = iconv_open("UTF-16LE", name.c_str());
  if (reader == kNoConverter) return;
  if (std::optional<SingleByteLetters> letters = ReadSingleByteLetters(reader)) {
    // The way back of the reader's table: each character the code page has, by its byte (the first byte of a
    // character two bytes stand for).
    iconv_close(reader);
    kind_ = Kind::kSingleByte;
    bytes_.assign(0x10000, -1);
    for (std::size_t byte = letters->size(); byte-- > 0;) {
      if ((*letters)[byte] != kNoLetter) bytes_[(*letters)[byte]] = static_cast<std::int16_t>(byte);
    }
    return;
  }
  other_ = iconv_open(name.c_str(), "UTF-16LE");
  if (other_ == kNoConverter) {
    iconv_close(reader);
    return;
  }
  back_ = reader;
  kind_ = Kind::kMultiByte;
}

TextEncoder::~TextEncoder() {
  if (other_ != kNoConverter) iconv_close(other_);
  if (back_ != kNoConverter) iconv_close(back_);
}

bool TextEncoder::AppendCode(std::string& out, char16_t c) const {
  if (kind_ == Kind::kSingleByte) {
    if (bytes_[c] < 0) return false;
    out += static_cast<char>(bytes_[c]);
    return true;
  }
  char16_t in = c;
  char* inPtr = reinterpret_cast<char*>(&in);
  std::size_t inLeft = sizeof in;
  char code[8];
  char* codePtr = code;
  std::size_t codeLeft = sizeof code;
  iconv(other_, nullptr, nullptr, nullptr, nullptr);
  if (iconv(other_, &inPtr, &inLeft, &codePtr, &codeLeft) == static_cast<std::size_t>(-1) ||
      iconv(other_, nullptr, nullptr, &codePtr, &codeLeft) == static_cast<std::size_t>(-1)) {
    return false;
  }
  // What the converter wrote is the character's code when it reads back as the character alone.
  char* backPtr = code;
  std::size_t backLeft = sizeof code - codeLeft;
  char16_t read[4];
  char* readPtr = reinterpret_cast<char*>(read);
  std::size_t readLeft = sizeof read;
  iconv(back_, nullptr, nullptr, nullptr, nullptr);
  if (iconv(back_, &backPtr, &backLeft, &readPtr, &readLeft) == static_cast<std::size_t>(-1) ||
      iconv(back_, nullptr, nullptr, &readPtr, &readLeft) == static_cast<std::size_t>(-1) ||
      sizeof read - readLeft != sizeof(char16_t) || read[0] != c) {
    return false;
  }
  out.append(code, sizeof code - codeLeft);
  return true;
}

std::string_view TextEncoder::Encode(std::string_view text, std::string& scratch) const {
  if (kind_ == Kind::kHost || !NeedsWork(text, true)) return text;
  std::u16string wide = Unescaped(win::ToUtf16(text));
  scratch.clear();
  if (kind_ == Kind::kUtf8) {
    for (std::size_t i = 0; i < wide.size(); ++i) {
      char32_t c = wide[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        AppendEscape(scratch, static_cast<char16_t>(c));  // half a pair alone has no UTF-8 form
        continue;
      }
      if (c < 0x80) {
        scratch += static_cast<char>(c);
      } else if (c < 0x800) {
        scratch += static_cast<char>(0xC0 | (c >> 6));
        scratch += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        scratch += static_cast<char>(0xE0 | (c >> 12));
        scratch += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        scratch += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        scratch += static_cast<char>(0xF0 | (c >> 18));
        scratch += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        scratch += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        scratch += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return scratch;
  }
  for (char16_t c : wide) {
    if (!AppendCode(scratch, c)) AppendEscape(scratch, c);
  }
  return scratch;
}

TextDecoder::~TextDecoder() {
  if (other_ != kNoConverter) iconv_close(other_);
}

TextDecoder::TextDecoder(TextDecoder&& other) noexcept
    : kind_(other.kind_), letters_(other.letters_), other_(std::exchange(other.other_, kNoConverter)) {}

TextDecoder& TextDecoder::operator=(TextDecoder&& other) noexcept {
  if (this != &other) {
    if (other_ != kNoConverter) iconv_close(other_);
    kind_ = other.kind_;
    letters_ = other.letters_;
    other_ = std::exchange(other.other_, kNoConverter);
  }
  return *this;
}

std::optional<std::u16string> TextDecoder::Characters(std::string_view text) const {
  switch (kind_) {
    case Kind::kHost:
      return win::ToUtf16(text);
    case Kind::kUtf8:
      return FromUtf8(text);
    case Kind::kMultiByte:
      return Convert(other_, text);
    case Kind::kSingleByte:
      break;
  }
  std::u16string wide;
  wide.reserve(text.size());
  for (char c : text) {
    const char16_t letter = letters_[static_cast<unsigned char>(c)];
    if (letter == kNoLetter) return std::nullopt;
    wide += letter;
  }
  return wide;
}

std::string_view TextDecoder::Decode(std::string_view text, std::string& scratch) const {
  if (!NeedsWork(text, kind_ != Kind::kHost)) return text;
  if (kind_ == Kind::kUtf8 && Utf8InHostCodePage(text, scratch)) return scratch;
  std::optional<std::u16string> wide = Characters(text);
  if (!wide) {
    // What the code page gives no character reads as the replacement, the rest as it is.
    std::string repaired;
    Repair(text, repaired);
    wide = Characters(repaired);
    if (!wide) wide = win::ToUtf16(repaired);
  }
  scratch.clear();
  AppendInHostCodePage(scratch, *wide);
  return scratch;
}

}  // namespace qor::host::dxf

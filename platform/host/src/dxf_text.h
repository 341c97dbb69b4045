// The texts of a drawing file in the host's code page, Windows-1250.
//
// A file's texts are encoded as its header says: UTF-8 from release 2007 on ($ACADVER AC1021 and later), before
// that the code page $DWGCODEPAGE names: the Windows code pages ANSI_n (ANSI_1250, ANSI_1252, ANSI_932, ...), the
// DOS code pages DOSn, ISO8859-n, MACINTOSH, BIG5, GB2312, KSC5601, JOHAB, ASCII and UTF-8, in any case
// (ConverterName); a file without one is taken to be in Windows-1250, and so is one whose code page the system's
// converter does not know (KnowsCodePage: the reader warns of it). The escape "\U+XXXX" (four hexadecimal digits) stands for a
// character a file's code page lacks.
//
// Read, every character becomes its Windows-1250 byte; a character Windows-1250 lacks is kept as its escape
// "\U+XXXX" (upper-case digits; a character beyond U+FFFF as the escapes of its two UTF-16 halves). Written, each
// character becomes the one code its file's code page has for it, and a character the page has no single code for
// is written as its escape: the writer is the inverse of the reader, so that a text read and written comes back
// letter for letter, and a name reads the same in its table entry and in every group that names it. (The converter
// of some code pages, Hebrew and Vietnamese, would write such a character as a letter and a combining mark; and
// two codes of the Japanese and traditional Chinese pages stand for one character, which is written back as the
// page's own code for it.)
//
// A byte (or a sequence of bytes) that the file's code page gives no character is read as kReplacementChar: the
// reader mends such a text before it decodes it (Repair), and tells of it, so that one stray byte changes nothing
// else of the text. Each text is converted on its own, letter for letter as the file holds it: a letter followed by
// a combining mark stays two characters, and nothing of one text is held over to the next.
#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::host::dxf {

// Whether a file of this release ($ACADVER) and code page ($DWGCODEPAGE) holds its texts in UTF-8.
bool IsUtf8File(std::string_view version, std::string_view codePage);

// The name the system's converter (iconv) gives the code page a file names: "CP1252" for ANSI_1252, "CP850" for
// DOS850, "ISO-8859-2" for ISO8859-2, "CP949" for KSC5601 (Korean Wansung), "MACINTOSH", "BIG5", "GB2312", "JOHAB",
// "ASCII", "UTF-8". "" for the host's own code page (Windows-1250, or no name) and for a name that is none of these.
std::string ConverterName(std::string_view codePage);
// Whether the texts of a file in this code page ($DWGCODEPAGE, in a release before 2007) read as what they are: the
// host's own, UTF-8, or a code page the converter knows. False for any other name, whose texts are read as
// Windows-1250.
bool KnowsCodePage(std::string_view codePage);

// The character a text gets in place of what it cannot hold: what the code page conversion writes for a
// character Windows-1250 lacks.
inline constexpr char kReplacementChar = '?';

// A text of a UTF-8 file that is not valid UTF-8 (another program wrote a byte of its own code page into it): false
// when it is valid. Else `repaired` is the text with its valid characters as they stand and each invalid byte
// sequence (a byte no character starts with, or the longest start of a character that breaks off) replaced by
// kReplacementChar. Overlong forms, surrogates and values above U+10FFFF are invalid.
bool RepairUtf8(std::string_view text, std::string& repaired);

// The characters of the bytes of a code page whose every byte reads alone as one character (or as none:
// kNoLetter).
using SingleByteLetters = std::array<char16_t, 256>;
inline constexpr char16_t kNoLetter = 0xFFFF;

class TextDecoder {
 public:
  // Texts in Windows-1250 (where only escapes are decoded).
  TextDecoder() = default;
  // The encoding of a file by its $ACADVER and $DWGCODEPAGE ("" when absent).
  TextDecoder(std::string_view version, std::string_view codePage);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;
  TextDecoder(TextDecoder&& other) noexcept;
  TextDecoder& operator=(TextDecoder&& other) noexcept;

  // A text of the file with what its code page gives no character mended: false when there is nothing to mend (or
  // the texts are read as Windows-1250, which keeps every byte). Else `repaired` is the text with its valid
  // characters as they stand and each byte the page has no character for (in UTF-8: each invalid byte sequence, as
  // RepairUtf8 says; in a page of several bytes a character: each byte no character starts at) replaced by
  // kReplacementChar.
  bool Repair(std::string_view text, std::string& repaired) const;

  // The text in Windows-1250: `text` itself when nothing changes (plain ASCII, the common case), else the
  // converted text, made in `scratch`. A text Repair would mend is read mended.
  std::string_view Decode(std::string_view text, std::string& scratch) const;

 private:
  // The characters of a text; none when the encoding gives some of its bytes none.
  std::optional<std::u16string> Characters(std::string_view text) const;

  // kSingleByte: each byte is one character, looked up in `letters_`; kMultiByte: the converter reads each text
  // whole and is flushed at its end.
  enum class Kind { kHost, kUtf8, kSingleByte, kMultiByte };

  Kind kind_ = Kind::kHost;
  SingleByteLetters letters_{};                    // kSingleByte: the character of each byte
  iconv_t other_ = reinterpret_cast<iconv_t>(-1);  // kMultiByte: from the file's code page to UTF-16LE
};

// Texts of the host's code page written in a file's encoding, the way back of TextDecoder: a text read and written
// in the same encoding comes back letter for letter. Escapes "\U+XXXX" become their characters where the file's
// encoding has a single code for them; any other character is written as its escape.
class TextEncoder {
 public:
  // Texts written as the host stores them (Windows-1250).
  TextEncoder() = default;
  TextEncoder(std::string_view version, std::string_view codePage);
  ~TextEncoder();
  TextEncoder(const TextEncoder&) = delete;
  TextEncoder& operator=(const TextEncoder&) = delete;

  // `text` itself when nothing changes (plain ASCII, or a file in the host's code page), else the text made in
  // `scratch`.
  std::string_view Encode(std::string_view text, std::string& scratch) const;

 private:
  // The code of one character in the file's code page; false when it has no single code for it.
  bool AppendCode(std::string& out, char16_t c) const;

  // kSingleByte: the byte of each character, looked up in `bytes_`; kMultiByte: the converter writes each character,
  // and what it writes is taken where it reads back as that character alone.
  enum class Kind { kHost, kUtf8, kSingleByte, kMultiByte };
  Kind kind_ = Kind::kHost;
  std::vector<std::int16_t> bytes_;                // kSingleByte: by character, its byte; -1 for none
  iconv_t other_ = reinterpret_cast<iconv_t>(-1);  // kMultiByte: from UTF-16LE to the file's code page
  iconv_t back_ = reinterpret_cast<iconv_t>(-1);   // kMultiByte: from the file's code page to UTF-16LE
};

}  // namespace qor::host::dxf

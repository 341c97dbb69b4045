// The system's code page, Windows-1250: its bytes as UTF-16 and UTF-8 and back, and its case rules. Texts are
// single-byte strings in this code page everywhere, the resource scripts' included; only OLE strings and wide calls
// use UTF-16. The Windows stand-in's code-page functions work over these (win/codepage.h), which give them to the
// system under the names qor::win::ToUtf16 and so on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qor::res {

char16_t ToUtf16(unsigned char c);
std::u16string ToUtf16(std::string_view text);
// The byte of a UTF-16 unit; none when the code page has no byte for it.
std::optional<char> ByteOf(char16_t unit);
// Characters with no Windows-1250 byte become '?'.
std::string FromUtf16(std::u16string_view text);
std::string ToUtf8(std::string_view text);
std::string FromUtf8(std::string_view text);
// UTF-8 to UTF-16 (characters beyond the first plane as surrogate pairs), appended to `out`: false at the first
// malformed sequence, with what came before it appended. And back.
bool Utf8ToUtf16(std::string_view text, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view text);

char ToUpper(char c);
char ToLower(char c);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Compares byte by byte after the code page's case fold (ToLower): negative, zero or positive. This is the rule
// for names (files, registry keys, INI sections and keys, handles); texts shown to the user sort with
// qor::win::CollateNoCase (win/collation.h), as lstrcmpiA does.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace qor::res

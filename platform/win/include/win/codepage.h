// The system's code page, Windows-1250: conversions to and from UTF-16 and its case rules.
// Texts are single-byte strings in this code page everywhere; only OLE strings and wide calls use UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

UINT GetACP();
// cbMultiByte / cchWideChar of -1 mean "up to and including the terminating null"; an output size of 0 asks
// for the size needed. Code pages other than CP_ACP (Windows-1250) and CP_UTF8 fail with ERROR_INVALID_PARAMETER.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wide, int cchWide);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int cchWide, LPSTR multiByte, int cbMultiByte,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);
DWORD CharUpperBuffA(LPSTR text, DWORD length);
DWORD CharLowerBuffA(LPSTR text, DWORD length);
BOOL IsCharAlphaA(CHAR c);
BOOL IsCharUpperA(CHAR c);
BOOL IsCharLowerA(CHAR c);
// Linguistic comparisons for the user's locale (win/collation.h): -1, 0 or 1; a null text is an empty one.
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
int lstrlenA(LPCSTR text);
LPSTR lstrcpyA(LPSTR to, LPCSTR from);
LPSTR lstrcpynA(LPSTR to, LPCSTR from, int maxCount);
LPSTR lstrcatA(LPSTR to, LPCSTR from);
// Windows-1250 is a single-byte code page: no byte leads a double-byte character.
BOOL IsDBCSLeadByte(BYTE b);

namespace qor::win {

char16_t ToUtf16(unsigned char c);
std::u16string ToUtf16(std::string_view text);
// Characters with no Windows-1250 byte become '?'.
std::string FromUtf16(std::u16string_view text);
std::string ToUtf8(std::string_view text);
std::string FromUtf8(std::string_view text);

char ToUpper(char c);
char ToLower(char c);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Compares byte by byte after the code page's case fold (ToLower): negative, zero or positive. This is the rule
// for names (files, registry keys, INI sections and keys, handles); texts shown to the user sort with
// qor::win::CollateNoCase (win/collation.h), as lstrcmpiA does.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace qor::win

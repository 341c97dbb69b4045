// The code-page functions of the Windows API over the system's code page, Windows-1250 (resources/code_page.h: its
// conversions to and from UTF-16 and its case rules, here also as qor::win::ToUtf16 and the others).
#pragma once

#include <string>
#include <string_view>

#include "resources/code_page.h"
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

// The code page itself (resources/code_page.h), under the names the system uses.
using qor::res::CompareNoCase;
using qor::res::EqualNoCase;
using qor::res::FromUtf16;
using qor::res::FromUtf8;
using qor::res::ToLower;
using qor::res::ToUpper;
using qor::res::ToUtf16;
using qor::res::ToUtf8;

}  // namespace qor::win

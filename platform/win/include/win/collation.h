// Linguistic text comparison: how Windows orders texts for a locale (lstrcmpA, lstrcmpiA, CompareStringA and the
// controls that keep their items sorted), as against the byte order of strcmp and the code-page case fold of
// qor::win::CompareNoCase, which stays the rule for names (files, registry keys, INI sections and keys).
//
// Texts are Windows-1250 bytes; they are compared as Unicode by ICU's collation for the locale. Letters with
// diacritics sort with their base letters ("\x8Aoup\xEC" before "Trubka" in the neutral collation), case and
// accents decide only between texts that are otherwise equal, blanks and punctuation sort before digits and digits
// before letters; a locale's own rules come on top (Czech: "\xC8" after every "C", "ch" after "h").
//
// The user's locale, which lstrcmpA, lstrcmpiA, CompareStringA(LOCALE_USER_DEFAULT) and the controls use, is read
// at every comparison from the environment: QOR_LOCALE when set (a locale name such as "cs_CZ", "de" or "root"),
// else the process's locale from LC_ALL, LC_COLLATE or LANG (as setlocale(LC_COLLATE, "") would choose it). "C",
// "POSIX", an empty name and a locale ICU does not know give the neutral (root) collation.
//
// Still departs from Windows:
// - Windows' "word sort" (the default without SORT_STRINGSORT) gives hyphens and apostrophes almost no weight;
//   here they sort as the other punctuation does, as in a string sort. ICU has no such mode and none of the
//   system's lists holds words of that kind.
// - The order of two texts that differ only in characters that both collations ignore (control characters) is the
//   collation's: such texts compare equal here and on Windows alike, but the weights ICU and Windows give to rarer
//   characters and symbols may differ in places; letters, digits, blanks and common punctuation agree.
// - CompareStringA knows the locale identifiers of the languages written in Windows-1250 (Czech, Slovak, Polish,
//   Hungarian, Slovenian, Croatian, Romanian, Albanian) and English and German, besides the user's, the system's
//   and the invariant locale; others fail with ERROR_INVALID_PARAMETER. Sort identifiers (the high bits) are
//   ignored.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

constexpr LCID LOCALE_NEUTRAL = 0x0000;
constexpr LCID LOCALE_INVARIANT = 0x007F;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

constexpr DWORD NORM_IGNORECASE = 0x00000001;
constexpr DWORD NORM_IGNORENONSPACE = 0x00000002;
constexpr DWORD NORM_IGNORESYMBOLS = 0x00000004;
constexpr DWORD SORT_DIGITSASNUMBERS = 0x00000008;
constexpr DWORD LINGUISTIC_IGNORECASE = 0x00000010;
constexpr DWORD LINGUISTIC_IGNOREDIACRITIC = 0x00000020;
constexpr DWORD NORM_IGNOREKANATYPE = 0x00010000;
constexpr DWORD NORM_IGNOREWIDTH = 0x00020000;
constexpr DWORD SORT_STRINGSORT = 0x00001000;
constexpr DWORD NORM_LINGUISTIC_CASING = 0x08000000;

constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN; 0 with the last error set for a null text
// (ERROR_INVALID_PARAMETER), an unknown flag (ERROR_INVALID_FLAGS) or an unknown locale (ERROR_INVALID_PARAMETER).
// A negative length means "up to the terminating null".
int CompareStringA(LCID locale, DWORD flags, LPCSTR a, int aLength, LPCSTR b, int bLength);

#define CompareString CompareStringA

namespace qor::win {

// lstrcmpA's and lstrcmpiA's orders for the user's locale: -1, 0 or 1.
int Collate(std::string_view a, std::string_view b);
int CollateNoCase(std::string_view a, std::string_view b);

// The ICU name of the user's locale as the comparisons resolve it now ("root" for the neutral collation).
std::string UserCollationLocale();

}  // namespace qor::win

// The private-profile (INI) functions: settings files of "[section]" headers and "key=value" lines.
//
// Files are Windows-1250 bytes. The file name goes through HostPath; a bare name without any folder (and a null
// name, which stands for "win.ini") names a file in the profile folder (qor::win::ProfileFolder), where Windows
// would look in its own folder. Every call reads the file as it is on the disk at that moment.
//
// Reading:
// - Section and key names are matched without regard to case (Windows-1250 rules) after trimming blanks around
//   them; keys and values are trimmed of blanks, and one pair of equal quotes (single or double) around a value is
//   removed. Lines whose first non-blank character is ';' are comments. Lines before the first section belong to no
//   section. Where a section or a key occurs twice, the first one counts.
// - A missing file, section or key gives the default (null means ""), trimmed of trailing blanks; the last error is
//   then ERROR_FILE_NOT_FOUND.
// - A result that does not fit is cut to the buffer: a single value is followed by a null and the return value is
//   nSize - 1; a list (section names, key names, a section's lines) has its last string cut and two nulls after it,
//   and the return value is nSize - 2. A list is null-separated and ends in two nulls; its return value counts every
//   character but the last null.
//
// Writing:
// - Lines an edit does not touch keep their bytes exactly (comments, blank lines, duplicates, odd lines, line
//   ends). A replaced value keeps the line's place, the key's stored case and the line's end; a new key goes after
//   the last non-blank line of its section; a new section goes at the end of the file. New lines end as the file's
//   lines already do: CR LF in a new file or one without any line end, LF in a file whose first line ends in LF.
// - Every write replaces the file atomically (a new file beside it renamed over it) under an exclusive lock on its
//   folder, so a reader never sees half a file and two writers never lose each other's change. A failed write
//   leaves the old file as it was and returns FALSE with the last error set. The folder is not created: a missing
//   folder fails with ERROR_PATH_NOT_FOUND. A file with the read-only attribute (no write permission bit) is not
//   changed: ERROR_ACCESS_DENIED.
// - Texts that could not be read back as written are refused with ERROR_INVALID_PARAMETER and nothing is written:
//   any name or value holding a CR or LF, an empty (or all-blank) section or key name, a section name holding ']',
//   a key name holding '=' or beginning with ';' or '['.
//
// Not done: the mapping of INI files to the registry, the cache that Windows keeps (every call goes to the disk),
// GetPrivateProfileStruct, the wide-character forms and UTF-16 files.
#pragma once

#include "win/types.h"

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returned, DWORD size,
                               LPCSTR fileName);
// The value's leading decimal number: an optional sign and the digits that follow (0 when there are none), wrapping
// to 32 bits; a negative number comes back as its two's complement, as Windows gives it (whatever its documentation
// says), so a caller reading into an int gets it back. A missing or empty value gives the default.
UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName);
// The section's lines as "key=value" strings (and lines without '=' as they stand), a list as above.
DWORD GetPrivateProfileSectionA(LPCSTR appName, LPSTR returned, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNamesA(LPSTR returned, DWORD size, LPCSTR fileName);

// A null text deletes the key; a null key deletes the whole section (its header and every line up to the next
// section). Deleting what is not there succeeds and leaves the file as it is (a missing file is not created). All
// three null asks Windows to flush its cache: there is none, and the answer is FALSE, as documented.
BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR text, LPCSTR fileName);
// Replaces the section's lines (up to its trailing blank lines) with the list of null-terminated strings ending
// in an empty one; a missing section is added. A null list deletes the section. A string that would not read back
// as a line of the section (blank, beginning with '[', holding a CR or LF) is refused with ERROR_INVALID_PARAMETER.
BOOL WritePrivateProfileSectionA(LPCSTR appName, LPCSTR text, LPCSTR fileName);

// The same on "win.ini" of the profile folder.
DWORD GetProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returned, DWORD size);
UINT GetProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue);
BOOL WriteProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR text);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
#define WritePrivateProfileString WritePrivateProfileStringA
#define WritePrivateProfileSection WritePrivateProfileSectionA
#define GetProfileString GetProfileStringA
#define GetProfileInt GetProfileIntA
#define WriteProfileString WriteProfileStringA

// Listing a folder by a wildcard pattern: FindFirstFileA, FindNextFileA, FindClose.
//
// The pattern's folder goes through qor::win::HostPath; its last component is matched against each entry's name:
// '*' stands for any run of characters (also none), '?' for exactly one, and letters match case-insensitively by
// the Windows-1250 case rules. As on Windows, a pattern ending in ".*" also matches names without a dot, so
// "*.*" matches every name. Entries come in case-insensitive name order, "." and ".." included when they match.
// The list is taken when FindFirstFileA runs; an entry removed since is skipped.
//
// Not done: short (8.3) names (cAlternateFileName is always empty), the DOS rules for '?' before a dot or at the
// end of a pattern, FindFirstFileExA. Names longer than MAX_PATH - 1 bytes are skipped.
#pragma once

#include <string_view>

#include "win/handle.h"
#include "win/types.h"

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// The first matching entry; INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches, or
// ERROR_PATH_NOT_FOUND when the folder is missing.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
// The next entry; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
// Closes a find handle (CloseHandle does too); any other handle fails with ERROR_INVALID_HANDLE.
BOOL FindClose(HANDLE findFile);

namespace qor::win {

// Whether a name matches a wildcard pattern by the rules above.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace qor::win

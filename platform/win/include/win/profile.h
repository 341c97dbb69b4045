// The private-profile (INI) functions: settings files of "[section]" headers and "key=value" lines.
//
// Files are Windows-1250 bytes. The file name goes through HostPath; a bare name without any folder (and a null
// name, which stands for "win.ini") names a file in the profile folder (qor::win::ProfileFolder), where Windows
// would look in its own folder. Every call reads the file as it is on the disk at that moment; while a settings
// batch gathers on the calling thread (win/settings_batch.h), as the batch read it once, with its edits.
//
// Reading:
// - Lines end at CR LF, LF or CR alone, mixed as they come. Section and key names are matched without regard to
//   case (the code page's simple fold, Windows-1250 rules) after trimming blanks around them; keys and values are
//   trimmed of blanks, and one pair of equal quotes (single or double) around a value is removed. Lines whose first
//   non-blank character is ';' are comments. Lines before the first section belong to no section. Where a section
//   or a key occurs twice, a read of one key finds the first: the key in the first section of that name.
// - Listings give every name as it stands in the file, in file order, duplicates included: the section names (null
//   section), the key names of the first section of the name (null key, lines with '=' only) and that section's
//   lines (GetPrivateProfileSectionA: "key=value" with both trimmed, lines without '=' as they stand, no comments).
// - A missing file, section or key gives the default (null means ""), trimmed of trailing blanks, and the last
//   error ERROR_FILE_NOT_FOUND, as does an empty file name. A value read in full, and a listing of what exists,
//   set the last error to 0.
// - A result that does not fit is cut to the buffer and sets ERROR_MORE_DATA: a single value is followed by a null
//   and the return value is nSize - 1; a list (section names, key names, a section's lines) has its last string cut
//   and two nulls after it, and the return value is nSize - 2. A list is null-separated and ends in two nulls; its
//   return value counts every character but the last null; it fits only when the buffer has room beyond its final
//   null (an exact fit is reported as cut, as Windows does). An empty list is one null.
//
// Writing:
// - Lines an edit does not touch keep their bytes exactly (comments, blank lines, duplicates, odd lines, line
//   ends). A replaced value keeps the line's place, the stored spelling of its section and key, and the line's end;
//   a last line without a line end gets one. A new key goes after the last non-blank line of its section; a new
//   section goes at the end of the file.
// - Every write replaces the file atomically (a new file beside it renamed over it) under an exclusive lock on its
//   folder, so a reader never sees half a file and two writers never lose each other's change. A failed write
//   leaves the old file as it was and returns FALSE with the last error set. The folder is not created: a missing
//   folder fails with ERROR_PATH_NOT_FOUND. A file with the read-only attribute (no write permission bit) is not
//   changed: ERROR_ACCESS_DENIED. A null section fails with ERROR_FILE_NOT_FOUND, an empty file name with
//   ERROR_ACCESS_DENIED.
//
// Still departs from Windows, on purpose:
// - Texts that could not be read back as written are refused with ERROR_INVALID_PARAMETER and nothing is written:
//   any name or value holding a CR or LF (Windows would write them and so let a value plant lines of its own), an
//   empty (or all-blank) section or key name, a section name holding ']', a key name holding '=' or beginning with
//   ';' or '['.
// - A file that exists but cannot be read is never replaced: the write fails with the read's error, where Windows
//   would take it for empty and overwrite it.
// - New lines end as the file's first line does (CR LF in a new file or one without any line end, LF in a file of
//   LF lines, CR in one of CR lines), where Windows always writes CR LF, so that a file keeps one kind of line end.
// - A value replaced in place is written "key=value" in the key's stored spelling; blanks around the '=' of the old
//   line are not kept.
// Not done: the mapping of INI files to the registry, the cache that Windows keeps (every call goes to the disk),
// GetPrivateProfileStruct, the wide-character forms and UTF-16 files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
[[nodiscard]] BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR text, LPCSTR fileName);
// Replaces the section's lines (up to its trailing blank lines) with the list of null-terminated strings ending
// in an empty one; a missing section is added. A null list deletes the section. A string that would not read back
// as a line of the section (blank, beginning with '[', holding a CR or LF) is refused with ERROR_INVALID_PARAMETER.
[[nodiscard]] BOOL WritePrivateProfileSectionA(LPCSTR appName, LPCSTR text, LPCSTR fileName);

// The same on "win.ini" of the profile folder.
DWORD GetProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returned, DWORD size);
UINT GetProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue);
[[nodiscard]] BOOL WriteProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR text);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
#define WritePrivateProfileString WritePrivateProfileStringA
#define WritePrivateProfileSection WritePrivateProfileSectionA
#define GetProfileString GetProfileStringA
#define GetProfileInt GetProfileIntA
#define WriteProfileString WriteProfileStringA

namespace qor::win {

// Several keys of one section at once, from one reading (and, to write, one locked rewrite) of the file: what a
// dialog filling a list of remembered values from keys "KEY1".."KEYn" would otherwise read the file for n times.
//
// For each key, what GetPrivateProfileStringA(section, key, "", ...) answers, not cut to a buffer.
std::vector<std::string> GetPrivateProfileStrings(LPCSTR section, const std::vector<std::string>& keys,
                                                  LPCSTR fileName);
// The file as WritePrivateProfileStringA(section, key, text, fileName) for each (key, text) in order would leave
// it: a key or text that it refuses is left out and the others are written. FALSE with the error of the first
// refusal, or of the file (then nothing is written).
[[nodiscard]] BOOL WritePrivateProfileStrings(LPCSTR section, const std::vector<std::pair<std::string, std::string>>& entries,
                                LPCSTR fileName);

// A file read once for many values: what a settings store reading value after value of one file would otherwise
// read and parse again at every one. Each value is what GetPrivateProfileStringA would find at that moment: the
// file is read again only when it may have changed since it was read, that is when its place on the disk, size or
// times differ (every writer of the profile functions replaces the file), or when its last change lies so close
// to the reading that a change within the file system's clock tick would not show (then its bytes are read and
// compared, and parsed only when they differ). While a settings batch gathers on the calling thread, the file reads
// as the profile functions read it then: as the batch holds it.
class ProfileFileReader {
 public:
  explicit ProfileFileReader(std::string fileName);
  ~ProfileFileReader();
  ProfileFileReader(ProfileFileReader&&) noexcept;
  ProfileFileReader& operator=(ProfileFileReader&&) noexcept;

  // The value as GetPrivateProfileStringA gives it, whole (trimmed, one pair of quotes taken off, any zero byte
  // kept); nullopt when the file, the section or the key is missing (where the caller's default would stand).
  std::optional<std::string> Value(LPCSTR section, LPCSTR key);

 private:
  struct Reading;
  std::string fileName_;
  std::unique_ptr<Reading> reading_;
};

}  // namespace qor::win

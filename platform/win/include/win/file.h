// Files opened by name: CreateFileA and what works on the handle it returns (read, write, seek, size, times).
//
// Names go through qor::win::HostPath (the path rule: backslashes, case-insensitive components). Names are bytes
// in the system's code page (Windows-1250) and are passed to the operating system as they stand, with no
// conversion to UTF-8, so a file written by this layer is found again under the same bytes.
//
// Share modes are honoured between handles of this process and of other processes using this layer: each open
// that reads, writes or deletes records what it takes and what it shares in a table of the process and, for other
// processes, as advisory open-file-description locks (fcntl F_OFD_SETLK) on marker bytes far beyond the data
// (src/file_share.h gives the details). Programs that do not use this layer are not held back. The read-only
// attribute (win/file_system.h) refuses opens for writing, as on Windows, whatever the process's privileges.
//
// Not done: overlapped (asynchronous) I/O, FILE_FLAG_* behaviours (flags other than FILE_FLAG_OVERLAPPED are
// accepted and ignored), template files, security attributes, byte-range locks (LockFile), opening directories
// (FILE_FLAG_BACKUP_SEMANTICS), access rights other than GENERIC_READ and GENERIC_WRITE (others are ignored), a
// creation time on file systems that do not record one (the last write time stands in) and setting it.
#pragma once

#include "win/handle.h"
#include "win/types.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;

constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

// Asynchronous I/O is not supported: every OVERLAPPED pointer passed here must be null.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// Dispositions and their results:
//   CREATE_NEW         creates; an existing name fails with ERROR_FILE_EXISTS.
//   CREATE_ALWAYS      creates, or truncates an existing file and sets ERROR_ALREADY_EXISTS.
//   OPEN_EXISTING      opens; a missing file fails with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when a folder
//                      on the way is missing).
//   OPEN_ALWAYS        opens, setting ERROR_ALREADY_EXISTS, or creates.
//   TRUNCATE_EXISTING  opens and truncates (needs GENERIC_WRITE); a missing file fails as OPEN_EXISTING.
// On success the last error is 0 unless ERROR_ALREADY_EXISTS is set as above. A conflict with another open fails
// with ERROR_SHARING_VIOLATION before anything is truncated. A directory, or a read-only file opened for writing,
// fails with ERROR_ACCESS_DENIED. `attributes` may hold FILE_ATTRIBUTE_READONLY for a created file (its handle
// still writes); other attribute bits and flags are ignored. Failure returns INVALID_HANDLE_VALUE.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to `toRead` bytes at the file pointer; at the end of the file it succeeds with 0 bytes. Needs
// GENERIC_READ (ERROR_ACCESS_DENIED). `read` may be null.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
// Writes every byte at the file pointer (beyond the end, the gap reads as zeros). Needs GENERIC_WRITE. On a full
// disk it fails with ERROR_DISK_FULL and `written` tells how much went. `written` may be null.
[[nodiscard]] BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);

// Moves the file pointer and returns the low 32 bits of the new position (the high part into *distanceHigh when
// given). With `distanceHigh` null, `distance` is a signed 32-bit move and a position beyond 32 bits fails with
// ERROR_INVALID_PARAMETER. A position before the start fails with ERROR_NEGATIVE_SEEK. On failure the pointer
// stays and the result is INVALID_SET_FILE_POINTER; on success the last error is NO_ERROR, so a position whose low
// part is 0xFFFFFFFF can be told apart.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
// Cuts or extends the file at the file pointer. Needs GENERIC_WRITE.
[[nodiscard]] BOOL SetEndOfFile(HANDLE file);
// The low 32 bits of the size (high part into *sizeHigh when given); INVALID_FILE_SIZE on failure. On success
// the last error is NO_ERROR.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// Writes the file's data to the disk. Needs GENERIC_WRITE.
BOOL FlushFileBuffers(HANDLE file);

// What GetFileInformationByHandle tells of an open file. The volume serial number and the file index say which file
// it is: two handles of one file (through any name, a link or a symbolic link) give the same three numbers.
struct BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
};
using LPBY_HANDLE_FILE_INFORMATION = BY_HANDLE_FILE_INFORMATION*;
// The file's attributes, times, size, link count and identity (the volume: the device's major number in the upper
// 12 bits and its minor number in the lower 20; the index: the file's number on it).
BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information);

// Any pointer may be null.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
// Sets the times given (null leaves one as it is); the creation time cannot be set and is ignored. Needs
// GENERIC_WRITE.
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);

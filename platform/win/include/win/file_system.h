// Files and folders by name: attributes, folders, delete, copy, move, the temporary folder and the current folder.
//
// Names go through qor::win::HostPath and stay bytes in the system's code page, as in win/file.h. The names these
// functions return (the temporary folder, the current folder, full path names) are the operating system's, with
// '/' separators; every function of this layer accepts them.
//
// Attributes: FILE_ATTRIBUTE_DIRECTORY for folders; FILE_ATTRIBUTE_READONLY for a file nobody may write (no write
// permission bit); FILE_ATTRIBUTE_NORMAL for any other file. Read-only files cannot be opened for writing,
// deleted, or replaced by a move, as on Windows.
//
// A file open with FILE_SHARE_DELETE can be deleted or moved at once; open handles keep reading and writing it
// (Windows would defer the deletion to the last close).
//
// Not done: hidden, system and archive attributes (ignored when set), drive letters (a "C:" prefix is an ordinary
// folder name), short (8.3) names, MOVEFILE_DELAY_UNTIL_REBOOT, security attributes.
#pragma once

#include "win/types.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND for a missing name.
DWORD GetFileAttributesA(LPCSTR fileName);
// Only FILE_ATTRIBUTE_READONLY has an effect (on files; folders are left as they are).
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes);

// ERROR_ALREADY_EXISTS when the name exists; ERROR_PATH_NOT_FOUND when its folder is missing.
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
// ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file, ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when missing.
BOOL RemoveDirectoryA(LPCSTR pathName);
// ERROR_ACCESS_DENIED for a folder or a read-only file; ERROR_SHARING_VIOLATION while a handle without
// FILE_SHARE_DELETE is open.
BOOL DeleteFileA(LPCSTR fileName);

// Copies the contents, the read-only attribute and the last write time. With failIfExists an existing target
// fails with ERROR_FILE_EXISTS. The source is read sharing read, write and delete; the target is written
// exclusively, so copying a file onto itself fails with ERROR_SHARING_VIOLATION and leaves it whole. A copy that
// fails on the way is removed.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
// Renames a file or folder; a file moves across file systems by copy and delete. An existing target fails with
// ERROR_ALREADY_EXISTS.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
// As MoveFileA; MOVEFILE_REPLACE_EXISTING replaces an existing file (never a folder: ERROR_ACCESS_DENIED),
// MOVEFILE_COPY_ALLOWED allows the copy across file systems, MOVEFILE_WRITE_THROUGH flushes a copied file. Other
// flags fail with ERROR_INVALID_PARAMETER.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);

// The folder for temporary files with a trailing '/': $TMPDIR, else "/tmp/". Returns the length without the
// terminating null, or, when the buffer is too small, the size needed including it.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// The short form of an existing path. This file system has no short names: the path as given. Returns as
// GetTempPathA does; 0 with ERROR_FILE_NOT_FOUND (or ERROR_PATH_NOT_FOUND) when nothing is there.
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength);
// "<path>\<first three characters of prefix><hexadecimal number>.TMP" into a buffer of MAX_PATH characters. With
// `unique` 0 it picks a number whose name does not exist yet, creates the empty file and returns the number;
// otherwise it only forms the name with the low 16 bits of `unique` and returns them. 0 on failure: a path longer
// than MAX_PATH - 14 gives ERROR_BUFFER_OVERFLOW; a missing folder the error of creating the file.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName);

// The process's current folder. Returns as GetTempPathA does.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR pathName);

// The name made absolute against the current folder, with "." and ".." components resolved and '/' separators;
// the name need not exist and is not case-matched. *filePart (when given) points at the last component in the
// buffer, or is null when the name ends in a separator. Returns as GetTempPathA does.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);

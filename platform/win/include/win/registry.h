// The registry: the current user's and the local machine's keys, kept in text files of the profile folder
// (qor::win::ProfileFolder) so that two processes - the manager and a module - share the values they hand over.
//
// Storage. Each root has its own file: "HKCU.reg" for HKEY_CURRENT_USER, "HKLM.reg" for HKEY_LOCAL_MACHINE. Every
// call reads the file as it is at that moment; every change reads, changes and writes the whole file under an
// exclusive lock (flock on "HKCU.lock" / "HKLM.lock" beside it) and replaces the file atomically, so two processes
// never see half a file and never lose each other's change; the last write of one value wins. The profile folder
// is created at the first change. A file that cannot be parsed is never overwritten: every call on its root fails
// with ERROR_BADDB until it is mended or removed.
//
// File format (LF line ends; blank lines and lines beginning with ';' are ignored):
//
//   ; HKEY_CURRENT_USER
//   [Software]
//   [Software\Norvel\OpenGL]
//   "UseHardware"=hex:01
//   @=sz:"default value\0"
//   "Count"=dword:0000002a
//   "Path"=expand_sz:"%TEMP%\\qor\0"
//   "Names"=multi_sz:"one\0two\0\0"
//   "Large"=hex(11):00,00,00,00,01,00,00,00
//
// - "[path]" begins a key: its names from the root down, separated by '\'. In a name, every byte outside 0x20..0x7E
//   and '%' is written as '%' and two hexadecimal digits. "[]" is the root itself. Every key is written, a parent
//   before its children, children in case-insensitive order.
// - The lines after it are the key's values in the order they were first set: the value name ('@' for the default,
//   unnamed value, otherwise a quoted text), '=', the type and the data.
// - Quoted texts hold the exact bytes: printable ASCII stands for itself except '"' and '\', written \" and \\; a
//   zero byte is \0; every other byte is \x and two hexadecimal digits. Strings keep their terminating zero bytes
//   as they were set (RegSetValueEx with the length plus one stores one).
// - Types: sz (REG_SZ), expand_sz (REG_EXPAND_SZ) and multi_sz (REG_MULTI_SZ) take a quoted text; dword takes the
//   8 hexadecimal digits of a 4-byte REG_DWORD; hex is REG_BINARY as comma-separated bytes; hex(N) is any other type
//   by its number N in decimal (and a REG_DWORD that is not 4 bytes long), as bytes.
//
// Names of keys and values are matched without regard to case (the code page's simple fold, Windows-1250 rules)
// and keep the case they were created with. Handles are process-wide; a handle whose key another handle (or
// process) deleted answers ERROR_KEY_DELETED. Access rights are checked as Windows checks them: values are read only
// through a handle opened with KEY_QUERY_VALUE, set and deleted through one with KEY_SET_VALUE, subkeys enumerated
// through one with KEY_ENUMERATE_SUB_KEYS (KEY_READ and KEY_ALL_ACCESS carry what they carry on Windows; the
// predefined roots have every right). Opening and creating subkeys needs no right on the parent's handle: Windows
// checks the keys themselves, and every key here lets its user do everything.
//
// Still departs from Windows:
// - There are no security descriptors: every key grants every right to whoever opens it, so only the rights asked
//   for when a handle was opened limit what it may do.
// - A REG_SZ or REG_EXPAND_SZ stored without its terminating zero always reads back with one, counted in its size.
//   Windows adds the zero when it finds one in the caller's memory just past the counted bytes (the usual case of a
//   length taken with strlen) and otherwise hands out the bytes unterminated; looking past the caller's count is
//   not safe, and a terminated string is what every reader expects.
// - RegEnumValueA with a name buffer too small leaves the name and the data alone (as Windows XP does; later
//   versions may fill in what fits).
//
// Not done: HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG and remote registries; volatile keys (kept like the
// others); classes, security descriptors and last-write times (a class is always empty, a time always zero);
// symbolic links; change notification; the 32/64-bit views; expansion of REG_EXPAND_SZ; the wide-character forms.
#pragma once

#include "win/types.h"

using LSTATUS = LONG;
using REGSAM = DWORD;

inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u));

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_LINK = 6;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// RegCreateKeyEx options and dispositions.
constexpr DWORD REG_OPTION_RESERVED = 0x0;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0;
constexpr DWORD REG_OPTION_VOLATILE = 0x1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Key names are at most 255 characters, value names at most 16383; longer ones give ERROR_INVALID_PARAMETER. A
// subkey path may not begin with '\' (ERROR_BAD_PATHNAME); doubled and trailing '\' separate nothing ("A\\B\\"
// is "A\B"). A null or empty subkey path names the key of the handle itself (a new handle to it). The parent's
// handle needs no right to open or create a subkey.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                        const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// A missing key gives ERROR_FILE_NOT_FOUND.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Always a new handle (with every right), even for a null subkey, so that each handle is closed once.
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// Closing a predefined root succeeds; an unknown or already closed handle gives ERROR_INVALID_HANDLE.
LSTATUS RegCloseKey(HKEY key);
// Every change is already on the disk when its call returns.
LSTATUS RegFlushKey(HKEY key);

// A null or empty name is the default value. A missing value gives ERROR_FILE_NOT_FOUND and, when only the size
// was asked for (null buffer), a size of 0; the type and a given buffer's size are left alone. With a null buffer
// the type and size are reported. A buffer too small gives ERROR_MORE_DATA with the type and the size needed and
// leaves the buffer alone. The size is that of the data as set; a REG_SZ or REG_EXPAND_SZ stored without its
// terminating zero reads back with one, counted. A REG_MULTI_SZ stored without its final zero gets one after it when
// the buffer has room (not counted).
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Stores exactly `size` bytes of any type; a value set again keeps its place in the enumeration.
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);

// Deletes a key that has no subkeys (one with subkeys gives ERROR_ACCESS_DENIED); an empty subkey path deletes the
// key of the handle itself; a predefined root cannot be deleted.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
// Deletes the subkey with everything below it; with a null subkey, the values and subkeys of the handle's key
// (the key itself stays).
LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey);
// Deletes the subkey with everything below it; a null or empty subkey deletes the handle's own key.
LSTATUS SHDeleteKeyA(HKEY key, LPCSTR subKey);

// Subkeys are enumerated in the order of their names compared without case (qor::win::CompareNoCase: Windows-1250
// bytes after lowering), values in the order they were first set; both
// orders stay as they are while nothing is added or deleted. Past the end: ERROR_NO_MORE_ITEMS. A name buffer too
// small (its size counts the terminating zero) gives ERROR_MORE_DATA; on success the size becomes the name's length
// without the zero.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                      LPDWORD classSize, FILETIME* lastWriteTime);
LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
// The name and the data as RegQueryValueExA gives it. A name buffer too small (its size counts the terminating
// zero), a data buffer too small or both give ERROR_MORE_DATA: the type and the data size needed are written; the
// name, the name's size and the data are left alone. On success the name's size becomes its length without the
// zero. A null data buffer with a size asks for the size only.
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD dataSize);
// Counts and the longest lengths (names in characters without the terminating zero, data in bytes).
LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWriteTime);

#define RegCreateKeyEx RegCreateKeyExA
#define RegCreateKey RegCreateKeyA
#define RegOpenKeyEx RegOpenKeyExA
#define RegOpenKey RegOpenKeyA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValueEx RegSetValueExA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA
#define RegDeleteTree RegDeleteTreeA
#define SHDeleteKey SHDeleteKeyA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumKey RegEnumKeyA
#define RegEnumValue RegEnumValueA
#define RegQueryInfoKey RegQueryInfoKeyA

// Basic types, handles and constants of the Windows API subset the system is written against.
// Written from the public documentation of the API; only what the system uses is here.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = int;
using BOOLEAN = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using FLOAT = float;
using DOUBLE = double;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using HRESULT = LONG;
using LCID = DWORD;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using PLONG = LONG*;
using LPBOOL = BOOL*;
using TCHAR = char;
using LPTSTR = char*;
using LPCTSTR = const char*;

// Handles are opaque pointers to distinct incomplete types, so that one kind cannot be passed for another.
#define QOR_DECLARE_HANDLE(name) \
  struct name##__;               \
  using name = name##__*
// Each use makes an incomplete struct and a pointer to it, so an HPEN passed where an HBRUSH is
// expected fails to compile. The check ends at HANDLE and HGDIOBJ, which are void*: every handle
// converts to them silently, and the way back needs a cast.
QOR_DECLARE_HANDLE(HINSTANCE);
QOR_DECLARE_HANDLE(HKEY);
QOR_DECLARE_HANDLE(HWND);
QOR_DECLARE_HANDLE(HDC);
QOR_DECLARE_HANDLE(HGLRC);
QOR_DECLARE_HANDLE(HMENU);
// HCURSOR is an alias of this type, so the compiler cannot tell an icon from a cursor, and
// overloads on the two would clash.
QOR_DECLARE_HANDLE(HICON);
QOR_DECLARE_HANDLE(HBITMAP);
QOR_DECLARE_HANDLE(HBRUSH);
QOR_DECLARE_HANDLE(HPEN);
QOR_DECLARE_HANDLE(HFONT);
QOR_DECLARE_HANDLE(HRGN);
QOR_DECLARE_HANDLE(HPALETTE);
QOR_DECLARE_HANDLE(HRSRC);
QOR_DECLARE_HANDLE(HIMAGELIST);
QOR_DECLARE_HANDLE(HTREEITEM);
QOR_DECLARE_HANDLE(HDROP);
#undef QOR_DECLARE_HANDLE
using HANDLE = void*;
using HMODULE = HINSTANCE;
using HGLOBAL = HANDLE;
using HCURSOR = HICON;
using HGDIOBJ = void*;
using PHKEY = HKEY*;
using LPHANDLE = HANDLE*;

// BOOL is an int and any nonzero value counts as true. Test results against FALSE or directly: an
// answer of 2 is true in a condition but differs from TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
// Counts the terminating null, so a buffer of this size holds at most 259 characters of path.
constexpr int MAX_PATH = 260;
constexpr DWORD INFINITE = 0xFFFFFFFFu;
// All bits are set, so a null test does not catch it; CreateEventA and CreateThread report failure
// with NULL instead. It is an inline const because reinterpret_cast is not allowed in a constant
// expression.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// The result is unsigned. A signed coordinate packed in a message parameter must be cast to SHORT
// after the split: -1 comes out as 0xFFFF, which reads as 65535 without the cast.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 only, so anything above them in a 64-bit value is dropped.
// HIWORD(0x12345678) is 0x1234.
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// The high word is widened before the shift; otherwise it would be promoted to signed int, and
// 0x8000 shifted by 16 would reach the sign bit. MAKELONG(0x5678, 0x1234) gives 0x12345678.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
// Passes through the unsigned DWORD, so with a 64-bit LPARAM the upper half is zero: two words of
// 0xFFFF give 4294967295, not -1.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// Red sits in the lowest byte, the reverse of the usual 0xRRGGBB notation: RGB(0x11, 0x22, 0x33)
// is 0x00332211. The top byte stays 0.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return r | (g << 8) | (static_cast<DWORD>(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A resource named by number travels in the name pointer, as the API does it.
inline LPSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id)); }
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// Must be asked before the pointer is read as text, since a numbered name points at no string. 101
// shifted right by 16 is 0, hence a number; null passes as well, as number 0.
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0; }

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// By the API's convention right and bottom lie just outside the rectangle, so the width is right -
// left: 10 to 30 covers 20 pixels, the last one being 29.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// What BeginPaint hands out: the window's device context, whether the background still needs erasing (the
// WM_ERASEBKGND answer was 0) and the area to paint, in client coordinates.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// To compute with it, widen the high half to 64 bits, shift it by 32 and add the low half. High 1
// and low 0 make 4294967296 intervals, about 429.5 seconds.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  // Stands between month and day, so a positional initialiser must give it a place: {2024, 5, 0,
  // 17} is 17 May.
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPFILETIME = FILETIME*;
using LPSYSTEMTIME = SYSTEMTIME*;

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Error codes (GetLastError, registry results).
constexpr LONG ERROR_SUCCESS = 0;
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_CANNOT_MAKE = 82;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_MORE_DATA = 234;
// The same value as WAIT_TIMEOUT in win/sync.h, under another name so that both headers can be
// included together. ERROR_TIMEOUT below is a different code, 1460.
constexpr DWORD WAIT_TIMEOUT_ERROR = 258;
// Shares 259 with STILL_ACTIVE in win/thread.h: a thread whose function returns this code looks as
// if it were still running to GetExitCodeThread.
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_NOT_OWNER = 288;
// The list is not in numeric order (13 follows 288 here), so search all of it for a value before
// adding one.
constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_UNKNOWN_REVISION = 1305;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_RESOURCE_ENUM_USER_STOP = 15106;
constexpr DWORD ERROR_BADKEY = 1010;
constexpr DWORD ERROR_CANTOPEN = 1011;
constexpr DWORD ERROR_CANTREAD = 1012;
constexpr DWORD ERROR_CANTWRITE = 1013;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_MESSAGE_SYNC_ONLY = 1159;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;
constexpr DWORD ERROR_CHILD_WINDOW_MENU = 1436;
constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;
constexpr DWORD ERROR_NO_SCROLLBARS = 1447;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;
constexpr DWORD ERROR_INVALID_HOOK_FILTER = 1426;
constexpr DWORD ERROR_INVALID_FILTER_PROC = 1427;
constexpr DWORD ERROR_TIMEOUT = 1460;
constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;

// The calling thread's last error (kernel).
DWORD GetLastError();
// Setting 0 before a call lets the caller tell an old error from a new one. A nonzero code does
// not always mean failure: CreateMutexA sets ERROR_ALREADY_EXISTS while returning a usable handle.
void SetLastError(DWORD code);

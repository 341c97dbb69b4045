// OLE Automation strings, byte arrays and dates, and the task allocator.
// Written from the public documentation of the API; only what the system uses is here.
//
// BSTR: a pointer to UTF-16 text preceded by its length in bytes (a 32-bit count just before the first character)
// and followed by a null character. The byte length is kept exactly, odd lengths included, so a BSTR can carry a
// byte string (the item database hands Windows-1250 texts and definition blocks this way, made with
// SysAllocStringByteLen and measured with SysStringByteLen). Embedded zeros are part of the value.
// Ownership: whoever receives a BSTR from an allocation function owns it and frees it with SysFreeString.
//
// SAFEARRAY: one-dimensional arrays of bytes (VT_UI1). The array owns its data; SafeArrayDestroy frees both. Access
// to the data is bracketed by SafeArrayAccessData / SafeArrayUnaccessData, which count locks; a locked array cannot
// be destroyed (DISP_E_ARRAYISLOCKED).
//
// DATE: days since 1899-12-30 00:00 as a double; the fraction is the time of day. For negative values the integer
// part counts days back and the fraction is still added as a positive time of day (-1.25 is 1899-12-29 06:00).
// Valid dates run from 0100-01-01 to 9999-12-31 (proleptic Gregorian calendar). The conversions resolve to one
// second.
//
// Not done here: VARIANT and its functions, arrays of other element types or of more than one dimension,
// SafeArrayRedim, SafeArrayGetElement / SafeArrayPutElement, BSTR caching, time zones, COM objects, IMalloc.
#pragma once

#include "win/types.h"

using OLECHAR = WCHAR;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using VARTYPE = USHORT;
using DATE = double;
using SCODE = LONG;

// HRESULT values and tests.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000Du);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Variant types: only the byte element type of safe arrays.
constexpr VARTYPE VT_UI1 = 17;

// ---- Strings -------------------------------------------------------------------------------------------------
// A copy of null-terminated UTF-16 text; null for a null pointer or when memory runs out.
BSTR SysAllocString(const OLECHAR* text);
// `length` characters copied from `text`, or left zeroed when `text` is null; a null character follows.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// `length` bytes copied from `bytes` as given (zeros included), or zeroed when `bytes` is null; the byte length
// is `length` exactly, and zero bytes follow so the value is terminated both as bytes and as characters.
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
// Replaces *target with a copy of `text` (freeing the old string); FALSE, *target untouched, when memory runs out.
INT SysReAllocString(BSTR* target, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
// Length in characters (the byte length halved, rounded down) and in bytes; 0 for a null BSTR.
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
// Frees a string from the functions above; a null BSTR is accepted.
void SysFreeString(BSTR text);

// ---- The task allocator --------------------------------------------------------------------------------------
// Memory handed across an interface and freed by the receiver. CoTaskMemFree accepts null.
LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);

// ---- Safe arrays ---------------------------------------------------------------------------------------------
struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};
using LPSAFEARRAYBOUND = SAFEARRAYBOUND*;

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  PVOID pvData;
  SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

// A one-dimensional VT_UI1 array with zeroed data; null for any other element type or dimension count, or when
// memory runs out.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
// Frees the array and its data: S_OK (also for null), DISP_E_ARRAYISLOCKED while any lock is held.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// Locks the array and hands out its data pointer, valid until the matching SafeArrayUnaccessData.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
// Releases one lock: E_UNEXPECTED when none is held.
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
// Bounds of dimension `dim` (counted from 1): DISP_E_BADINDEX for a dimension the array does not have.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lowerBound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upperBound);

// ---- Dates ---------------------------------------------------------------------------------------------------
// TRUE and the date with wDayOfWeek filled (Sunday 0) and wMilliseconds 0, the time rounded to the nearest second
// (half a second rounds up, possibly into the next day); FALSE, the output untouched, for a value outside the
// valid range or not a number.
INT VariantTimeToSystemTime(DATE time, LPSYSTEMTIME systemTime);
// TRUE and the variant time of the date; milliseconds and wDayOfWeek are ignored. FALSE for a year outside
// 100..9999 or a month, day, hour, minute or second out of its range.
INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DATE* time);
// The date part of a variant time as text, "YYYY-MM-DD" (the C locale's form whatever lcid and flags ask; the
// time of day is never written), into a new BSTR the caller frees: S_OK; E_INVALIDARG for a date outside the
// valid range or not a number, or a null output (left untouched); E_OUTOFMEMORY.
HRESULT VarBstrFromDate(DATE date, LCID lcid, ULONG flags, BSTR* out);

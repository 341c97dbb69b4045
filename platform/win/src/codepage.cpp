// The code-page functions of the Windows API over the system's code page (resources/code_page.h).
#include "win/codepage.h"

#include <cstring>
#include <optional>

namespace {

// Converts text between UTF-16 and either UTF-8 or one single-byte code page, and changes or tests
// letter case a byte at a time. Both conversions check their arguments, build the whole result in
// a local string and hand it to Deliver, which answers size queries, checks the caller's buffer
// and copies. The ANSI, thread and 1250 identifiers share one path. A conversion that fails
// returns 0 and leaves the reason in SetLastError.
bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == CP_THREAD_ACP || codePage == 1250; }

// Copies a converted text to the caller's buffer with the API's size rules.
template <typename T>
int Deliver(const std::basic_string<T>& text, bool withNull, T* out, int outSize) {
  // Counted in units of T, not bytes. A source "abc" given with length -1 needs 4, the null
  // included; given with length 3 it needs 3 and gets no null.
  int needed = static_cast<int>(text.size()) + (withNull ? 1 : 0);
  // The size query is answered before the buffer is looked at, so out may be null here.
  if (outSize == 0) return needed;
  if (out == nullptr || outSize < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, text.data(), text.size() * sizeof(T));
  if (withNull) out[text.size()] = T{};
  return needed;
}

}  // namespace

UINT GetACP() { return 1250; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wide, int cchWide) {
  if (multiByte == nullptr || cchWide < 0 || (!IsAnsi(codePage) && codePage != CP_UTF8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool withNull = cbMultiByte < 0;
  // A negative length means the source ends at its null. An explicit length is taken as it is,
  // embedded nulls included.
  std::string_view in = withNull ? std::string_view(multiByte) : std::string_view(multiByte, cbMultiByte);
  std::u16string out;
  if (codePage == CP_UTF8) {
    // Without MB_ERR_INVALID_CHARS a failed decode is no error, and whatever the decoder put in
    // out is delivered.
    if (!qor::res::Utf8ToUtf16(in, out) && (flags & MB_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_INVALID_DATA);
      return 0;
    }
  } else {
    out = qor::win::ToUtf16(in);
  }
  return Deliver(out, withNull, wide, cchWide);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int cchWide, LPSTR multiByte, int cbMultiByte,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (wide == nullptr || cbMultiByte < 0 || (!IsAnsi(codePage) && codePage != CP_UTF8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool withNull = cchWide < 0;
  std::u16string_view in = withNull ? std::u16string_view(wide) : std::u16string_view(wide, cchWide);
  std::string out;
  // Cleared first, so it ends TRUE only when a character was replaced; the UTF-8 branch leaves it
  // FALSE.
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  if (codePage == CP_UTF8) {
    out = qor::res::Utf16ToUtf8(in);
  } else {
    char fallback = defaultChar ? *defaultChar : '?';
    for (char16_t w : in) {
      const std::optional<char> byte = qor::res::ByteOf(w);
      if (!byte) {
        out.push_back(fallback);
        if (usedDefaultChar) *usedDefaultChar = TRUE;
      } else {
        out.push_back(*byte);
      }
    }
  }
  return Deliver(out, withNull, multiByte, cbMultiByte);
}

LPSTR CharUpperA(LPSTR text) {
  // A pointer whose upper word is zero carries one character, as the API allows.
  if (IS_INTRESOURCE(text)) {
    // The step through unsigned char stops a byte of 0x80 or more from being sign-extended: 0xC1
    // must come back as 0xC1, not with all the upper bits set.
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(
        static_cast<unsigned char>(qor::win::ToUpper(static_cast<char>(reinterpret_cast<ULONG_PTR>(text))))));
  }
  for (char* p = text; *p; ++p) *p = qor::win::ToUpper(*p);
  return text;
}

LPSTR CharLowerA(LPSTR text) {
  if (IS_INTRESOURCE(text)) {
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(
        static_cast<unsigned char>(qor::win::ToLower(static_cast<char>(reinterpret_cast<ULONG_PTR>(text))))));
  }
  for (char* p = text; *p; ++p) *p = qor::win::ToLower(*p);
  return text;
}

// The length alone ends the loop; a null inside the buffer is passed over like other bytes.
DWORD CharUpperBuffA(LPSTR text, DWORD length) {
  for (DWORD i = 0; i < length; ++i) text[i] = qor::win::ToUpper(text[i]);
  return length;
}

DWORD CharLowerBuffA(LPSTR text, DWORD length) {
  for (DWORD i = 0; i < length; ++i) text[i] = qor::win::ToLower(text[i]);
  return length;
}

// A character is upper case when lowering changes it, so digits and punctuation pass neither test.
BOOL IsCharUpperA(CHAR c) { return qor::win::ToLower(c) != c; }
BOOL IsCharLowerA(CHAR c) { return qor::win::ToUpper(c) != c; }
BOOL IsCharAlphaA(CHAR c) {
  // 0xDF is the sharp s, which has no capital in the code page, so the case tests cannot be relied
  // on to find it.
  return IsCharUpperA(c) || IsCharLowerA(c) || static_cast<unsigned char>(c) == 0xDF;
}

int lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR lstrcpyA(LPSTR to, LPCSTR from) { return std::strcpy(to, from); }

LPSTR lstrcpynA(LPSTR to, LPCSTR from, int maxCount) {
  // maxCount includes the null: with 4, "abcdef" is cut to "abc". With 0 or less there is no room
  // even for the null, and nothing is written.
  if (maxCount <= 0) return to;
  int i = 0;
  for (; i < maxCount - 1 && from[i]; ++i) to[i] = from[i];
  to[i] = '\0';
  return to;
}

LPSTR lstrcatA(LPSTR to, LPCSTR from) { return std::strcat(to, from); }

BOOL IsDBCSLeadByte(BYTE) { return FALSE; }

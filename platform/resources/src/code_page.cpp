#include "win/codepage.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <unordered_map>

namespace {

// The code page's table is built once from iconv; the five bytes Windows-1250 leaves undefined map to the C1
// controls of the same value, as the system's own platform does, so that every byte round-trips.
struct CodePageTable {
  std::array<char16_t, 256> toWide{};
  std::unordered_map<char16_t, unsigned char> fromWide;
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};

  CodePageTable() {
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
    for (int b = 0; b < 256; ++b) {
      char in = static_cast<char>(b);
      unsigned char out[4] = {};
      char* inPtr = &in;
      char* outPtr = reinterpret_cast<char*>(out);
      size_t inLeft = 1;
      size_t outLeft = sizeof out;
      char16_t w = static_cast<char16_t>(b);
      if (cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
          outLeft == 2) {
        w = static_cast<char16_t>(out[0] | (out[1] << 8));
      }
      toWide[b] = w;
      fromWide.emplace(w, static_cast<unsigned char>(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);

    for (int b = 0; b < 256; ++b) {
      upper[b] = lower[b] = static_cast<unsigned char>(b);
    }
    auto pair = [this](int up, int low) {
      upper[low] = static_cast<unsigned char>(up);
      lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // The letters of Windows-1250 above 0x7F with both cases.
    const int pairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA3, 0xB3},
                            {0xA5, 0xB9}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xBC, 0xBE}};
    for (const auto& p : pairs) pair(p[0], p[1]);
    for (int c = 0xC0; c <= 0xDE; ++c) {
      if (c != 0xD7) pair(c, c + 32);
    }
  }
};

const CodePageTable& Table() {
  static const CodePageTable table;
  return table;
}

bool Utf8Decode(std::string_view s, std::u16string& out) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (int k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return true;
}

std::string Utf8Encode(std::u16string_view w) {
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    char32_t cp = w[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == CP_THREAD_ACP || codePage == 1250; }

// Copies a converted text to the caller's buffer with the API's size rules.
template <typename T>
int Deliver(const std::basic_string<T>& text, bool withNull, T* out, int outSize) {
  int needed = static_cast<int>(text.size()) + (withNull ? 1 : 0);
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

namespace qor::win {

char16_t ToUtf16(unsigned char c) { return Table().toWide[c]; }

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(Table().toWide[static_cast<unsigned char>(c)]);
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto& map = Table().fromWide;
  for (char16_t w : text) {
    auto it = map.find(w);
    out.push_back(it == map.end() ? '?' : static_cast<char>(it->second));
  }
  return out;
}

std::string ToUtf8(std::string_view text) { return Utf8Encode(ToUtf16(text)); }

std::string FromUtf8(std::string_view text) {
  std::u16string wide;
  Utf8Decode(text, wide);
  return FromUtf16(wide);
}

char ToUpper(char c) { return static_cast<char>(Table().upper[static_cast<unsigned char>(c)]); }
char ToLower(char c) { return static_cast<char>(Table().lower[static_cast<unsigned char>(c)]); }

// The texts below look the table up once, not once a character.
std::string ToUpper(std::string_view text) {
  const auto& upper = Table().upper;
  std::string out(text);
  for (char& c : out) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
  return out;
}

std::string ToLower(std::string_view text) {
  const auto& lower = Table().lower;
  std::string out(text);
  for (char& c : out) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const auto& lower = Table().lower;
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    unsigned char x = lower[static_cast<unsigned char>(a[i])];
    unsigned char y = lower[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

}  // namespace qor::win

UINT GetACP() { return 1250; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wide, int cchWide) {
  if (multiByte == nullptr || cchWide < 0 || (!IsAnsi(codePage) && codePage != CP_UTF8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool withNull = cbMultiByte < 0;
  std::string_view in = withNull ? std::string_view(multiByte) : std::string_view(multiByte, cbMultiByte);
  std::u16string out;
  if (codePage == CP_UTF8) {
    if (!Utf8Decode(in, out) && (flags & MB_ERR_INVALID_CHARS)) {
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
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  if (codePage == CP_UTF8) {
    out = Utf8Encode(in);
  } else {
    const auto& map = Table().fromWide;
    char fallback = defaultChar ? *defaultChar : '?';
    for (char16_t w : in) {
      auto it = map.find(w);
      if (it == map.end()) {
        out.push_back(fallback);
        if (usedDefaultChar) *usedDefaultChar = TRUE;
      } else {
        out.push_back(static_cast<char>(it->second));
      }
    }
  }
  return Deliver(out, withNull, multiByte, cbMultiByte);
}

LPSTR CharUpperA(LPSTR text) {
  // A pointer whose upper word is zero carries one character, as the API allows.
  if (IS_INTRESOURCE(text)) {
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

DWORD CharUpperBuffA(LPSTR text, DWORD length) {
  for (DWORD i = 0; i < length; ++i) text[i] = qor::win::ToUpper(text[i]);
  return length;
}

DWORD CharLowerBuffA(LPSTR text, DWORD length) {
  for (DWORD i = 0; i < length; ++i) text[i] = qor::win::ToLower(text[i]);
  return length;
}

BOOL IsCharUpperA(CHAR c) { return qor::win::ToLower(c) != c; }
BOOL IsCharLowerA(CHAR c) { return qor::win::ToUpper(c) != c; }
BOOL IsCharAlphaA(CHAR c) {
  return IsCharUpperA(c) || IsCharLowerA(c) || static_cast<unsigned char>(c) == 0xDF;
}

int lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR lstrcpyA(LPSTR to, LPCSTR from) { return std::strcpy(to, from); }

LPSTR lstrcpynA(LPSTR to, LPCSTR from, int maxCount) {
  if (maxCount <= 0) return to;
  int i = 0;
  for (; i < maxCount - 1 && from[i]; ++i) to[i] = from[i];
  to[i] = '\0';
  return to;
}

LPSTR lstrcatA(LPSTR to, LPCSTR from) { return std::strcat(to, from); }

BOOL IsDBCSLeadByte(BYTE) { return FALSE; }

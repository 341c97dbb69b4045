// CString: the framework's text value, a string of Windows-1250 bytes.
//
// Value semantics: copies are independent. The length is kept, so embedded zero bytes survive copying,
// concatenation and comparison between CStrings; functions that take an LPCTSTR read it up to its terminator.
// Indexes and counts follow the framework's clamping rules: Left/Mid/Right and Insert/Delete clamp an index or count
// outside the string to the nearest sensible value (a negative count gives an empty result, an index past the end
// means the end); Find from an index past the end finds nothing. GetAt/SetAt and operator[] with an index outside
// the string throw CInvalidArgException* (GetAt of the length itself gives the terminating zero), as do a negative
// buffer length and a ReleaseBuffer length past the buffer.
//
// Case rules (MakeUpper, MakeLower, CompareNoCase) are those of Windows-1250 from win/codepage.h, whatever the
// process locale. Comparisons are the framework's: Compare orders by bytes (as _mbscmp, so that operator== and the
// ordering operators mean exact equality), CompareNoCase by bytes after the code page's case fold (as _mbsicmp: the
// rule for names such as file paths), while Collate and CollateNoCase order texts for the user's locale as
// lstrcmpA and lstrcmpiA do (win/collation.h: "\x8Aoup\xEC" before "Trubka"); lists shown to the user sort with
// those two. Format and AppendFormat follow the printf rules in the C locale whatever the process locale:
// the decimal point is always '.'.
//
// Buffers: GetBuffer(n) hands out the string's own storage, with room for at least n bytes and a terminating zero,
// valid until the next call that changes the string; ReleaseBuffer(-1) then takes the length up to the first zero
// byte, ReleaseBuffer(n) exactly n bytes.
//
// Not done here: wide strings (CStringW, conversions from LPCWSTR), loading by MAKEINTRESOURCE in a constructor,
// Tokenize, FormatMessage, OEM conversions, BSTR helpers.
#pragma once

#include <compare>
#include <concepts>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include "win/types.h"

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  // A null pointer gives an empty string.
  CString(LPCTSTR text);  // NOLINT: converts implicitly, as the framework's does
  // `length` bytes from `text`, zeros included; a negative length gives an empty string.
  CString(LPCTSTR text, int length);
  explicit CString(char ch, int repeat = 1);

  CString& operator=(LPCTSTR text);
  CString& operator=(char ch);

  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }

  char GetAt(int index) const;
  void SetAt(int index, char ch);
  template <std::integral Index>
  char operator[](Index index) const {
    return GetAt(static_cast<int>(index));
  }

  operator LPCTSTR() const { return text_.c_str(); }  // NOLINT: the framework's implicit conversion
  LPCTSTR GetString() const { return text_.c_str(); }

  // The string's own storage (see above).
  LPTSTR GetBuffer();
  LPTSTR GetBuffer(int minLength);
  LPTSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // printf formatting in the C locale.
  void Format(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCTSTR format, va_list args) __attribute__((format(printf, 2, 0)));
  void AppendFormatV(LPCTSTR format, va_list args) __attribute__((format(printf, 2, 0)));

  // The string resource `id` of the current module's resource handle (AfxGetResourceHandle); FALSE and an empty
  // string when there is none.
  BOOL LoadString(UINT id);

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  // Index of the first match at or after `start`, or -1. A negative start counts as 0.
  int Find(char ch, int start = 0) const;
  int Find(LPCTSTR sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCTSTR chars) const;
  // The leading run of characters that are (are not) in `chars`.
  CString SpanIncluding(LPCTSTR chars) const;
  CString SpanExcluding(LPCTSTR chars) const;

  // Without arguments these trim white space (space, tab, line feed, vertical tab, form feed, carriage return).
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(LPCTSTR targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(LPCTSTR targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(LPCTSTR targets);

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // Negative, zero or positive as the string sorts before, with or after `other`. Compare and CompareNoCase compare
  // bytes unsigned (CompareNoCase after the case fold); Collate and CollateNoCase compare for the user's locale.
  int Compare(LPCTSTR other) const;
  int CompareNoCase(LPCTSTR other) const;
  int Collate(LPCTSTR other) const;
  int CollateNoCase(LPCTSTR other) const;

  // Edits; each returns the number of replacements or removals, or the new length.
  int Replace(char oldChar, char newChar);
  int Replace(LPCTSTR oldText, LPCTSTR newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, LPCTSTR text);
  int Delete(int index, int count = 1);

  CString& operator+=(const CString& text);
  CString& operator+=(LPCTSTR text);
  CString& operator+=(char ch);

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCTSTR b);
  friend CString operator+(LPCTSTR a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(const CString& a, char b) { return a.text_.size() == 1 && a.text_[0] == b; }
  friend std::strong_ordering operator<=>(const CString& a, const CString& b);
  friend std::strong_ordering operator<=>(const CString& a, LPCTSTR b) { return a.Compare(b) <=> 0; }

 private:
  std::string_view View() const { return text_; }

  std::string text_;
};

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept {
    return std::hash<std::string_view>{}(std::string_view(s.GetString(), static_cast<size_t>(s.GetLength())));
  }
};

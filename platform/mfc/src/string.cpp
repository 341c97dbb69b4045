/*
 * Implements CString on a std::string, text_, with int lengths and -1 for a failed search.
 * Substring and editing calls clamp their positions, while character access and the buffer calls
 * throw on bad arguments. Text pointers may be null, and those that point into the string itself
 * are copied or fully used before text_ changes. GetBuffer gives direct access to the characters,
 * and ReleaseBuffer must follow a write that changes the text's length, since such writes do not
 * update the size.
 */
#include "mfc/string.h"

#include <algorithm>
#include <cstring>

#include "mfc/exceptions.h"
#include "win/codepage.h"
#include "win/collation.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// A string_view must not be built from a null pointer, so null becomes an empty view here.
std::string_view ViewOf(LPCTSTR text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

int Length(size_t size) { return static_cast<int>(size); }

int Sign(int value) { return (value > 0) - (value < 0); }

// Remove the leading (trailing) run of characters in `set`; an empty set removes nothing.
void TrimFront(std::string& text, std::string_view set) {
  if (set.empty()) return;
  const size_t first = text.find_first_not_of(set);
  // When all characters are in the set there is no first one to keep, and the whole text goes.
  text.erase(0, first == std::string::npos ? text.size() : first);
}

void TrimBack(std::string& text, std::string_view set) {
  if (set.empty()) return;
  const size_t last = text.find_last_not_of(set);
  // Keeps everything up to the last character outside the set: trimming spaces from "ab  " finds
  // index 1 and erases from 2.
  text.erase(last == std::string::npos ? 0 : last + 1);
}

}  // namespace

CString::CString(LPCTSTR text) : text_(ViewOf(text)) {}

// Copies exactly length characters, zeros included, so the caller must have that many readable.
// Null or a length of 0 or less gives an empty string.
CString::CString(LPCTSTR text, int length) {
  if (text != nullptr && length > 0) text_.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) : text_(static_cast<size_t>(std::max(repeat, 0)), ch) {}

CString& CString::operator=(LPCTSTR text) {
  // The text may point into this string.
  text_ = std::string(ViewOf(text));
  return *this;
}

CString& CString::operator=(char ch) {
  text_.assign(1, ch);
  return *this;
}

char CString::GetAt(int index) const {
  // An index equal to the length is allowed and reads the terminating zero; SetAt refuses it, as
  // the terminator must not be overwritten.
  if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
  return text_.c_str()[index];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  text_[static_cast<size_t>(index)] = ch;
}

LPTSTR CString::GetBuffer() { return text_.data(); }

// Only grows the string, padding it with zeros that count in GetLength until ReleaseBuffer. "abc"
// with GetBuffer(10) has length 10, and ReleaseBuffer(-1) brings it back to 3 if nothing was
// written.
LPTSTR CString::GetBuffer(int minLength) {
  if (minLength < 0) AfxThrowInvalidArgException();
  if (minLength > GetLength()) text_.resize(static_cast<size_t>(minLength));
  return text_.data();
}

// Sets the length exactly, so a smaller value cuts the text.
LPTSTR CString::GetBufferSetLength(int length) {
  if (length < 0) AfxThrowInvalidArgException();
  text_.resize(static_cast<size_t>(length));
  return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength == -1) {
    // The search for the first zero is bounded by the size, so a buffer filled to the end without
    // one keeps its full length.
    text_.resize(::strnlen(text_.c_str(), text_.size()));
    return;
  }
  // A given length can only shorten the string; room must have been obtained from GetBuffer
  // beforehand.
  if (newLength < 0 || newLength > GetLength()) AfxThrowInvalidArgException();
  text_.resize(static_cast<size_t>(newLength));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// Clamps first before count, so the remaining length is never negative. On "hello", Mid(3, 10)
// becomes 3 and 2 and gives "lo".
CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  CString out;
  out.text_ = text_.substr(static_cast<size_t>(first), static_cast<size_t>(count));
  return out;
}

CString CString::Right(int count) const {
  // The clamp comes first because the start is computed from count: a count above the length would
  // give a negative start.
  count = std::clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

int CString::Find(char ch, int start) const {
  start = std::max(start, 0);
  if (start >= GetLength()) return -1;
  size_t at = text_.find(ch, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : Length(at);
}

int CString::Find(LPCTSTR sub, int start) const {
  start = std::max(start, 0);
  // Unlike the search for a character, a start at the very end is allowed, where an empty sub is
  // found.
  if (sub == nullptr || start > GetLength()) return -1;
  size_t at = text_.find(sub, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : Length(at);
}

int CString::ReverseFind(char ch) const {
  size_t at = text_.rfind(ch);
  return at == std::string::npos ? -1 : Length(at);
}

int CString::FindOneOf(LPCTSTR chars) const {
  if (chars == nullptr || *chars == '\0') return -1;
  size_t at = text_.find_first_of(chars);
  return at == std::string::npos ? -1 : Length(at);
}

// A null or empty set includes no character, so the result is empty.
CString CString::SpanIncluding(LPCTSTR chars) const {
  size_t end = text_.find_first_not_of(ViewOf(chars));
  return Left(end == std::string::npos ? GetLength() : Length(end));
}

// A null or empty set excludes nothing, so the result is the whole string.
CString CString::SpanExcluding(LPCTSTR chars) const {
  std::string_view set = ViewOf(chars);
  size_t end = set.empty() ? std::string::npos : text_.find_first_of(set);
  return Left(end == std::string::npos ? GetLength() : Length(end));
}

// Either order gives the same text; cutting the tail first leaves fewer characters to shift when
// the front is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(LPCTSTR targets) {
  const std::string set(ViewOf(targets));  // may point into this string
  TrimBack(text_, set);
  TrimFront(text_, set);
  return *this;
}

CString& CString::TrimLeft() {
  TrimFront(text_, kWhiteSpace);
  return *this;
}

CString& CString::TrimLeft(char target) {
  TrimFront(text_, std::string_view(&target, 1));
  return *this;
}

CString& CString::TrimLeft(LPCTSTR targets) {
  // No copy is needed even if targets points into this string, because the set is last read before
  // the erase.
  TrimFront(text_, ViewOf(targets));
  return *this;
}

CString& CString::TrimRight() {
  TrimBack(text_, kWhiteSpace);
  return *this;
}

CString& CString::TrimRight(char target) {
  TrimBack(text_, std::string_view(&target, 1));
  return *this;
}

CString& CString::TrimRight(LPCTSTR targets) {
  TrimBack(text_, ViewOf(targets));
  return *this;
}

// Converts one char at a time, so the length cannot change.
CString& CString::MakeUpper() {
  for (char& c : text_) c = qor::win::ToUpper(c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : text_) c = qor::win::ToLower(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(text_.begin(), text_.end());
  return *this;
}

// Compares char values without regard to language, and Sign reduces the result to -1, 0 or 1.
int CString::Compare(LPCTSTR other) const { return Sign(View().compare(ViewOf(other))); }

int CString::CompareNoCase(LPCTSTR other) const { return Sign(qor::win::CompareNoCase(View(), ViewOf(other))); }
int CString::Collate(LPCTSTR other) const { return qor::win::Collate(View(), ViewOf(other)); }
int CString::CollateNoCase(LPCTSTR other) const { return qor::win::CollateNoCase(View(), ViewOf(other)); }

int CString::Replace(char oldChar, char newChar) {
  int count = 0;
  for (char& c : text_) {
    if (c == oldChar) {
      c = newChar;
      ++count;
    }
  }
  return count;
}

// Replaces in one pass from the left and never searches inserted text again. In "aaa", replacing
// "aa" with "b" matches at 0, goes on at 2 and gives "ba" with a count of 1.
int CString::Replace(LPCTSTR oldText, LPCTSTR newText) {
  const std::string from(ViewOf(oldText));
  const std::string to(ViewOf(newText));  // copies: either may point into this string
  // An empty search text would match at the same position for ever, as the loop moves on by its
  // size.
  if (from.empty()) return 0;
  std::string out;
  int count = 0;
  size_t at = 0;
  for (size_t found; (found = text_.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(text_, at, found - at).append(to);
    ++count;
  }
  // Without a match the string is left untouched.
  if (count > 0) {
    out.append(text_, at, std::string::npos);
    text_ = std::move(out);
  }
  return count;
}

// Closes the gaps first and then cuts the tail; the drop in size is the number removed.
int CString::Remove(char ch) {
  const size_t before = text_.size();
  text_.erase(std::remove(text_.begin(), text_.end(), ch), text_.end());
  return Length(before - text_.size());
}

int CString::Insert(int index, char ch) {
  index = std::clamp(index, 0, GetLength());
  text_.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCTSTR text) {
  index = std::clamp(index, 0, GetLength());
  // The copy protects against text that points into this string, whose characters move during the
  // insertion.
  text_.insert(static_cast<size_t>(index), std::string(ViewOf(text)));
  return GetLength();
}

// A negative index becomes 0 without reducing count, so Delete(-2, 3) removes the first three
// characters. The new length is returned even if nothing was removed.
int CString::Delete(int index, int count) {
  index = std::max(index, 0);
  if (count > 0 && index < GetLength()) {
    text_.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
  }
  return GetLength();
}

CString& CString::operator+=(const CString& text) {
  text_ += text.text_;
  return *this;
}

CString& CString::operator+=(LPCTSTR text) {
  text_ += std::string(ViewOf(text));
  return *this;
}

CString& CString::operator+=(char ch) {
  text_ += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString out(a);
  out += b;
  return out;
}

CString operator+(const CString& a, LPCTSTR b) {
  CString out(a);
  out += b;
  return out;
}

CString operator+(LPCTSTR a, const CString& b) {
  CString out(a);
  out += b;
  return out;
}

CString operator+(const CString& a, char b) {
  CString out(a);
  out += b;
  return out;
}

CString operator+(char a, const CString& b) {
  CString out(a);
  out += b;
  return out;
}

// Turns the sign of compare into an ordering; it is case-sensitive and ignores language rules.
std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.View().compare(b.View()) <=> 0; }

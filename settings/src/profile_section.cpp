/*
 * Reads and writes strings, byte blocks, numbers and lists as entries of one section of a Windows
 * profile file. Reads and writes end in ReadText and WriteText, which call the profile API;
 * strings are escaped on the way out and unescaped on the way in, while byte blocks travel as
 * hexadecimal digits behind a length. TextMode() picks the form in which numbers and lists are
 * written. Single numbers and string lists are tried as a binary block first and then as text,
 * whatever the mode. File and section must both be set before a call, or it ends in profileFailed.
 */
#include "settings/profile_section.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "hex_digits.h"
#include "profile_escape.h"
#include "win/profile.h"

namespace {

using qor::settings::HexValue;
using qor::settings::kHexDigits;

// Handed to the profile API as the default, so that a missing key can be told from an empty one.
constexpr const char* kInvalid = "#INVALID#";
constexpr DWORD kFirstReadSize = 1024;
constexpr const char* kSeparators = ";,|/\\-#";

// Takes the length from the CString rather than from the first NUL, so bytes behind an embedded
// NUL stay in the view.
std::string_view ViewOf(const CString& text) { return {text.GetString(), static_cast<size_t>(text.GetLength())}; }

// The value of a stored number text: profileDone, profileTrailingText when characters follow the number (which is
// still delivered), profileUndecodable when it does not fit in 32 bits.
profileResult ParseIntText(const char* text, int& value) {
  // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  // value is left as it was on this path; "12abc", in contrast, delivers 12 together with
  // profileTrailingText.
  if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return profileUndecodable;
  value = static_cast<int>(parsed);
  return *end != '\0' ? profileTrailingText : profileDone;
}

// Reports as ParseIntText does. The decimal sign follows the C locale both here and in
// FormatNumber, so a text has to be read under the same numeric locale it was written in.
profileResult ParseDoubleText(const char* text, double& value) {
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  // "inf", "nan" and a number beyond a double ("1e400") are no value a caller can use.
  if (!std::isfinite(parsed)) return profileUndecodable;
  value = parsed;
  return *end != '\0' ? profileTrailingText : profileDone;
}

void FormatNumber(char (&buffer)[64], int value) { std::snprintf(buffer, sizeof buffer, "%i", value); }
void FormatNumber(char (&buffer)[64], double value) { std::snprintf(buffer, sizeof buffer, "%.16g", value); }

// Copies the numbers as they lie in memory, so the stored bytes have this machine's byte order and
// element size. An empty array gives an empty block and skips the copy, as there may be no data
// pointer then.
template <typename T>
void Pack(const CArray<T, T>& values, CByteArray& bytes) {
  bytes.SetSize(values.GetSize() * static_cast<INT_PTR>(sizeof(T)));
  if (values.GetSize() > 0) std::memcpy(bytes.GetData(), values.GetData(), static_cast<size_t>(bytes.GetSize()));
}

}  // namespace

// Guards the access to the file. No system call has failed at this point, so the error carries
// badPath with a system code of 0 and no file name.
bool profileSection::HasPlace(CFileException* error) const {
  if (!file.IsEmpty() && !section.IsEmpty()) return true;
  if (error != nullptr) {
    error->m_cause = CFileException::badPath;
    error->m_lOsError = 0;
    error->m_strFileName.Empty();
  }
  return false;
}

// Delivers the stored text without unescaping it. A missing key gives an empty text and
// profileAbsent, whereas a key that holds nothing gives an empty text and profileDone.
profileResult profileSection::ReadText(const char* key, CString& text, CFileException* error) {
  if (!HasPlace(error)) return profileFailed;
  auto read = [&](const char* defaultText) {
    DWORD size = kFirstReadSize;
    std::vector<char> buffer;
    for (;;) {
      buffer.assign(size, '\0');
      const DWORD length = GetPrivateProfileStringA(section, key, defaultText, buffer.data(), size, file);
      // The API cuts a long value and then returns size - 1, so that length may mean a cut: 1023
      // from the first buffer of 1024 leads to another try with 2048. A value that fits exactly is
      // read again too, which only costs a call.
      if (length < size - 1) return std::string(buffer.data(), length);
      size *= 2;
    }
  };
  std::string value = read(kInvalid);
  if (value != kInvalid) {
    text = value.c_str();
    return profileDone;
  }
  // Either the key is missing or "#INVALID#" is what it holds: a second read with another default tells.
  if (read("") != kInvalid) {
    text.Empty();
    return profileAbsent;
  }
  text = kInvalid;
  return profileDone;
}

// Stores the text as given, so WriteString has to escape first; the hexadecimal digits of
// WriteBinary need no escaping. A null text makes the API remove the key.
profileResult profileSection::WriteText(const char* key, const char* text, CFileException* error) {
  if (!HasPlace(error)) return profileFailed;
  if (WritePrivateProfileStringA(section, key, text, file)) return profileDone;
  // Fetched before the error is filled in, because the string work below could change the thread's
  // last error.
  const DWORD osError = GetLastError();
  if (error != nullptr) {
    error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(osError));
    error->m_lOsError = static_cast<LONG>(osError);
    error->m_strFileName = file + "\\" + section + key;
  }
  return profileFailed;
}

profileResult profileSection::ReadString(const char* key, CString& text, CFileException* error) {
  CString stored;
  const profileResult result = ReadText(key, stored, error);
  // An absent key also passes through here, so the caller's text becomes empty; after
  // profileFailed it keeps its old content.
  if (result == profileDone || result == profileAbsent) {
    const std::string plain = qor::settings::UnescapeProfileText(ViewOf(stored));
    // Built with an explicit length, so a NUL that came from "\00" does not cut the string.
    text = CString(plain.data(), static_cast<int>(plain.size()));
  }
  return result;
}

profileResult profileSection::WriteString(const char* key, const CString& text, CFileException* error) {
  return WriteText(key, qor::settings::EscapeProfileText(ViewOf(text)).c_str(), error);
}

profileResult profileSection::WriteBinary(const char* key, const CByteArray& bytes, CFileException* error) {
  if (!HasPlace(error)) return profileFailed;
  const INT_PTR count = bytes.GetSize();
  if (count > kMaxBinarySize) {
    // Its length would not fit in the four digits, so it could never be read back.
    SetLastError(ERROR_INVALID_PARAMETER);
    if (error != nullptr) {
      error->m_cause = CFileException::OsErrorToException(ERROR_INVALID_PARAMETER);
      error->m_lOsError = ERROR_INVALID_PARAMETER;
      error->m_strFileName = file + "\\" + section + key;
    }
    return profileFailed;
  }
  // The length counts characters, its own four digits included, and is written lowest digit first:
  // 3 bytes give 2 * 3 + 4 = 10, stored as "A000". Each byte follows with its low digit first too,
  // so 0x1F becomes "F1". ReadBinary depends on both orders.
  const unsigned length = static_cast<unsigned>(2 * count + 4);
  std::string text;
  text.reserve(length);
  for (int digit = 0; digit < 4; ++digit) text += kHexDigits[(length >> (4 * digit)) & 0xF];
  for (INT_PTR i = 0; i < count; ++i) {
    const BYTE b = bytes[i];
    text += kHexDigits[b & 0xF];
    text += kHexDigits[b >> 4];
  }
  return WriteText(key, text.c_str(), error);
}

// Undoes WriteBinary and doubles as the test for whether an entry is a binary block at all, which
// ReadEither relies on. The caller's bytes are changed only once the whole text has been decoded.
profileResult profileSection::ReadBinary(const char* key, CByteArray& bytes, CFileException* error) {
  CString stored;
  const profileResult result = ReadText(key, stored, error);
  if (result != profileDone) return result;
  const std::string_view text = ViewOf(stored);
  if (text.size() < 4 || text.size() % 2 != 0) return profileUndecodable;
  size_t length = 0;
  // The highest digit stands last, so the loop runs backwards: "A000" is taken as 0, 0, 0, A and
  // gives 10.
  for (int digit = 3; digit >= 0; --digit) {
    const int value = HexValue(text[static_cast<size_t>(digit)]);
    if (value < 0) return profileUndecodable;
    length = length * 16 + static_cast<size_t>(value);
  }
  // The length must match the text exactly, which turns away most ordinary texts that happen to
  // start with four digits, and also guarantees that the indexes below stay inside the text.
  if (length != text.size()) return profileUndecodable;
  const size_t count = (length - 4) / 2;
  std::vector<BYTE> decoded(count);
  for (size_t i = 0; i < count; ++i) {
    const int low = HexValue(text[4 + 2 * i]);
    const int high = HexValue(text[5 + 2 * i]);
    if (low < 0 || high < 0) return profileUndecodable;
    decoded[i] = static_cast<BYTE>(high * 16 + low);
  }
  bytes.SetSize(static_cast<INT_PTR>(count));
  if (count > 0) std::memcpy(bytes.GetData(), decoded.data(), count);
  return profileDone;
}

// Tries the entry as a block and falls back to text on any other result, so a stored "12", too
// short for a block, arrives as text. On success one of text and bytes is filled and the other
// emptied, with binary telling which. The result of a failed block read is dropped; that of
// ReadString counts.
profileResult profileSection::ReadEither(const char* key, CString& text, CByteArray& bytes, bool& binary,
                                         CFileException* error) {
  CByteArray block;
  if (ReadBinary(key, block, error) == profileDone) {
    bytes.Copy(block);
    text.Empty();
    binary = true;
    return profileDone;
  }
  binary = false;
  bytes.RemoveAll();
  return ReadString(key, text, error);
}

profileResult profileSection::ReadRaw(const char* key, CString& text, CByteArray& bytes, CFileException* error) {
  bool binary = false;
  return ReadEither(key, text, bytes, binary, error);
}

// Shared by ReadInt and ReadDouble. A block counts only if it has exactly the size of Number, such
// as 4 bytes for an int; otherwise the text goes to parse.
template <typename Number>
profileResult profileSection::ReadNumber(const char* key, Number& value, profileResult (*parse)(const char*, Number&),
                                         CFileException* error) {
  CString text;
  CByteArray bytes;
  bool binary = false;
  const profileResult result = ReadEither(key, text, bytes, binary, error);
  // A missing key leaves here with value untouched, whereas an empty text or a block of the wrong
  // size sets value to 0 below.
  if (result != profileDone) return result;
  if (binary && bytes.GetSize() == static_cast<INT_PTR>(sizeof(Number))) {
    std::memcpy(&value, bytes.GetData(), sizeof(Number));
    return profileDone;
  }
  if (!text.IsEmpty()) return parse(text, value);
  value = 0;
  return binary ? profileUndecodable : profileAbsent;
}

profileResult profileSection::ReadInt(const char* key, int& value, CFileException* error) {
  return ReadNumber(key, value, ParseIntText, error);
}

profileResult profileSection::ReadDouble(const char* key, double& value, CFileException* error) {
  return ReadNumber(key, value, ParseDoubleText, error);
}

profileResult profileSection::WriteInt(const char* key, int value, CFileException* error) {
  if (!TextMode()) {
    CByteArray bytes;
    bytes.SetSize(sizeof value);
    std::memcpy(bytes.GetData(), &value, sizeof value);
    return WriteBinary(key, bytes, error);
  }
  char buffer[64];
  FormatNumber(buffer, value);
  return WriteString(key, buffer, error);
}

profileResult profileSection::WriteDouble(const char* key, double value, CFileException* error) {
  if (!TextMode()) {
    CByteArray bytes;
    bytes.SetSize(sizeof value);
    std::memcpy(bytes.GetData(), &value, sizeof value);
    return WriteBinary(key, bytes, error);
  }
  char buffer[64];
  FormatNumber(buffer, value);
  return WriteString(key, buffer, error);
}

// In binary mode each item is stored with a NUL behind it. In text mode a separator found in no
// item is put before each one: "a;b" and "c" rule out ";" and become ",a;b,c". ReadStringArray
// learns the separator from the first character, so it needs no fixed one.
profileResult profileSection::WriteStringArray(const char* key, const CStringArray& items, CFileException* error) {
  if (!TextMode()) {
    std::string block;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      block.append(ViewOf(items[i]));
      block += '\0';
    }
    CByteArray bytes;
    bytes.SetSize(static_cast<INT_PTR>(block.size()));
    if (!block.empty()) std::memcpy(bytes.GetData(), block.data(), block.size());
    return WriteBinary(key, bytes, error);
  }
  bool used[256] = {};
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    for (char c : ViewOf(items[i])) used[static_cast<unsigned char>(c)] = true;
  }
  int separator = 0;
  for (const char* c = kSeparators; *c != '\0' && separator == 0; ++c) {
    if (!used[static_cast<unsigned char>(*c)]) separator = static_cast<unsigned char>(*c);
  }
  // With the preferred characters all taken, any unused byte will do, as WriteString escapes
  // control characters. Zero is left out because it stands for "none found"; if all 255 others
  // occur, nothing is written.
  for (int b = 1; b < 256 && separator == 0; ++b) {
    if (!used[b]) separator = b;
  }
  if (separator == 0) return profileNoSeparator;
  CString text;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    text += static_cast<char>(separator);
    text += items[i];
  }
  return WriteString(key, text, error);
}

// Adds to items without clearing them first. An empty list comes back as profileAbsent from either
// form.
profileResult profileSection::ReadStringArray(const char* key, CStringArray& items, CFileException* error) {
  CString text;
  CByteArray bytes;
  bool binary = false;
  const profileResult result = ReadEither(key, text, bytes, binary, error);
  if (result != profileDone) return result;
  if (binary && bytes.GetSize() > 0) {
    const std::string_view block(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize()));
    size_t start = 0;
    while (start < block.size()) {
      // A last text without its NUL is still taken: find then gives npos, which min turns into the
      // end of the block.
      const size_t end = std::min(block.find('\0', start), block.size());
      items.Add(CString(block.data() + start, static_cast<int>(end - start)));
      start = end + 1;
    }
    return profileDone;
  }
  if (text.IsEmpty()) return profileAbsent;
  const std::string_view all = ViewOf(text);
  const char separator = all.front();
  // Items between two separators may be empty; a separator that ends the text adds no empty item.
  size_t start = 1;
  while (start < all.size()) {
    const size_t end = std::min(all.find(separator, start), all.size());
    items.Add(CString(all.data() + start, static_cast<int>(end - start)));
    start = end + 1;
  }
  return profileDone;
}

namespace {

// In text mode one bad item does not stop the list: ";1;nan;3" read as doubles adds 1 and 3 and
// returns profileUndecodable, which outranks profileTrailingText. Text items are appended to
// values, but a block replaces what values held. Outside text mode only a block is accepted.
template <typename T, typename Parse>
profileResult ReadNumberArray(profileSection& profile, const char* key, CArray<T, T>& values, Parse parse,
                              CFileException* error) {
  if (profile.TextMode()) {
    CStringArray items;
    profileResult result = profile.ReadStringArray(key, items, error);
    if (result != profileDone) return result;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      T value{};
      const profileResult item = parse(items[i], value);
      if (item == profileUndecodable) {
        result = profileUndecodable;
        continue;
      }
      if (item == profileTrailingText && result == profileDone) result = profileTrailingText;
      values.Add(value);
    }
    return result;
  }
  CByteArray bytes;
  const profileResult result = profile.ReadBinary(key, bytes, error);
  if (result != profileDone) return result;
  if (bytes.GetSize() % static_cast<INT_PTR>(sizeof(T)) != 0) return profileUndecodable;
  values.SetSize(bytes.GetSize() / static_cast<INT_PTR>(sizeof(T)));
  if (bytes.GetSize() > 0) std::memcpy(values.GetData(), bytes.GetData(), static_cast<size_t>(bytes.GetSize()));
  return profileDone;
}

// Number texts contain no ";", so WriteStringArray settles on it in text mode: 1 and -2 are stored
// as ";1;-2".
template <typename T>
profileResult WriteNumberArray(profileSection& profile, const char* key, const CArray<T, T>& values,
                               CFileException* error) {
  if (!profile.TextMode()) {
    CByteArray bytes;
    Pack(values, bytes);
    return profile.WriteBinary(key, bytes, error);
  }
  CStringArray items;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    char buffer[64];
    FormatNumber(buffer, values[i]);
    items.Add(CString(buffer));
  }
  return profile.WriteStringArray(key, items, error);
}

}  // namespace

profileResult profileSection::ReadIntArray(const char* key, profileIntArray& values, CFileException* error) {
  return ReadNumberArray(*this, key, values, ParseIntText, error);
}

profileResult profileSection::WriteIntArray(const char* key, const profileIntArray& values, CFileException* error) {
  return WriteNumberArray(*this, key, values, error);
}

profileResult profileSection::ReadDoubleArray(const char* key, profileDoubleArray& values, CFileException* error) {
  return ReadNumberArray(*this, key, values, ParseDoubleText, error);
}

profileResult profileSection::WriteDoubleArray(const char* key, const profileDoubleArray& values,
                                               CFileException* error) {
  return WriteNumberArray(*this, key, values, error);
}

// One section of an INI file with the framework's strings and arrays, escaped texts and numeric result codes.
//
// The owner sets `file` and `section` (and `flags`) directly. Every operation takes a key name first and an
// optional error record last, and returns a profileResult.
//
// Stored forms (read back from what earlier runs left, so they are fixed):
// - a string is escaped byte by byte: "\" becomes "\\"; a control character (DEL, 0x7F, included) or a blank
//   becomes "\" and two upper-case hexadecimal digits ("a b" is stored as "a\20b"), and so does a quote (" or ')
//   that begins the text; every other byte is kept. Reading turns "\\" into "\" and "\" with two digits
//   "0"-"9"/"A"-"F" into that byte; any other backslash is kept as it stands.
//   Two of these escapes are deliberate mends of the form first written, which kept both bytes as they stood: DEL,
//   a control character like those below the blank, and a leading quote, since the INI reader drops a pair of
//   equal quotes around a value (the text 'a', quotes and all, came back as a). Values written the old way read
//   back as before, since the reader keeps unescaped bytes; only texts holding these bytes are stored otherwise.
// - a binary block of n bytes is a text of L = 2n + 4 characters, not escaped: L in 4 upper-case hexadecimal
//   digits, least significant first, then every byte as two digits, low nibble first (0x01 0xAB is "800010BA").
//   A block of more than 32765 bytes does not fit and is refused when written (profileFailed, nothing written).
// - numbers: text mode "%i" / "%.16g" as strings; binary mode their 4 / 8 bytes as binary blocks.
// - a string array in text mode is, for each item, a separator followed by the item (",1;2,x"); the separator is
//   the first of ";,|/\-#" that no item holds, else the lowest byte from 1 to 255 that none holds. In binary mode
//   it is a binary block of the items, each followed by a NUL. Reading the text form, a separator at the very end
//   adds no empty item, so an empty last item does not come back from it.
// - number arrays: text mode the numbers' texts as a string array; binary mode the packed values.
// Reading a value first as binary and then as text (ReadRaw), a text whose first four characters happen to encode
// its own length is taken for a binary block.
//
// The error record is filled when given and the result is profileFailed: for an empty file or section the cause
// CFileException::badPath, error 0 and no name; for a failed INI write the cause of the system error, its code, and
// the file path, a backslash, the section and the key run together.
#pragma once

#include "mfc/arrays.h"
#include "mfc/exceptions.h"
#include "mfc/string.h"
#include "win/types.h"

enum profileResult : int {
  profileDone = 0,
  profileTrailingText = 1,  // a number was read but characters follow it (the number is still delivered)
  profileAbsent = 2,        // the key is absent or its value is empty
  profileFailed = 3,        // the file or the section is empty, or the INI write failed
  profileNoSeparator = 4,   // no separator character is free for a string array (nothing written)
  profileUndecodable = 5,   // the stored value cannot be decoded in the form asked for
};

using profileIntArray = CArray<int, int>;
using profileDoubleArray = CArray<double, double>;

class profileSection {
 public:
  static constexpr BYTE kTextMode = 0x01;
  // The longest binary block whose text length fits in its four digits.
  static constexpr int kMaxBinarySize = 32765;

  profileSection() = default;
  virtual ~profileSection() = default;

  BYTE flags = kTextMode;
  CString file;     // full path of the INI file
  CString section;  // section name

  // The value as a binary block (text left empty) or, when it is not one, as a string (bytes left empty).
  virtual profileResult ReadRaw(const char* key, CString& text, CByteArray& bytes, CFileException* error = nullptr);
  // Either form is accepted in either mode. A text with characters after its number gives profileTrailingText;
  // an empty value gives 0 and profileAbsent.
  virtual profileResult ReadInt(const char* key, int& value, CFileException* error = nullptr);
  virtual profileResult WriteInt(const char* key, int value, CFileException* error = nullptr);
  virtual profileResult ReadDouble(const char* key, double& value, CFileException* error = nullptr);
  virtual profileResult WriteDouble(const char* key, double value, CFileException* error = nullptr);
  // Appends the items to `items`.
  virtual profileResult ReadStringArray(const char* key, CStringArray& items, CFileException* error = nullptr);
  virtual profileResult WriteStringArray(const char* key, const CStringArray& items, CFileException* error = nullptr);
  // Text form: appended to `values`, an item with trailing characters gives profileTrailingText and the reading
  // goes on. Binary form: `values` resized to the block.
  virtual profileResult ReadIntArray(const char* key, profileIntArray& values, CFileException* error = nullptr);
  virtual profileResult WriteIntArray(const char* key, const profileIntArray& values, CFileException* error = nullptr);
  virtual profileResult ReadDoubleArray(const char* key, profileDoubleArray& values, CFileException* error = nullptr);
  virtual profileResult WriteDoubleArray(const char* key, const profileDoubleArray& values,
                                         CFileException* error = nullptr);
  virtual profileResult ReadString(const char* key, CString& text, CFileException* error = nullptr);
  virtual profileResult WriteString(const char* key, const CString& text, CFileException* error = nullptr);
  virtual profileResult ReadBinary(const char* key, CByteArray& bytes, CFileException* error = nullptr);
  virtual profileResult WriteBinary(const char* key, const CByteArray& bytes, CFileException* error = nullptr);

  bool TextMode() const { return (flags & kTextMode) != 0; }

 private:
  // The stored text as it stands (not unescaped); "#INVALID#" stored as a value is found.
  profileResult ReadText(const char* key, CString& text, CFileException* error);
  profileResult WriteText(const char* key, const char* text, CFileException* error);
  // ReadRaw, telling whether a binary block came back.
  profileResult ReadEither(const char* key, CString& text, CByteArray& bytes, bool& binary, CFileException* error);
  // A number as ReadInt and ReadDouble read it: its bytes where a binary block of its size is stored, else its text
  // through `parse`.
  template <typename Number>
  profileResult ReadNumber(const char* key, Number& value, profileResult (*parse)(const char*, Number&),
                           CFileException* error);
  bool HasPlace(CFileException* error) const;
};

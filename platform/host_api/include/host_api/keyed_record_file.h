// A small file of keyed records: the last-used parameters of parametric parts ("PP_Last" + the first character of
// the item ID + ".dat" in the settings folder), which the modules' part lists write and read and the part wizard
// reads. Nothing here knows what the keys and data mean.
//
// Format (little-endian, no file header, no gaps): records of a 4-byte header word, the key bytes, the data bytes
// and slack bytes up to the record's whole length (left by a rewrite with shorter data). Header bits 0-11: whole
// length, header included; bits 12-19: key length; bits 20-31: data length. A header is valid when the whole length
// is at least 4 + key length + data length and the record ends inside the file. Keys compare byte for byte with
// their lengths (case counts, a prefix is another key); the first record of a key wins.
//
// Reading stops at the first invalid header; the next Put cuts the file there (the records from it onward are lost,
// those before it kept). Put with data no longer than the record's rewrites it in place (the slack keeps its old
// bytes); longer data append a new record first and only then take the old one out, so a failed write leaves the
// old value; a move or a deletion takes the key's later records (a damaged file's) out with it, so that none of them
// comes to count; a deletion (absent data) of a key that is missing appends a record without data. Keys over 255 bytes
// and records over 4095 bytes, which the header cannot describe, are refused.
//
// The file is open without sharing from Open to Close: a second Open of the same path fails meanwhile. Every call
// reads the whole file afresh. ReadKeyedRecord reads one record without holding the file and without making it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

class KeyedRecordFile {
 public:
  static constexpr std::size_t kMaxKey = 255;
  static constexpr std::size_t kMaxRecord = 4095;

  KeyedRecordFile() = default;
  KeyedRecordFile(const KeyedRecordFile&) = delete;
  KeyedRecordFile& operator=(const KeyedRecordFile&) = delete;
  virtual ~KeyedRecordFile() { Close(); }

  // Closes any open file, then opens the path for reading and writing without sharing, creating it when missing.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  // Copies at most *length (in: the capacity) data bytes of the key's record into the buffer (none for a null
  // buffer) and sets *length to the full data length. False for an empty key, no record, or a read failure.
  bool Get(const char* key, std::size_t keyLength, char* buffer, std::size_t* length) const;
  // Stores the data under the key; null data delete the key's record.
  [[nodiscard]] bool Put(const char* key, std::size_t keyLength, const char* data, std::size_t dataLength);
  // Get with the key's text; the buffer is terminated after the data, or in its last byte when the data filled it.
  bool ReadText(const char* key, char* buffer, std::size_t capacity) const;
  // Put with the texts' lengths (a null data text deletes); false for a null key.
  [[nodiscard]] bool WriteText(const char* key, const char* data);

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The data of the key's record in the file at the path, read as Get reads them; none for an empty key, no record, a
// file that is missing or cannot be read (one another caller holds without sharing among them). The file is opened
// for reading only, sharing reading and writing, and closed again; a missing file is not made.
std::optional<std::string> ReadKeyedRecord(const std::string& path, std::string_view key);

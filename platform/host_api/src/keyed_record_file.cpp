/*
 * Stores values under byte-string keys in one flat file of back-to-back records, each a four-byte
 * header, the key and then the data. No index is kept: every read or write loads the whole file
 * into memory and scans it from the start, and the first record of a key is the one that counts.
 * Put overwrites a value in place when the new one is no longer than the old, and otherwise
 * appends a record and closes the gap left by the old one. ReadKeyedRecord does a single lookup
 * through its own read-only handle.
 */
#include "host_api/keyed_record_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "win/file.h"
#include "win/file_system.h"
#include "win/handle.h"

namespace {

struct Record {
  std::size_t offset;
  // Bytes from this header to the next. It can exceed 4 + keyLength + dataLength, because a value
  // shortened in place leaves unused bytes behind it.
  std::size_t whole;
  std::size_t keyLength;
  std::size_t dataLength;
};

// Builds the word from the lowest byte up, whatever the machine's byte order. The unsigned cast
// keeps bytes above 0x7F from sign-extending over the others. The caller makes sure four bytes are
// there.
std::uint32_t HeaderAt(const std::vector<char>& bytes, std::size_t offset) {
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return word;
}

// The record at the offset; none when its header is invalid or it runs past the end.
std::optional<Record> RecordAt(const std::vector<char>& bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return std::nullopt;
  const std::uint32_t header = HeaderAt(bytes, offset);
  // The low 12 bits hold the whole size, the next 8 the key length and the top 12 the data length.
  const Record record{offset, header & 0xFFFu, (header >> 12) & 0xFFu, header >> 20};
  // This also keeps whole at 4 or more, so the scan in Find moves on with each record and comes to
  // an end.
  if (record.whole < 4 + record.keyLength + record.dataLength) return std::nullopt;
  if (record.offset + record.whole > bytes.size()) return std::nullopt;
  return record;
}

bool SameKey(const std::vector<char>& bytes, const Record& record, const char* key, std::size_t keyLength) {
  return record.keyLength == keyLength && std::memcmp(bytes.data() + record.offset + 4, key, keyLength) == 0;
}

struct Scan {
  std::vector<Record> matches;  // every record of the key, the one that counts first
  std::size_t end = 0;          // where the valid records end: the file's end, or the first invalid header
};

// Goes on after the first match, since Put needs the key's duplicates as well as the point where
// valid records stop.
Scan Find(const std::vector<char>& bytes, const char* key, std::size_t keyLength) {
  Scan scan;
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::optional<Record> record = RecordAt(bytes, offset);
    if (!record) break;
    if (SameKey(bytes, *record, key, keyLength)) scan.matches.push_back(*record);
    offset += record->whole;
  }
  scan.end = offset;
  return scan;
}

// The data of the key's record that counts, inside `bytes`; none without one.
std::optional<std::string_view> DataOf(const std::vector<char>& bytes, const char* key, std::size_t keyLength) {
  const Scan scan = Find(bytes, key, keyLength);
  if (scan.matches.empty()) return std::nullopt;
  const Record& record = scan.matches.front();
  return std::string_view(bytes.data() + record.offset + 4 + record.keyLength, record.dataLength);
}

bool ReadAll(HANDLE file, std::vector<char>& bytes) {
  const DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) return false;
  bytes.assign(size, '\0');
  // An empty file is a valid store without records, not a failure.
  if (size == 0) return true;
  // The handle's position stays wherever the last read or write left it, so it has to be rewound
  // first.
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  DWORD read = 0;
  return ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
}

bool WriteAt(HANDLE file, std::size_t offset, const void* bytes, std::size_t count) {
  if (SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  // Remove gets here with nothing to write when the records taken out were the last in the file.
  if (count == 0) return true;
  DWORD written = 0;
  return WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr) && written == count;
}

// SetEndOfFile cuts at the current position, so the seek has to succeed first.
bool CutAt(HANDLE file, std::size_t offset) {
  return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
         SetEndOfFile(file);
}

std::vector<char> NewRecord(const char* key, std::size_t keyLength, const char* data, std::size_t dataLength) {
  // A 2-byte key with 5 bytes of data gives 11 | 2 << 12 | 5 << 20 = 0x50200B, stored as 0B 20 50
  // 00.
  const auto header = static_cast<std::uint32_t>(((4 + keyLength + dataLength) & 0xFFFu) | ((keyLength & 0xFFu) << 12) |
                                                 (dataLength << 20));
  std::vector<char> record(4 + keyLength + dataLength);
  for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(i)] = static_cast<char>((header >> (8 * i)) & 0xFFu);
  std::memcpy(record.data() + 4, key, keyLength);
  if (dataLength > 0) std::memcpy(record.data() + 4 + keyLength, data, dataLength);
  return record;
}

// Takes the records (in file order) out: what follows each moves forward and the file ends sooner. `bytes` is the
// file as it is now.
bool Remove(HANDLE file, const std::vector<char>& bytes, const std::vector<Record>& records) {
  // Gathers the bytes between and after the records, then writes them over the first one. With
  // records at 10 (6 bytes) and 30 (8 bytes) in a 50-byte file, bytes 16 to 29 and 38 to 49 are
  // kept, written at 10, and the file is cut at 36.
  std::vector<char> rest;
  std::size_t from = records.front().offset;
  for (const Record& record : records) {
    rest.insert(rest.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                bytes.begin() + static_cast<std::ptrdiff_t>(record.offset));
    from = record.offset + record.whole;
  }
  rest.insert(rest.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
  return WriteAt(file, records.front().offset, rest.data(), rest.size()) &&
         CutAt(file, records.front().offset + rest.size());
}

}  // namespace

bool KeyedRecordFile::Open(const std::string& path) {
  Close();
  // Share mode 0 keeps other opens of the file out until Close, and OPEN_ALWAYS creates a file
  // that does not exist yet.
  handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
  return IsOpen();
}

void KeyedRecordFile::Close() {
  if (IsOpen()) CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
}

// On entry `length` is the room in the buffer, on return the full size of the value, so a result
// above the room given means the copy was cut short. A null buffer just asks for the size.
bool KeyedRecordFile::Get(const char* key, std::size_t keyLength, char* buffer, std::size_t* length) const {
  if (key == nullptr || keyLength == 0 || length == nullptr || !IsOpen()) return false;
  std::vector<char> bytes;
  if (!ReadAll(handle_, bytes)) return false;
  const std::optional<std::string_view> data = DataOf(bytes, key, keyLength);
  if (!data) return false;
  if (buffer != nullptr) std::memcpy(buffer, data->data(), std::min(*length, data->size()));
  *length = data->size();
  return true;
}

bool KeyedRecordFile::Put(const char* key, std::size_t keyLength, const char* data, std::size_t dataLength) {
  if (key == nullptr || keyLength == 0 || !IsOpen()) return false;
  // Null data for a stored key removes its records, while non-null data of length zero keeps the
  // key with an empty value.
  if (data == nullptr) dataLength = 0;
  // NewRecord masks the total and the key length into their bit fields without a check, so
  // oversized input has to be refused here.
  if (keyLength > kMaxKey || 4 + keyLength + dataLength > kMaxRecord) return false;
  std::vector<char> bytes;
  if (!ReadAll(handle_, bytes)) return false;
  const Scan scan = Find(bytes, key, keyLength);
  if (scan.end < bytes.size()) {
    // A damaged record ends the file: what is written goes where the next read finds it.
    if (!CutAt(handle_, scan.end)) return false;
    bytes.resize(scan.end);
  }
  if (!scan.matches.empty()) {
    // Later records of the key (a damaged file's) are taken out with the one that counts, so that none of them
    // comes to count in its place.
    const Record& record = scan.matches.front();
    if (data == nullptr) return Remove(handle_, bytes, scan.matches);
    // Compares with the current data length, not the room in the record: after 13 bytes are cut to
    // 5, a 6-byte value is appended even though it would fit.
    if (dataLength <= record.dataLength) {
      std::vector<char> head(bytes.begin() + static_cast<std::ptrdiff_t>(record.offset),
                             bytes.begin() + static_cast<std::ptrdiff_t>(record.offset + 4 + keyLength));
      // Keeps the low 20 bits, whole size and key length, so the next record is still found at the
      // same offset; just the data length changes.
      const std::uint32_t header = (HeaderAt(bytes, record.offset) & 0xFFFFFu) | static_cast<std::uint32_t>(dataLength << 20);
      for (int i = 0; i < 4; ++i) head[static_cast<std::size_t>(i)] = static_cast<char>((header >> (8 * i)) & 0xFFu);
      head.insert(head.end(), data, data + dataLength);
      return WriteAt(handle_, record.offset, head.data(), head.size());
    }
  }
  // Append; a longer value then takes its old record out, so a failed append leaves the old value.
  const std::vector<char> record = NewRecord(key, keyLength, data, dataLength);
  if (!WriteAt(handle_, bytes.size(), record.data(), record.size())) return false;
  if (scan.matches.empty()) return true;
  // Remove rewrites the tail from `bytes`, so the appended record must be in it or the move would
  // drop it.
  bytes.insert(bytes.end(), record.begin(), record.end());
  return Remove(handle_, bytes, scan.matches);
}

// The text is always ended within the capacity, and a cut value still returns true: with capacity
// 8, a 10-byte value gives 7 characters and the terminator.
bool KeyedRecordFile::ReadText(const char* key, char* buffer, std::size_t capacity) const {
  if (key == nullptr) return false;
  std::size_t length = capacity;
  if (!Get(key, std::strlen(key), buffer, &length)) return false;
  if (buffer != nullptr && capacity > 0) buffer[length < capacity ? length : capacity - 1] = '\0';
  return true;
}

bool KeyedRecordFile::WriteText(const char* key, const char* data) {
  if (key == nullptr) return false;
  return Put(key, std::strlen(key), data, data != nullptr ? std::strlen(data) : 0);
}

std::optional<std::string> ReadKeyedRecord(const std::string& path, std::string_view key) {
  if (key.empty()) return std::nullopt;
  // Shares reading and writing with other handles, but still fails while a KeyedRecordFile holds
  // the file open. A missing file is not created.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<char> bytes;
  const bool read = ReadAll(file, bytes);
  CloseHandle(file);
  if (!read) return std::nullopt;
  const std::optional<std::string_view> data = DataOf(bytes, key.data(), key.size());
  if (!data) return std::nullopt;
  // The view points into the local `bytes`, so the value is copied out before they go.
  return std::string(*data);
}

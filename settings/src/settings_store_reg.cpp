/*
 * Keeps settings as values of one registry key that it owns from Open to Close. Strings and blocks
 * are read through Query, which checks the type and sizes the buffer. Integers are stored as
 * REG_DWORD outside text mode; in text mode they go through the shared settingsStore code, which
 * comes back to the string and binary methods here.
 */
#include "settings/settings_store_reg.h"

#include <cstring>

namespace {

constexpr DWORD kFirstQuerySize = 1024;

}  // namespace

settingsStoreReg::~settingsStoreReg() { settingsStoreReg::Close(); }

// With create set, a missing key is made and opened with full access; otherwise the key must exist
// and is opened for reading, so writes need rights from extraAccess. A failed call leaves the
// store closed, because the former key has already been given up.
bool settingsStoreReg::Open(HKEY root, const char* path, bool create, REGSAM extraAccess) {
  Close();
  HKEY key = nullptr;
  LSTATUS status;
  if (create) {
    status = RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | extraAccess, nullptr,
                             &key, nullptr);
  } else {
    status = RegOpenKeyExA(root, path, 0, KEY_READ | extraAccess, &key);
  }
  if (status != ERROR_SUCCESS) return false;
  key_ = key;
  return true;
}

void settingsStoreReg::Close() {
  if (key_ != nullptr) {
    RegCloseKey(key_);
    key_ = nullptr;
  }
}

// Accepts a value of either type and hands over its buffer and byte count; callers that want one
// type pass it twice. data and size are changed only on success.
bool settingsStoreReg::Query(const char* name, DWORD type1, DWORD type2, std::unique_ptr<BYTE[]>& data,
                             DWORD& size) {
  if (key_ == nullptr) return false;
  // One byte more than the value so that a string stored without its NUL can be given one.
  DWORD capacity = kFirstQuerySize;
  auto buffer = std::make_unique<BYTE[]>(capacity + 1);
  DWORD type = REG_NONE;
  DWORD got = capacity;
  LSTATUS status = RegQueryValueExA(key_, name, nullptr, &type, buffer.get(), &got);
  if (status == ERROR_MORE_DATA) {
    // On ERROR_MORE_DATA the call has put the needed size into got. There is one retry only, so a
    // value that grows again in between makes the read fail.
    capacity = got;
    buffer = std::make_unique<BYTE[]>(capacity + 1);
    got = capacity;
    status = RegQueryValueExA(key_, name, nullptr, &type, buffer.get(), &got);
  }
  if (status != ERROR_SUCCESS || (type != type1 && type != type2)) return false;
  // got is at most capacity, so this index falls within the extra byte.
  buffer[got] = 0;
  data = std::move(buffer);
  size = got;
  return true;
}

bool settingsStoreReg::ReadInt(const char* name, int& value) {
  if (key_ == nullptr) return false;
  if (!TextMode()) {
    DWORD type = REG_NONE;
    DWORD number = 0;
    DWORD size = sizeof number;
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof number) {
      value = static_cast<int>(number);
      return true;
    }
  }
  // Reached in text mode, or when no four-byte REG_DWORD was found; the shared code then looks for
  // a block of an int's size or a number text.
  return settingsStore::ReadInt(name, value);
}

bool settingsStoreReg::WriteInt(const char* name, int value) {
  if (key_ == nullptr) return false;
  if (TextMode()) return settingsStore::WriteInt(name, value);
  // Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF, and the cast in ReadInt turns it
  // back into -1.
  const DWORD number = static_cast<DWORD>(value);
  return RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number) ==
         ERROR_SUCCESS;
}

bool settingsStoreReg::ReadString(const char* name, std::unique_ptr<char[]>& text) {
  text.reset();
  std::unique_ptr<BYTE[]> data;
  DWORD size = 0;
  // A REG_EXPAND_SZ text is delivered as stored, with names such as %PATH% not replaced.
  if (!Query(name, REG_SZ, REG_EXPAND_SZ, data, size)) return false;
  // The text ends at its first NUL (the query put one after the data).
  const size_t length = std::strlen(reinterpret_cast<const char*>(data.get()));
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), data.get(), length + 1);
  text = std::move(copy);
  return true;
}

bool settingsStoreReg::WriteString(const char* name, const char* text) {
  if (key_ == nullptr || text == nullptr) return false;
  return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

bool settingsStoreReg::ReadBinary(const char* name, std::unique_ptr<BYTE[]>& bytes, int& size) {
  bytes.reset();
  size = 0;
  std::unique_ptr<BYTE[]> data;
  DWORD got = 0;
  if (!Query(name, REG_BINARY, REG_BINARY, data, got)) return false;
  // A value of no bytes still gives a non-null block with size 0, so bytes alone does not show
  // whether there is data.
  bytes = std::move(data);
  size = static_cast<int>(got);
  return true;
}

bool settingsStoreReg::WriteBinary(const char* name, const BYTE* bytes, int size) {
  if (key_ == nullptr || size < 0 || (bytes == nullptr && size > 0)) return false;
  // Gives the API a valid address for an empty block, for which the caller may pass null.
  static constexpr BYTE kNothing = 0;
  return RegSetValueExA(key_, name, 0, REG_BINARY, size > 0 ? bytes : &kNothing, static_cast<DWORD>(size)) ==
         ERROR_SUCCESS;
}

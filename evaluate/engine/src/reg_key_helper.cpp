/*
 * Holds one registry key open at a time and reads and writes its string and DWORD values. Open
 * must succeed first, since the value calls return false without a key. Opening again closes the
 * previous key, and the destructor closes the last.
 */
#include "evaluate/reg_key_helper.h"

#include <cstring>

namespace qor::evaluate {

RegKeyHelper::RegKeyHelper(const char* basePath, HKEY root)
    : basePath_(basePath != nullptr ? basePath : ""), root_(root) {}

RegKeyHelper::~RegKeyHelper() { Close(); }

bool RegKeyHelper::Open(const char* name, const char* subName) {
  Close();
  std::string keyName = basePath_ + (name != nullptr ? name : "");
  // Only the sub name gets a separator; the base path must bring its own trailing backslash.
  if (subName != nullptr) keyName += std::string(1, '\\') + subName;
  if (keyName.size() > kMaxKeyName) return false;
  HKEY key = nullptr;
  // Creates the key if it does not exist, even when the caller only wants to read.
  if (RegCreateKeyExA(root_, keyName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  key_ = key;
  return true;
}

void RegKeyHelper::Close() {
  if (key_ == nullptr) return;
  RegCloseKey(key_);
  key_ = nullptr;
}

bool RegKeyHelper::WriteString(const char* name, const char* text) {
  if (key_ == nullptr || name == nullptr || text == nullptr) return false;
  return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

bool RegKeyHelper::ReadString(const char* name, char* buffer, DWORD size) {
  if (key_ == nullptr || name == nullptr || buffer == nullptr || size == 0) return false;
  std::string text;
  if (!ReadString(name, text, size)) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

bool RegKeyHelper::ReadString(const char* name, std::string& text, DWORD maxBytes) {
  if (key_ == nullptr || name == nullptr) return false;
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // The spare byte keeps the buffer non-empty for a value of size 0.
  std::string data(size + 1, '\0');
  if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
    return false;
  }
  data.resize(size);
  // Stored data may or may not include its terminator, so the text ends at the first zero.
  const std::size_t zero = data.find('\0');
  if (zero != std::string::npos) data.resize(zero);
  // The limit counts the terminator: 300 admits 299 characters. Longer text is refused, not cut.
  if (data.size() + 1 > maxBytes) return false;
  text = std::move(data);
  return true;
}

bool RegKeyHelper::WriteDword(const char* name, DWORD value) {
  if (key_ == nullptr || name == nullptr) return false;
  return RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

bool RegKeyHelper::ReadDword(const char* name, DWORD* value) {
  if (key_ == nullptr || name == nullptr || value == nullptr) return false;
  DWORD type = 0;
  DWORD read = 0;
  // Reading into a local leaves the caller's preset value intact on failure.
  DWORD size = sizeof read;
  if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS ||
      size != sizeof read) {
    return false;
  }
  *value = read;
  return true;
}

}  // namespace qor::evaluate

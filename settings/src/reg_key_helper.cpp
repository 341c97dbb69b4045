/*
 * Holds one open registry key and reads or writes strings and DWORDs in it. Open forms the path
 * from a stored base path and the names it is given, creating the key if it is missing; Attach
 * takes over a key opened elsewhere. The value methods work on whichever key is held and fail when
 * there is none. The held key is closed by the destructor and before another one takes its place,
 * unless Detach has given it away.
 */
#include "settings/reg_key_helper.h"

#include <cstring>
#include <vector>

// Without a base path, kAsGiven starts from an empty one, so the name passed to Open is the whole
// path below root. In the other form the base stays unset and Open fails until SetBasePath
// succeeds.
RegKeyHelper::RegKeyHelper(const char* basePath, HKEY root, BasePathForm form) : root_(root), form_(form) {
  if (basePath != nullptr) {
    SetBasePath(basePath);
  } else if (form == kAsGiven) {
    basePath_.emplace();
  }
}

RegKeyHelper::~RegKeyHelper() { Close(); }

bool RegKeyHelper::SetBasePath(const char* path) {
  if (path == nullptr) return false;
  std::string copy(path);
  if (form_ == kEndsInBackslash && (copy.empty() || copy.back() != '\\')) copy += '\\';
  basePath_ = std::move(copy);
  return true;
}

bool RegKeyHelper::Open(const char* name, const char* subName) {
  // Closing first means that a failed Open leaves no key held, not the previous one.
  Close();
  if (name == nullptr || !basePath_) return false;
  // Nothing is put between base and name, so under kAsGiven one of them has to bring the
  // backslash. "Software\App\" with "Main" and "Recent" gives "Software\App\Main\Recent".
  std::string path = *basePath_ + name;
  if (subName != nullptr) {
    path += '\\';
    path += subName;
  }
  if (path.size() > kMaxPath) return false;
  HKEY key = nullptr;
  char noClass[] = "";
  if (RegCreateKeyExA(root_, path.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  key_ = key;
  return true;
}

void RegKeyHelper::Close() {
  if (key_ != nullptr) {
    RegCloseKey(key_);
    key_ = nullptr;
  }
}

void RegKeyHelper::Attach(HKEY key) {
  Close();
  key_ = key;
}

// The caller now owns the key and has to close it, since the destructor no longer will.
HKEY RegKeyHelper::Detach() {
  HKEY key = key_;
  key_ = nullptr;
  return key;
}

bool RegKeyHelper::WriteString(const char* name, const char* text) {
  if (key_ == nullptr || name == nullptr || text == nullptr) return false;
  return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

LSTATUS RegKeyHelper::QueryString(const char* name, char* buffer, DWORD size) {
  if (key_ == nullptr) return ERROR_INVALID_HANDLE;
  if (name == nullptr || buffer == nullptr || size == 0) return ERROR_INVALID_PARAMETER;
  // The value is read into a buffer of its own, so the caller's buffer stays unchanged on every
  // failure.
  std::vector<BYTE> data(size);
  DWORD type = REG_NONE;
  DWORD got = size;
  if (LSTATUS status = RegQueryValueExA(key_, name, nullptr, &type, data.data(), &got); status != ERROR_SUCCESS) {
    return status;
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
  // The text ends at its first NUL; a text stored without one gets one when there is room for it.
  const void* nul = std::memchr(data.data(), 0, got);
  const DWORD length = nul != nullptr ? static_cast<DWORD>(static_cast<const BYTE*>(nul) - data.data()) : got;
  // The closing NUL needs a byte as well: "abc" stored without one is refused for a size of 3 and
  // fits a size of 4.
  if (length >= size) return ERROR_MORE_DATA;
  std::memcpy(buffer, data.data(), length);
  buffer[length] = '\0';
  return ERROR_SUCCESS;
}

bool RegKeyHelper::ReadString(const char* name, char* buffer, DWORD size) {
  return QueryString(name, buffer, size) == ERROR_SUCCESS;
}

// maxBytes includes the NUL, and a longer value fails instead of being cut; text then keeps its
// content.
bool RegKeyHelper::ReadString(const char* name, std::string& text, DWORD maxBytes) {
  if (maxBytes == 0) return false;
  std::vector<char> buffer(maxBytes);
  if (QueryString(name, buffer.data(), maxBytes) != ERROR_SUCCESS) return false;
  text = buffer.data();
  return true;
}

bool RegKeyHelper::WriteDword(const char* name, DWORD value) {
  if (key_ == nullptr || name == nullptr) return false;
  return RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

// The type is not asked for, so any value of exactly four bytes is accepted. *value is set only on
// success.
bool RegKeyHelper::ReadDword(const char* name, DWORD* value) {
  if (key_ == nullptr || name == nullptr || value == nullptr) return false;
  DWORD number = 0;
  DWORD size = sizeof number;
  if (RegQueryValueExA(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS ||
      size != sizeof number) {
    return false;
  }
  *value = number;
  return true;
}

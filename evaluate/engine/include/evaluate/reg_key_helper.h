// The registry key object of the evaluation library: a root key and a base path, and at most one open key.
//
// Unlike the key object of the dialog controls, it keeps the base path as given and appends no backslash, so a key
// opened with base path P and name N is "P" immediately followed by "N". Its callers therefore pass base paths that
// already end with a backslash.
//
// Ownership: the object owns the key it opened; Close (or the destructor) closes it.
#pragma once

#include <string>

#include "win/registry.h"

namespace qor::evaluate {

class RegKeyHelper {
 public:
  // Longest key name that Open builds.
  static constexpr std::size_t kMaxKeyName = 1023;

  RegKeyHelper(const char* basePath, HKEY root);
  ~RegKeyHelper();
  RegKeyHelper(const RegKeyHelper&) = delete;
  RegKeyHelper& operator=(const RegKeyHelper&) = delete;

  // Closes a key still open, then opens (creating when missing, full access) the key base path + name, followed by
  // a backslash and `subName` when one is given. True when the key is open.
  bool Open(const char* name, const char* subName = nullptr);
  void Close();
  bool IsOpen() const { return key_ != nullptr; }
  HKEY Key() const { return key_; }

  // A string value with its terminating zero; false without open key, name or text.
  bool WriteString(const char* name, const char* text);
  // Reads a string value into `buffer` of `size` bytes (the value's zero included); false, with the buffer
  // untouched, without open key or name, or when the value is missing or does not fit.
  bool ReadString(const char* name, char* buffer, DWORD size);
  // The same into a text, for values of at most `maxBytes` bytes (the zero included).
  bool ReadString(const char* name, std::string& text, DWORD maxBytes);
  bool WriteDword(const char* name, DWORD value);
  // False, with the value untouched, when it cannot be read as 4 bytes.
  bool ReadDword(const char* name, DWORD* value);

 private:
  std::string basePath_;
  HKEY root_;
  HKEY key_ = nullptr;
};

}  // namespace qor::evaluate

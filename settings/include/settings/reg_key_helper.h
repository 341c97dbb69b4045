// One registry key below a fixed base path, opened for one load or save of a dialog's remembered values:
//
//   RegKeyHelper keys(productKey, HKEY_CURRENT_USER);
//   if (keys.Open("COtherColorDlg")) { combo.SaveHistory(keys, "ComboIndex", -1); keys.Close(); }
//
// The key is opened with every right and created when missing. Every operation reports failure by its result and
// nothing else. The destructor closes a key that is still open.
//
// The base path and the key's name meet in one of two forms: the dialogs' product key gets a backslash when it lacks
// one, so that it is the same with and without; the evaluation library keeps its registry paths as given (they end
// with a backslash), so that there a key is the path immediately followed by the name (kAsGiven).
#pragma once

#include <optional>
#include <string>

#include "win/registry.h"
#include "win/types.h"

class RegKeyHelper {
 public:
  // The longest key path Open builds, without its terminating NUL.
  static constexpr size_t kMaxPath = 1023;

  // How Open joins the base path and the key's name.
  enum BasePathForm {
    kEndsInBackslash,  // a backslash is appended to a base path that lacks one
    kAsGiven,          // the base path is kept as given and the name follows it directly
  };

  // `basePath` as SetBasePath takes it. Null leaves no base path, so that Open fails until one is set; in the form
  // kAsGiven it is an empty base path.
  explicit RegKeyHelper(const char* basePath, HKEY root = HKEY_CURRENT_USER, BasePathForm form = kEndsInBackslash);
  virtual ~RegKeyHelper();
  RegKeyHelper(const RegKeyHelper&) = delete;
  RegKeyHelper& operator=(const RegKeyHelper&) = delete;

  // Keeps a copy of `path`, with "\" appended unless it already ends in one (kEndsInBackslash) or as it is
  // (kAsGiven). False for null (the previous base path is kept).
  bool SetBasePath(const char* path);
  // The base path, or null.
  const char* BasePath() const { return basePath_ ? basePath_->c_str() : nullptr; }

  // Closes a key still open, then opens (creating when missing) base path + name, or base path + name + "\" +
  // subName, below the root. False without a name or base path, for a path over kMaxPath characters, or when the
  // registry refuses; no key is open then.
  bool Open(const char* name, const char* subName = nullptr);
  void Close();
  bool IsOpen() const { return key_ != nullptr; }
  // Works on a key that another object opened and owns, after closing a key still open; Detach gives it back
  // (without closing it) and must come before this object's destructor or Close.
  void Attach(HKEY key);
  HKEY Detach();
  // The open key (still the object's), or null.
  HKEY Key() const { return key_; }

  // A REG_SZ value with its terminating NUL.
  [[nodiscard]] bool WriteString(const char* name, const char* text);
  // A REG_SZ or REG_EXPAND_SZ value (not expanded) into the caller's buffer of `size` bytes, always terminated
  // within it. False when there is no key or name, the value is missing or of another type, or the text with its
  // NUL does not fit; the buffer then keeps its content.
  bool ReadString(const char* name, char* buffer, DWORD size);
  // ReadString telling why it failed: ERROR_SUCCESS; ERROR_INVALID_HANDLE without an open key;
  // ERROR_INVALID_PARAMETER without a name or buffer; ERROR_FILE_NOT_FOUND for a missing value; ERROR_INVALID_DATA
  // for a value that is not a string; ERROR_MORE_DATA when it does not fit; or the registry's error.
  LSTATUS QueryString(const char* name, char* buffer, DWORD size);
  // ReadString into a text, for values of at most `maxBytes` bytes (the NUL included); false, with the text
  // unchanged, as ReadString.
  bool ReadString(const char* name, std::string& text, DWORD maxBytes);
  // A REG_DWORD value of 4 bytes.
  [[nodiscard]] bool WriteDword(const char* name, DWORD value);
  // Four bytes of the value into *value; false (and *value unchanged) without a key, name or pointer, or when the
  // value is missing or is not a value of 4 bytes.
  bool ReadDword(const char* name, DWORD* value);

 private:
  HKEY root_;
  BasePathForm form_;
  HKEY key_ = nullptr;  // owned: closed by Close and by the destructor
  std::optional<std::string> basePath_;
};
